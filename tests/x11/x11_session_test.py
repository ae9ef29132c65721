"""The real build/vertamo in a real X server: new wave, plot, close box; a close from
the desktop; signals."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from xsession import XSession

BINARY = sys.argv.pop(1)
WM_CLOSE = sys.argv.pop(1)


def shown(r, g, b):
    """A colour of 6-bit components as the window shows it."""
    return tuple((v << 2) | (v >> 4) for v in (r, g, b))


# The default palette's colours.
RED, GREEN, BLUE = shown(63, 0, 0), shown(0, 63, 0), shown(0, 0, 63)
DARK_GREY, GREY, LIGHT_GREY, PALE_GREY = shown(20, 20, 20), shown(30, 30, 30), shown(42, 42, 42), shown(48, 48, 48)


def wait_until(condition, seconds=5):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


class X11Session(unittest.TestCase):
    def setUp(self):
        self.x = XSession()
        self.addCleanup(lambda: self.x.close())
        self.x.start(BINARY)

    def test_NewWavePlotAndClose(self):
        x = self.x
        self.assertEqual(x.size, (640, 480), "1x on a desktop that fits no 2x")
        self.assertTrue(x.wait_for(lambda p: p(4, 4) == LIGHT_GREY and p(634, 17) == GREEN), "main screen")

        x.click(60, 50)  # NUOVA ONDA
        self.assertTrue(x.wait_for(lambda p: p(20, 120) == GREY), "input panel")
        for value in ["10", "1", "0", "20", "0", "0"]:
            x.type_line(value)
        self.assertTrue(x.wait_for(lambda p: p(23, 160) == DARK_GREY), "empty bands after the entry")

        x.click(60, 90)  # DISEGNA ONDA
        self.assertTrue(x.wait_for(lambda p: p(183, 169) == RED), "wave 1 point at (183, 169)")
        shot = x.screenshot()
        self.assertEqual(shot(183, 399), BLUE, "the sum: wave 1 moved to row 390")
        for column in range(23, 619, 5):
            self.assertEqual(shot(column, 260), GREEN, f"wave 2 on its axis, column {column}")
        self.assertEqual(shot(24, 260), DARK_GREY, "axis between the points")
        red = sum(shot(c, r) == RED for c in range(23, 619) for r in range(118, 203))
        self.assertEqual(red, 120)
        # Equation text on rows 4 and 6 of the panel, nothing on the rows between.
        rows = lambda top, bottom: sum(shot(c, r) == PALE_GREY for c in range(183, 448) for r in range(top, bottom))
        self.assertGreater(rows(48, 64), 150)
        self.assertGreater(rows(80, 96), 150)
        self.assertEqual(rows(64, 80), 0)

        x.click(10, 10)  # close box
        self.assertEqual(x.wait_exit(), 0)

    def test_DesktopCloseDuringAnEntry(self):
        self.assertTrue(self.x.wait_for(lambda p: p(634, 17) == GREEN), "main screen")
        self.x.click(60, 50)
        self.assertTrue(self.x.wait_for(lambda p: p(20, 120) == GREY), "input panel")
        self.x.xdotool("type", "12")
        subprocess.run([WM_CLOSE, "VERTAMO"], env=self.x.env, check=True, timeout=10)
        self.assertEqual(self.x.wait_exit(), 0)

    def test_ScaledWindowMapsThePointerToScreenPixels(self):
        self.x.close()
        self.x = XSession(1600, 1200)
        self.x.start(BINARY)
        self.assertEqual(self.x.size, (1280, 960), "2x where 2x fits")
        self.assertTrue(self.x.wait_for(lambda p: p(634, 17) == GREEN), "main screen")
        self.x.click(120, 60)  # the last pixel of NUOVA ONDA
        self.assertTrue(self.x.wait_for(lambda p: p(20, 120) == GREY), "input panel")
        self.x.type_line("10 1 0 20 0 0")
        self.x.click(140, 100)  # the last pixel of DISEGNA ONDA
        self.assertTrue(self.x.wait_for(lambda p: p(183, 169) == RED), "wave 1 at (183, 169)")
        self.x.click(20, 20)
        self.assertEqual(self.x.wait_exit(), 0)

    def test_SignalsEndTheProgram(self):
        self.assertTrue(self.x.wait_for(lambda p: p(634, 17) == GREEN), "main screen")
        self.x.program.send_signal(signal.SIGTERM)
        self.assertEqual(self.x.wait_exit(), -signal.SIGTERM)
        self.x.start(BINARY)
        self.assertTrue(self.x.wait_for(lambda p: p(634, 17) == GREEN), "main screen again")
        self.x.program.send_signal(signal.SIGINT)
        self.assertEqual(self.x.wait_exit(), -signal.SIGINT)

    def test_F12SavesThePictureAndSaysSoInTheTitle(self):
        home = tempfile.mkdtemp(prefix="vertamo-home-")
        self.addCleanup(lambda: shutil.rmtree(home))
        os.mkdir(os.path.join(home, "Pictures"))
        self.x.close()
        self.x = XSession()
        self.x.env["HOME"] = home
        self.x.env.pop("XDG_CONFIG_HOME", None)
        self.x.start(BINARY)
        self.assertTrue(self.x.wait_for(lambda p: p(634, 17) == GREEN), "main screen")
        window = self.x.xdotool("search", "--name", "^VERTAMO$").split()[0]
        title = lambda: self.x.xdotool("getwindowname", window).rstrip("\n")
        self.x.xdotool("key", "F12")
        folder = os.path.join(home, "Pictures")
        # The title names the picture once it is written.
        self.assertTrue(wait_until(lambda: title().startswith("VERTAMO \u2014 saved ")), title())
        pictures = os.listdir(folder)
        self.assertEqual(len(pictures), 1, pictures)
        self.assertRegex(pictures[0], r"^vertamo-[0-9]{8}-[0-9]{6}\.png$")
        with open(os.path.join(folder, pictures[0]), "rb") as f:
            head = f.read(24)
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual((int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")), (640, 480))
        self.assertTrue(wait_until(lambda: title() == "VERTAMO \u2014 saved " + pictures[0]), title())
        self.assertTrue(wait_until(lambda: title() == "VERTAMO", seconds=10), "the notice ends: " + title())
        self.x.click(10, 10)
        self.assertEqual(self.x.wait_exit(), 0)
        self.assertEqual(self.x.program.stdout.read().decode(), os.path.join(folder, pictures[0]) + "\n")

    def test_ArrowKeysNudgeAValueAndEscEndsIt(self):
        x = self.x
        self.assertTrue(x.wait_for(lambda p: p(634, 17) == GREEN), "main screen")
        x.click(60, 50)  # NUOVA ONDA
        self.assertTrue(x.wait_for(lambda p: p(20, 120) == GREY), "input panel")
        x.type_line("10 1 0 20 0 0")
        self.assertTrue(x.wait_for(lambda p: p(23, 160) == DARK_GREY), "empty bands after the entry")
        x.xdotool("key", "Right", "Right", "shift+Up")  # P1 chosen, then ten steps of 0.1
        red = lambda p: sum(p(c, r) == RED for c in range(23, 619) for r in range(118, 203))
        self.assertTrue(x.wait_for(lambda p: red(p) == 239), "wave 1 redrawn with P1 = 2: 239 steps")
        panel = lambda p: sum(p(c, r) == PALE_GREY for c in range(473, 618) for r in range(73, 98))
        self.assertGreater(panel(x.screenshot()), 50, "P1 = 2 in the value panel")
        x.xdotool("key", "Escape")
        self.assertTrue(x.wait_for(lambda p: panel(p) == 0), "value panel empty again")
        x.click(10, 10)  # close box
        self.assertEqual(x.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
