#!/usr/bin/env bash
# Builds Release and prints every speed and memory figure as a ratio against a baseline
# measured in the same run, with its target and PASS or FAIL.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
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
