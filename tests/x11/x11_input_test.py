# SPDX-License-Identifier: MIT
"""The real build/vertamo in a real X server, typing at its prompts: Tab between
numbers, an empty Enter, a flood of pointer motions while a prompt waits, and how
often a waiting prompt wakes."""
import re
import signal
import subprocess
import sys
import time
import unittest

from xsession import XSession

BINARY = sys.argv.pop(1)
FLOOD = sys.argv.pop(1)


def shown(r, g, b):
    """A colour of 6-bit components as the window shows it."""
    return tuple((v << 2) | (v >> 4) for v in (r, g, b))


RED, GREY, PALE_GREY = shown(63, 0, 0), shown(30, 30, 30), shown(48, 48, 48)


def cell_has_text(shot, column, row):
    """Whether the console cell (column, row), 1-based, holds text in colour 15."""
    return any(shot(8 * (column - 1) + x, 16 * (row - 1) + y) == PALE_GREY for x in range(8) for y in range(16))


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS")


class X11Input(unittest.TestCase):
    def setUp(self):
        self.x = XSession()
        self.addCleanup(lambda: self.x.close())
        self.x.start(BINARY)
        self.assertTrue(self.x.wait_for(lambda p: p(634, 17) == shown(0, 63, 0)), "main screen")
        self.x.click(60, 50)  # NUOVA ONDA
        self.assertTrue(self.x.wait_for(lambda p: p(20, 120) == GREY), "input panel")

    def plot_and_close(self):
        self.x.click(60, 90)  # DISEGNA ONDA
        self.assertTrue(self.x.wait_for(lambda p: p(183, 169) == RED), "wave 1 at (183, 169): all six values read")
        self.x.click(10, 10)
        self.assertEqual(self.x.wait_exit(), 0)

    def test_TabSeparatesNumbers(self):
        self.x.xdotool("type", "--delay", "20", "10")
        self.x.xdotool("key", "Tab")
        self.x.type_line("1 0 20 0 0")
        self.plot_and_close()

    def test_EmptyEnterKeepsTheEchoAfterThePrompt(self):
        before = self.x.screenshot()
        self.x.xdotool("key", "Return")
        self.x.xdotool("key", "Return")
        self.x.xdotool("type", "--delay", "20", "10")
        # "Ampiezza della 1° onda: " runs from column 5 to 28; the answer follows it.
        self.assertTrue(self.x.wait_for(lambda p: cell_has_text(p, 29, 9) and cell_has_text(p, 30, 9)),
                        "the answer right after the prompt")
        after = self.x.screenshot()
        for column, row in [(1, 10), (2, 10), (1, 11), (2, 11)]:
            self.assertEqual([after(8 * (column - 1) + x, 16 * (row - 1) + y) for x in range(8) for y in range(16)],
                             [before(8 * (column - 1) + x, 16 * (row - 1) + y) for x in range(8) for y in range(16)],
                             f"nothing echoed at column {column}, row {row}")
        self.x.type_line(" 1 0 20 0 0")
        self.plot_and_close()

    def test_LinesTypedWithNoDelayFillEveryPrompt(self):
        # Key presses 0 ms apart, all waiting for the program at once (it is stopped
        # while they come): the lines after the first Enter come before the first read
        # has returned, and are kept for the reads after it.
        keys = {" ": "space", "\n": "Return"}
        self.x.program.send_signal(signal.SIGSTOP)
        try:
            self.x.xdotool("key", "--delay", "0", *[keys.get(c, c) for c in "10 1\n0\n20 0 0\n"])
        finally:
            self.x.program.send_signal(signal.SIGCONT)
        self.plot_and_close()

    def test_AMillionMotionsAtAWaitingPromptKeepTheQueuesShort(self):
        # The program's own queues, as it reports them at its end: the window system's
        # (SDL's), the core's and the mouse driver's. Motions merge as they come, so
        # each holds a few events however far behind a loaded machine lets the program
        # fall; the process's memory would also count Xlib's queue, which holds the X
        # server's backlog.
        self.x.program.kill()  # started with no report by setUp
        self.x.program.wait()
        self.x.env["VERTAMO_QUEUE_REPORT"] = "1"
        self.x.start(BINARY)
        self.assertTrue(self.x.wait_for(lambda p: p(634, 17) == shown(0, 63, 0)), "main screen")
        self.x.click(60, 50)  # NUOVA ONDA
        self.assertTrue(self.x.wait_for(lambda p: p(20, 120) == GREY), "input panel")
        pid = self.x.program.pid
        (ox, oy), (w, h) = self.x.origin, self.x.size
        start = rss_kb(pid)
        subprocess.run([FLOOD, str(ox), str(oy), str(w), str(h), "1000000"], env=self.x.env, check=True,
                       timeout=600)
        # The flood ends when the program has taken every motion: its answer to typing
        # comes after them.
        self.x.xdotool("type", "--delay", "20", "1")
        self.assertTrue(self.x.wait_for(lambda p: cell_has_text(p, 29, 9), 120), "the program answers after the flood")
        print(f"RSS growth over 10^6 motions: {rss_kb(pid) - start} kB", file=sys.stderr)
        self.x.type_line("0 1 0 20 0 0")
        self.plot_and_close()
        report = self.x.program.stderr.read().decode()
        lengths = dict(re.findall(r"([a-z ]+) (\d+)", report.split("queues at most:")[-1]))
        lengths = {name.strip(): int(length) for name, length in lengths.items()}
        print(report, file=sys.stderr)
        self.assertEqual(sorted(lengths), ["events", "pointer", "window system"], report)
        # Besides one motion each holds only what else the test sent (under a hundred
        # key and button events), however slow the program; unmerged, the flood would
        # leave thousands.
        for name, length in lengths.items():
            self.assertLessEqual(length, 128, f"the {name} queue: {report}")

    def test_AWaitingPromptWakesOnlyForItsCaret(self):
        # A wake-up is a timed wait for events that ends: strace shows each wait, and a
        # present's round trips to the X server wait without a time limit.
        time.sleep(1)
        traced = subprocess.run(["timeout", "-s", "INT", "6", "strace", "-f", "-e", "trace=poll,ppoll,select,pselect6",
                                 "-p", str(self.x.program.pid)], capture_output=True, text=True, timeout=30).stderr
        timed = re.findall(r"poll\(\[.*?\], \d+, (\d+)\)", traced)
        waits = len([t for t in timed if int(t) > 0])
        print(f"timed waits in 6 s at a prompt: {waits}", file=sys.stderr)
        self.assertGreaterEqual(waits, 6, "the caret, blinking 1.9 times a second, wakes the prompt")
        self.assertLessEqual(waits, 12, "at most two wake-ups a second")
        self.x.type_line("10 1 0 20 0 0")
        self.plot_and_close()

if __name__ == "__main__":
    unittest.main()
