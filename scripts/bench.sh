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
runs=5
# The window opens centred at 1x: its top-left pixel is (192, 144).
figures() {  # prints the medians of the figures of $runs runs of a probe command
  for _ in $(seq $runs); do "$@"; done | python3 -c '
import statistics, sys
rows = [dict(f.split("=") for f in line.split()) for line in sys.stdin if "=" in line]
print(" ".join(f"{k}={statistics.median(float(r[k]) for r in rows)}" for k in rows[0]))'
}
program=$(figures "$probe" startup "$build/vertamo" $((192 + 634)) $((144 + 17)) 00ff00)
minimal=$(figures "$probe" startup "$build/bench/vertamo_minimal_sdl" 512 384 ff00ff)
session=$(figures "$probe" session "$build/vertamo" 192 144)

python3 - "$program" "$minimal" "$session" <<'PY'
import sys
program, minimal, session = (dict(f.split("=") for f in a.split()) for a in sys.argv[1:])
def line(what, value, unit, target, ok, note=""):
    print(f"{what:44s} {value:8.2f}{unit:3s} (target {target}) {'PASS' if ok else 'FAIL'} {note}")
r = float(program["startup_ms"]) / float(minimal["startup_ms"])
line("start-up to first main screen vs minimal SDL", r, "x", "<= 1.10x", r <= 1.1,
     f"({float(program['startup_ms']):.0f} ms vs {float(minimal['startup_ms']):.0f} ms)")
r = float(program["peak_rss_kb"]) / float(minimal["peak_rss_kb"])
line("peak RSS vs minimal SDL", r, "x", "<= 1.10x", r <= 1.1,
     f"({float(program['peak_rss_kb']) / 1024:.1f} MiB vs {float(minimal['peak_rss_kb']) / 1024:.1f} MiB)")
idle = float(session["idle_cpu_percent"])
line("idle CPU share of one core", idle, "%", "< 2 %", idle < 2)
latency = float(session["press_to_draw_ms"])
line("press on DISEGNA ONDA to first plotted pixel", latency, "ms", "<= 16.7 ms, one frame", latency <= 16.7)
PY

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
    line(f"page plot vs desktop, pulsation sum {s}", r, "x", "<= 2.00x", r[1] <= 2.0,
         "same pixels" if same else "PIXELS DIFFER")
if not any(who == "page" for who, _ in rows):
    print("page plot vs desktop: not measured (no emscripten)")
'
