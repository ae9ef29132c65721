#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Release and prints every speed and memory figure as a ratio against a baseline
# measured in the same run, with its target and PASS or FAIL.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ $# -gt 0 ]]; then
  echo "bench.sh: takes no options or arguments (got $1)" >&2
  exit 2
fi
"$root/scripts/install-deps.sh" build run test
build="$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVERTAMO_BENCH=ON > /dev/null
cmake --build "$build" -j "$(nproc)" --target vertamo vertamo_compute_bench vertamo_minimal_sdl vertamo_x11_probe vertamo_scale_bench vertamo_present_bench > /dev/null

echo "== Curve pass and presenting"
"$build/bench/vertamo_compute_bench" --benchmark_color=false 2>/dev/null | sed -n '/^curve pass/,$p'

echo
echo "== Under Xvfb (1024 x 768): start-up, memory, idle CPU, press to drawing"
display_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$display_file" 2> /dev/null &
xvfb=$!
trap 'kill $xvfb 2> /dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 50); do [[ -s "$display_file" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$display_file")"
unset WAYLAND_DISPLAY

probe="$build/bench/vertamo_x11_probe"
pairs=15
# The window opens centred at 1x: its top-left pixel is (192, 144). Start-up and memory
# are paired runs, the program's then the minimal window's, so that both see the machine
# alike; the idle figures and the press are medians of five sessions.
for _ in $(seq $pairs); do
  echo "program $("$probe" startup "$build/vertamo" $((192 + 634)) $((144 + 17)) 00ff00)"
  echo "minimal $("$probe" startup "$build/bench/vertamo_minimal_sdl" 512 384 ff00ff)"
done > "$display_file.startup"
for _ in $(seq 5); do "$probe" session "$build/vertamo" 192 144; done > "$display_file.session"

python3 - "$display_file.startup" "$display_file.session" <<'PY'
import statistics, sys
def rows(path):
    return [dict(f.split("=") for f in line.split() if "=" in f) | {"who": line.split()[0]} for line in open(path)]
startup = rows(sys.argv[1])
session = [dict(f.split("=") for f in line.split()) for line in open(sys.argv[2])]
programs = [r for r in startup if r["who"] == "program"]
minimals = [r for r in startup if r["who"] == "minimal"]
def line(what, value, unit, target, ok, note=""):
    print(f"{what:44s} {value:8.2f}{unit:3s} (target {target}) {'PASS' if ok else 'FAIL'} {note}")
def paired(what, key, scale, unit):
    ratios = sorted(float(p[key]) / float(m[key]) for p, m in zip(programs, minimals))
    r = statistics.median(ratios)
    ours = statistics.median(float(p[key]) for p in programs) * scale
    theirs = statistics.median(float(m[key]) for m in minimals) * scale
    line(what, r, "x", "<= 1.10x", r <= 1.1,
         f"(min/median/max {ratios[0]:.2f}/{r:.2f}/{ratios[-1]:.2f} of {len(ratios)} pairs; {ours:.1f} {unit} vs {theirs:.1f} {unit})")
paired("start-up to first main screen vs minimal SDL", "startup_ms", 1, "ms")
paired("peak RSS vs minimal SDL", "peak_rss_kb", 1 / 1024, "MiB")
idle = statistics.median(float(s["idle_cpu_percent"]) for s in session)
line("idle CPU share of one core", idle, "%", "< 2 %", idle < 2)
latency = statistics.median(float(s["press_to_draw_ms"]) for s in session)
line("press on DISEGNA ONDA to first plotted pixel", latency, "ms", "<= 16.7 ms, one frame", latency <= 16.7)
PY
rm -f "$display_file.startup" "$display_file.session"

echo
echo "== Nudging a value at the menu: key to presented redraw"
cmake --build "$build" -j "$(nproc)" --target vertamo_esplora_bench > /dev/null
"$build/bench/vertamo_esplora_bench"

echo
echo "== Window: scaling, presenting, start-up, idle and the caret"
"$build/bench/vertamo_scale_bench" --benchmark_color=false 2>/dev/null | sed -n '/^fill present/,$p'
python3 "$root/bench/window_bench.py" "$build"

echo "== Curve pass at its limit, press to first plotted pixel (headless)"
cmake --build "$build" -j "$(nproc)" --target vertamo_curve_bench vertamo_plot_times > /dev/null
"$build/bench/vertamo_curve_bench"

echo
echo "== Dense plots, column by column: the longest over sums 4.1e4 ... 1e13 and amplitudes 1 ... 1e300 vs the loop at sum 40 000"
cmake --build "$build" -j "$(nproc)" --target vertamo_dense_bench > /dev/null
"$build/bench/vertamo_dense_bench" 5

echo
echo "== Plot times at large pulsation sums, and the page's plot (WebAssembly under node) vs the desktop's"
web_times=""
if command -v emcmake > /dev/null; then
  web_build="$root/build-web"
  NODE_PATH=/usr/share/nodejs emcmake cmake -S "$root" -B "$web_build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" > /dev/null 2>&1
  NODE_PATH=/usr/share/nodejs cmake --build "$web_build" -j "$(nproc)" --target vertamo_plot_times > /dev/null
  web_times="$web_build/vertamo_plot_times.js"
fi
plot_runs=5
for run in $(seq $plot_runs); do
  "$build/bench/vertamo_plot_times" 3 | sed "s/^/desktop run=$run /"
  [[ -n "$web_times" ]] && node --no-experimental-fetch "$web_times" 3 | sed "s/^/page run=$run /"
  [[ -n "$web_times" ]] && "$build/bench/vertamo_plot_times" 3 sse2 | sed "s/^/desktop-sse2 run=$run /"
done | python3 -c '
import statistics, sys
rows = {}
for line in sys.stdin:
    f = line.split()
    kv = dict(x.split("=") for x in f[1:])
    rows.setdefault((f[0], kv["sum"]), []).append((int(kv["run"]), float(kv["median_ms"]), kv["hash"]))
sums = [s for (who, s) in rows if who == "desktop"]
def spread(v): v = sorted(v); return v[0], statistics.median(v), v[-1]
def line(what, s, unit, target, ok, note=""):
    verdict = "PASS" if ok else "FAIL"
    print(f"{what:52s} {s[0]:7.2f}{unit} {s[1]:7.2f}{unit} {s[2]:7.2f}{unit}  (target {target})  {verdict} {note}")
large = [s for s in sums if s in ("1e7", "1e12", "1e20", "DBL_MAX")]
worst = max(large, key=lambda s: statistics.median(t for _, t, _ in rows[("desktop", s)]))
line(f"longest plot at large sums (sum {worst})", spread([t for _, t, _ in rows[("desktop", worst)]]), "ms",
     "<= 1000 ms", spread([t for _, t, _ in rows[("desktop", worst)]])[1] <= 1000)
for s in sums:
    if ("page", s) not in rows:
        continue
    desk = {r: (t, h) for r, t, h in rows[("desktop", s)]}
    page = {r: (t, h) for r, t, h in rows[("page", s)]}
    ratios = [page[r][0] / desk[r][0] for r in desk if r in page and desk[r][0] > 0]
    same = all(page[r][1] == desk[r][1] for r in desk if r in page)
    r = spread(ratios)
    line(f"page plot vs desktop, pulsation sum {s}", r, "x", "<= 1.50x", r[1] <= 1.5,
         "same pixels" if same else "PIXELS DIFFER")
for s in sums:
    if ("page", s) not in rows or ("desktop-sse2", s) not in rows:
        continue
    two = {r: t for r, t, _ in rows[("desktop-sse2", s)]}
    page = {r: t for r, t, _ in rows[("page", s)]}
    r = spread([page[k] / two[k] for k in two if k in page and two[k] > 0])
    what = "page plot vs two-lane SSE2 desktop, sum " + s
    print(f"{what:52s} {r[0]:7.2f}x {r[1]:7.2f}x {r[2]:7.2f}x  (no target: as wide as the page)")
if not any(who == "page" for who, _ in rows):
    print("page plot vs desktop: not measured (no emscripten)")
'
