# SPDX-License-Identifier: MIT
"""Figures of the real program's window under Xvfb, each with its target:
start-up and peak memory against the same-path minimal SDL2 window (paired runs,
min/median/max of the ratios), idle wake-ups at the menu, wake-ups at a waiting prompt
and its key-to-echo delay, the caret's blinking at 3840 x 2160, and the whole present
of a frame against sending the surface unchanged.
    window_bench.py BUILD_DIR"""
import os
import re
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "x11"))
from xsession import XSession  # noqa: E402

BUILD = os.path.abspath(sys.argv[1])
PROGRAM = os.path.join(BUILD, "vertamo")
PEER = os.path.join(BUILD, "bench", "vertamo_minimal_sdl")
PROBE = os.path.join(BUILD, "bench", "vertamo_x11_probe")
PRESENT = os.path.join(BUILD, "bench", "vertamo_present_bench")
PAIRS = 15


def line(what, value, unit, target, ok, note=""):
    print(f"{what:44s} {value:8.2f}{unit:3s} (target {target}) {'PASS' if ok else 'FAIL'} {note}")


def spread(values):
    return f"min/median/max {min(values):.2f}/{statistics.median(values):.2f}/{max(values):.2f}"


def probe(env, *args):
    run = subprocess.run([PROBE, *args], env=env, capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        sys.exit(f"window_bench: {run.stderr.strip()}")
    out = run.stdout
    return {k: float(v) for k, v in (f.split("=") for f in out.split())}


def wakeups(pid):
    """Context switches of all the process's threads so far."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as f:
            for row in f:
                if row.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    total += int(row.split()[1])
    return total


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def startup_and_memory():
    x = XSession(1024, 768)
    try:
        time_ratios, memory_ratios = [], []
        for _ in range(PAIRS):  # the window opens centred at 1x: its top-left pixel is (192, 144)
            ours = probe(x.env, "startup", PROGRAM, str(192 + 634), str(144 + 17), "00ff00")
            peer = probe(x.env, "startup", PEER, "512", "384", "ff00ff")
            time_ratios.append(ours["startup_ms"] / peer["startup_ms"])
            memory_ratios.append(ours["peak_rss_kb"] / peer["peak_rss_kb"])
        r = statistics.median(time_ratios)
        line("start-up vs same-path minimal SDL window", r, "x", "<= 1.10x", r <= 1.1, spread(time_ratios))
        r = statistics.median(memory_ratios)
        line("peak RSS vs same-path minimal SDL window", r, "x", "<= 1.10x", r <= 1.1, spread(memory_ratios))
    finally:
        x.close()


def idle_wakeups():
    x = XSession(1024, 768)
    try:
        x.start(PROGRAM)
        x.wait_for(lambda p: p(634, 17) == (0, 255, 0))
        time.sleep(3)
        before = wakeups(x.program.pid)
        time.sleep(10)
        rate = (wakeups(x.program.pid) - before) / 10
        line("idle wake-ups a second at the menu", rate, "/s", "<= 1/s", rate <= 1)
    finally:
        x.close()


def prompt_figures():
    x = XSession(1024, 768)
    try:
        x.start(PROGRAM)
        x.wait_for(lambda p: p(634, 17) == (0, 255, 0))
        x.click(60, 50)  # NUOVA ONDA: the first prompt waits
        time.sleep(1)
        # A wake-up is a timed wait for events that ends (a present's round trips to the
        # X server wait without a time limit).
        traced = subprocess.run(["timeout", "-s", "INT", "10", "strace", "-f", "-e", "trace=poll,ppoll,select,pselect6",
                                 "-p", str(x.program.pid)], capture_output=True, text=True, timeout=30).stderr
        waits = len([t for t in re.findall(r"poll\(\[.*?\], \d+, (\d+)\)", traced) if int(t) > 0])
        line("wake-ups a second at a waiting prompt", waits / 10, "/s", "<= 2/s", waits / 10 <= 2)
    finally:
        x.close()
    x = XSession(1024, 768)
    try:  # the window opens centred at 1x: its top-left pixel is (192, 144)
        runs = [probe(x.env, "prompt", PROGRAM, "192", "144") for _ in range(5)]
        delays = [r["key_to_echo_median_ms"] for r in runs]
        worst = max(r["key_to_echo_max_ms"] for r in runs)
        r = statistics.median(delays)
        line("key to its echo at a waiting prompt", r, "ms", "<= 16.7 ms, one frame", worst <= 16.7,
             f"({spread(delays)} of the runs' medians; worst key {worst:.2f} ms)")
    finally:
        x.close()


def caret_cost():
    x = XSession(3840, 2160)
    try:
        x.start(PROGRAM)
        x.wait_for(lambda p: p(634, 17) == (0, 255, 0))
        x.xdotool("mousemove", *map(str, x.at(320, 300)))
        x.xdotool("key", "F11")
        x.wait_for(lambda p: x.size == (3840, 2160))
        x.click(60, 50)  # NUOVA ONDA: the first prompt waits, its caret blinking
        x.wait_for(lambda p: p(23, 160) == (0, 0, 0))
        time.sleep(1)
        before, start = cpu_seconds(x.program.pid), time.time()
        time.sleep(10)
        share = 100 * (cpu_seconds(x.program.pid) - before) / (time.time() - start)
        line("caret blinking at 3840x2160, share of a core", share, "%", "< 1 %", share < 1)
    finally:
        x.close()


def whole_present():
    x = XSession(1920, 1080)
    try:
        for size, what in (((1920, 1080), "fill 1920x1080"), ((1280, 960), "whole 1280x960")):
            runs = []
            for _ in range(5):
                out = subprocess.run([PRESENT, *map(str, size)], env=x.env, check=True, capture_output=True,
                                     text=True, timeout=60).stdout
                runs.append({k: v for k, v in (f.split("=") for f in out.split())})
            ratios = [float(r["present_ms"]) / float(r["push_ms"]) for r in runs]
            r = statistics.median(ratios)
            present = statistics.median(float(r["present_ms"]) for r in runs)
            line(f"present of a frame, {what}, vs bare push", r, "x", "<= 3.00x", r <= 3,
                 f"({present:.2f} ms; {spread(ratios)})")
    finally:
        x.close()


startup_and_memory()
idle_wakeups()
prompt_figures()
caret_cost()
whole_present()
