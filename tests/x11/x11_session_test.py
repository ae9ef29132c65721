# SPDX-License-Identifier: MIT
"""The real build/vertamo in a real X server: new wave, plot, close box; a close from
the desktop; signals."""
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import zlib
from pathlib import Path

from xsession import XSession

BINARY = sys.argv.pop(1)
WM_CLOSE = sys.argv.pop(1)


def shown(r, g, b):
    """A colour of 6-bit components as the window shows it."""
    return tuple((v << 2) | (v >> 4) for v in (r, g, b))


# The default palette's colours.
RED, GREEN, BLUE = shown(63, 0, 0), shown(0, 63, 0), shown(0, 0, 63)
BLACK = (0, 0, 0)
YELLOW, MAGENTA = shown(63, 63, 0), shown(63, 0, 63)
DARK_GREY, GREY, LIGHT_GREY, PALE_GREY = shown(20, 20, 20), shown(30, 30, 30), shown(42, 42, 42), shown(48, 48, 48)


def png_rgba(path):
    """(width, height, [0xAARRGGBB, ...]) of an 8-bit RGBA PNG without interlace."""
    data = Path(path).read_bytes()
    width, height = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")
    assert data[24:29] == bytes([8, 6, 0, 0, 0]), "8-bit RGBA, not interlaced"
    chunks, at = b"", 8
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        if data[at + 4:at + 8] == b"IDAT":
            chunks += data[at + 8:at + 8 + length]
        at += 12 + length
    raw, stride, rows, previous = zlib.decompress(chunks), width * 4, [], bytes(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    pixels = [r[i + 3] << 24 | r[i] << 16 | r[i + 1] << 8 | r[i + 2] for r in rows for i in range(0, stride, 4)]
    return width, height, pixels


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

    def restart(self, width, height, window_manager):
        self.x.close()
        self.x = XSession(width, height)
        if window_manager:
            self.x.start_window_manager()
        self.x.start(BINARY)
        self.assertTrue(self.x.wait_for(lambda p: p(634, 17) == GREEN), "main screen")

    def key(self, name):
        """Presses a key with the pointer over the picture (where no window manager is,
        the keyboard goes to the window under the pointer)."""
        self.x.xdotool("mousemove", *map(str, self.x.at(320, 300)))
        self.x.xdotool("key", name)

    def assert_new_wave_from(self, x, y):
        """A click at screen pixel (x, y) opens the new wave's entry (its black panel
        over the background or the bands); answers it."""
        self.assertTrue(self.x.wait_for(lambda p: p(23, 160) == DARK_GREY), "the menu waits")
        self.x.click(x, y)
        self.assertTrue(self.x.wait_for(lambda p: p(23, 160) == BLACK), f"input panel from a click at ({x}, {y})")
        self.x.type_line("10 1 0 20 0 0")
        self.assertTrue(self.x.wait_for(lambda p: p(23, 160) == DARK_GREY), "bands after the entry")

    def assert_no_new_wave_from(self, x, y):
        self.x.click(x, y)
        self.assertFalse(self.x.wait_for(lambda p: p(23, 160) == BLACK, seconds=0.5), f"a click at ({x}, {y})")

    def test_FillsA1280x900WindowAndClicksLandOnTheirPixels(self):
        for window_manager in (False, True):
            with self.subTest(window_manager=window_manager):
                self.restart(1600, 1200, window_manager)
                self.x.xdotool("windowsize", self.x.window, "1280", "900")
                self.assertTrue(self.x.wait_for(lambda p: (self.x.update_geometry(), self.x.size)[1] == (1280, 900)))
                self.assertEqual(self.x.picture, (40, 0, 1200, 900))
                self.assertTrue(self.x.wait_for(lambda p: p(4, 4) == LIGHT_GREY and p(634, 17) == GREEN), "filled")
                shot = self.x.screenshot()
                ox, oy = self.x.origin
                self.assertEqual(shot.display(ox + 39, oy + 450), BLACK, "left bar")
                self.assertEqual(shot.display(ox + 1240, oy + 450), BLACK, "right bar")
                self.assert_no_new_wave_from(19, 39)
                self.assert_no_new_wave_from(121, 61)
                for corner in ((20, 40), (120, 40), (20, 60), (120, 60)):
                    self.assert_new_wave_from(*corner)
                self.x.click(0, 0)
                self.assertEqual(self.x.wait_exit(), 0)

    def test_FullscreenFillsTheDisplayAndTwiceRestoresTheWindow(self):
        for window_manager in (False, True):
            with self.subTest(window_manager=window_manager):
                self.restart(1366, 768, window_manager)
                window = (self.x.origin, self.x.size)
                self.key("F11")
                self.assertTrue(self.x.wait_for(lambda p: (self.x.update_geometry(), self.x.size)[1] == (1366, 768)))
                self.assertEqual(self.x.origin, (0, 0))
                self.assertEqual(self.x.picture, (171, 0, 1024, 768))
                self.assertTrue(self.x.wait_for(lambda p: p(4, 4) == LIGHT_GREY and p(634, 17) == GREEN), "filled")
                shot = self.x.screenshot()
                self.assertEqual(shot.display(170, 400), BLACK, "left bar")
                self.assertEqual(shot.display(1195, 400), BLACK, "right bar")
                self.assertEqual(shot.display(1194, 17), shot(639, 17), "the picture's right edge")
                self.assert_new_wave_from(20, 40)
                self.assert_new_wave_from(120, 60)
                self.key("F10")  # whole-number scales only: 1x, centred
                self.x.whole = True
                self.assertTrue(self.x.wait_for(lambda p: p(4, 4) == LIGHT_GREY and p.display(362, 300) == BLACK))
                self.assert_new_wave_from(120, 40)
                self.key("F10")
                self.x.whole = False
                self.key("F11")
                self.assertTrue(self.x.wait_for(lambda p: (self.x.update_geometry(), (self.x.origin, self.x.size))[1]
                                                == window), "the window is back")
                self.assertTrue(self.x.wait_for(lambda p: p(4, 4) == LIGHT_GREY and p(634, 17) == GREEN))
                self.assert_new_wave_from(20, 60)
                self.key("alt+Return")  # the other key for the same
                self.assertTrue(self.x.wait_for(lambda p: (self.x.update_geometry(), self.x.size)[1] == (1366, 768)),
                                "Alt+Enter fills the display")
                self.key("alt+Return")
                self.assertTrue(self.x.wait_for(lambda p: (self.x.update_geometry(), (self.x.origin, self.x.size))[1]
                                                == window), "and gives the window back")
                self.x.click(0, 0)
                self.assertEqual(self.x.wait_exit(), 0)

    def test_DragOutPastTheTopLeftCornerDoesNotQuit(self):
        self.restart(1600, 1200, False)
        ox, oy = self.x.origin
        self.x.xdotool("mousemove", *map(str, self.x.at(300, 300)))
        self.x.xdotool("mousedown", "1")
        time.sleep(0.1)
        self.x.xdotool("mousemove", str(ox - 30), str(oy - 30))
        time.sleep(0.1)
        self.x.xdotool("mouseup", "1")
        self.assertIsNone(self.x.wait_exit(seconds=1), "still running")
        self.assert_new_wave_from(60, 50)
        self.x.click(10, 10)
        self.assertEqual(self.x.wait_exit(), 0)

    def click_window(self, wx, wy):
        """Clicks window pixel (wx, wy)."""
        ox, oy = self.x.origin
        self.x.xdotool("mousemove", str(ox + wx), str(oy + wy))
        time.sleep(0.05)
        self.x.xdotool("click", "1")

    def resize(self, width, height):
        self.x.xdotool("windowsize", self.x.window, str(width), str(height))
        self.assertTrue(self.x.wait_for(lambda p: (self.x.update_geometry(), self.x.size)[1] == (width, height)))
        self.assertTrue(self.x.wait_for(lambda p: p(4, 4) == LIGHT_GREY and p.display(*self.x.origin) == BLACK),
                        "redrawn with a bar at the window's corner")

    def assert_bar_clicks_change_nothing(self, points):
        """Clicks at window pixels in the bars, next to the close box and on the other
        sides: the program keeps running, and the menu still answers."""
        px, py, w, h = self.x.picture
        for wx, wy in points:
            self.assertFalse(px <= wx < px + w and py <= wy < py + h, f"({wx}, {wy}) is in a bar")
            self.click_window(wx, wy)
            self.assertIsNone(self.x.wait_exit(seconds=0.5), f"still running after a click at ({wx}, {wy})")
        self.assert_new_wave_from(60, 50)

    def test_ClicksInTheBarsAreNoClicks(self):
        self.restart(2000, 1200, False)
        self.resize(1600, 600)  # fill: bars left and right
        self.assertEqual(self.x.picture, (400, 0, 800, 600))
        self.assert_bar_clicks_change_nothing([(50, 10), (399, 0), (1200, 0), (1590, 590)])
        self.resize(800, 1000)  # fill: bars above and below
        self.assertEqual(self.x.picture, (0, 200, 800, 600))
        self.assert_bar_clicks_change_nothing([(10, 100), (0, 199), (799, 800), (400, 990)])
        self.resize(1956, 747)
        self.key("F10")  # whole-number scales: 1x, bars all round
        self.x.whole = True
        self.assertTrue(self.x.wait_for(lambda p: p(4, 4) == LIGHT_GREY and p.display(*self.x.origin) == BLACK))
        self.assertEqual(self.x.picture, (658, 133, 640, 480))
        self.assert_bar_clicks_change_nothing([(574, 140), (657, 133), (658, 132), (1298, 613), (1900, 700)])
        # A press on the picture released in a bar is still a release.
        ox, oy = self.x.origin
        self.x.xdotool("mousemove", *map(str, self.x.at(300, 300)))
        self.x.xdotool("mousedown", "1")
        time.sleep(0.1)
        self.x.xdotool("mousemove", str(ox + 600), str(oy + 140))
        time.sleep(0.1)
        self.x.xdotool("mouseup", "1")
        self.assertIsNone(self.x.wait_exit(seconds=0.5), "still running")
        self.assert_new_wave_from(120, 60)
        self.x.click(10, 10)
        self.assertEqual(self.x.wait_exit(), 0)

    def test_APointerThatLeavesThePictureStaysWhereItLastWas(self):
        """Measuring with the button held, the line follows the pointer anywhere: dragged
        into a bar, it stays at the pointer's last column on the picture."""
        self.restart(2000, 1200, False)
        self.resize(1920, 480)  # 1x, bars left and right
        x = self.x
        self.assertEqual(x.picture, (640, 0, 640, 480))
        self.enter("30 2 0 25 3 5")
        x.click(60, 90)  # DISEGNA ONDA
        hairline = lambda p, c, colour: all(p(c, r) == colour for r in range(118, 463))
        x.xdotool("mousemove", *map(str, x.at(500, 300)))
        x.xdotool("key", "F8")
        self.assertTrue(x.wait_for(lambda p: hairline(p, 500, YELLOW)), "the line at the pointer")
        x.xdotool("mousedown", "1")
        ox, oy = x.origin
        x.xdotool("mousemove", str(ox + 1800), str(oy + 300))  # the right bar
        time.sleep(0.3)
        shot = x.screenshot()
        self.assertTrue(hairline(shot, 500, YELLOW), "the line where the pointer last was on the picture")
        self.assertFalse(hairline(shot, 618, YELLOW), "not at the picture's edge")
        x.xdotool("mouseup", "1")
        x.xdotool("key", "Escape")
        x.click(10, 10)
        self.assertEqual(x.wait_exit(), 0)

    def test_ClicksInTheFullscreenBarsAreNoClicks(self):
        for window_manager in (False, True):
            with self.subTest(window_manager=window_manager):
                self.restart(1280, 1024, window_manager)
                self.key("F11")
                self.assertTrue(self.x.wait_for(lambda p: (self.x.update_geometry(), self.x.size)[1] == (1280, 1024)))
                self.assertEqual(self.x.picture, (0, 32, 1280, 960))
                self.assertTrue(self.x.wait_for(lambda p: p(4, 4) == LIGHT_GREY and p(634, 17) == GREEN), "filled")
                self.assert_bar_clicks_change_nothing([(5, 3), (0, 31), (30, 0), (1279, 1023), (640, 1000)])
                self.x.click(10, 10)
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
        self.assertTrue(wait_until(lambda: title().startswith("VERTAMO \u2014 salvata ")), title())
        pictures = os.listdir(folder)
        self.assertEqual(len(pictures), 1, pictures)
        self.assertRegex(pictures[0], r"^vertamo-[0-9]{8}-[0-9]{6}\.png$")
        with open(os.path.join(folder, pictures[0]), "rb") as f:
            head = f.read(24)
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual((int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")), (640, 480))
        self.assertTrue(wait_until(lambda: title() == f"VERTAMO \u2014 salvata {pictures[0]} in {folder}"), title())
        self.assertTrue(wait_until(lambda: title() == "VERTAMO", seconds=10), "the notice ends: " + title())
        self.x.click(10, 10)
        self.assertEqual(self.x.wait_exit(), 0)
        self.assertEqual(self.x.program.stdout.read().decode(), os.path.join(folder, pictures[0]) + "\n")

    def test_F12InFullscreenShowsTheNoticeOverThePictureForAFewSeconds(self):
        home = tempfile.mkdtemp(prefix="vertamo-home-")
        self.addCleanup(lambda: shutil.rmtree(home))
        folder = os.path.join(home, "Pictures")
        os.mkdir(folder)
        self.x.close()
        self.x = XSession(1920, 1080)
        self.x.env["HOME"] = home
        self.x.env.pop("XDG_CONFIG_HOME", None)
        self.x.start(BINARY)
        self.assertTrue(self.x.wait_for(lambda p: p(634, 17) == GREEN), "main screen")
        self.key("F11")
        self.assertTrue(self.x.wait_for(lambda p: (self.x.update_geometry(), self.x.size)[1] == (1920, 1080)))
        self.assertTrue(self.x.wait_for(lambda p: p(4, 4) == LIGHT_GREY and p(634, 17) == GREEN), "filled")
        # The banner's box: black, centred at the top, 8 display pixels down at scale 2.
        before = self.x.screenshot()
        changed = lambda p: sum(p.display(x, y) != before.display(x, y) for x in range(600, 1320, 2) for y in range(8, 56))
        self.key("F12")
        self.assertTrue(self.x.wait_for(lambda p: changed(p) > 1000, seconds=5), "the notice over the picture")
        shot = self.x.screenshot()
        self.assertEqual(shot.display(960, 10), BLACK, "the banner's black box")
        self.assertEqual(shot.display(960, 2), before.display(960, 2), "the picture above the box")
        time.sleep(1.1)  # the next picture's name is a second later
        self.key("F12")
        self.assertTrue(wait_until(lambda: len(os.listdir(folder)) == 2), os.listdir(folder))
        first, second = (open(os.path.join(folder, name), "rb").read() for name in sorted(os.listdir(folder)))
        self.assertEqual(first, second, "the notice is in neither picture")
        self.assertTrue(self.x.wait_for(lambda p: changed(p) == 0, seconds=10), "the notice ends")
        self.x.click(10, 10)
        self.assertEqual(self.x.wait_exit(), 0)

    def enter(self, values):
        """The six values typed on one line after NUOVA ONDA."""
        x = self.x
        self.assertTrue(x.wait_for(lambda p: p(634, 17) == GREEN), "main screen")
        x.click(60, 50)  # NUOVA ONDA
        self.assertTrue(x.wait_for(lambda p: p(20, 120) == GREY), "input panel")
        x.type_line(values)
        self.assertTrue(x.wait_for(lambda p: p(23, 160) == DARK_GREY), "empty bands after the entry")

    def test_ArrowKeysNudgeAValueAndEscEndsIt(self):
        x = self.x
        self.enter("10 1 0 20 0 0")
        x.xdotool("key", "Right", "Right", "shift+Up")  # P1 chosen, then ten steps of 0.1
        red = lambda p: sum(p(c, r) == RED for c in range(23, 619) for r in range(118, 203))
        self.assertTrue(x.wait_for(lambda p: red(p) == 239), "wave 1 redrawn with P1 = 2: 239 steps")
        panel = lambda p: sum(p(c, r) == PALE_GREY for c in range(473, 618) for r in range(73, 98))
        self.assertGreater(panel(x.screenshot()), 50, "P1 = 2 in the value panel")
        x.xdotool("key", "Escape")
        self.assertTrue(x.wait_for(lambda p: panel(p) == 0), "value panel empty again")
        x.click(10, 10)  # close box
        self.assertEqual(x.wait_exit(), 0)

    def test_TimeWindowSumInNumbersAndMeasuring(self):
        x = self.x
        self.enter("20 4.4 0 20 4.5 0")
        x.click(60, 90)  # DISEGNA ONDA
        x.xdotool("key", "F9", "F9", "F9", "F9")  # x20: ticks every 20 ms, 20 pi columns apart
        ticks = [23 + int(20 * math.pi * k) for k in range(10)]
        self.assertTrue(x.wait_for(lambda p: all(p(c, 467) == PALE_GREY for c in ticks)), "ticks under the sum band")
        panel = lambda p: sum(p(c, r) == PALE_GREY for c in range(473, 618) for r in range(73, 98))
        self.assertGreater(panel(x.screenshot()), 50, "the window named in the value panel")

        x.xdotool("key", "F4")
        lines = lambda p: sum(p(c, r) == YELLOW for c in range(183, 448) for r in range(64, 80))
        self.assertTrue(x.wait_for(lambda p: lines(p) > 100), "the beats between the equations")

        x.xdotool("mousemove", *map(str, x.at(323, 300)))
        time.sleep(0.2)
        before = x.screenshot()
        hairline = lambda p, c, colour: all(p(c, r) == colour for r in range(118, 463))
        x.xdotool("key", "F8")
        self.assertTrue(x.wait_for(lambda p: hairline(p, 323, YELLOW)), "the line at the pointer's column")
        x.xdotool("key", "Right")
        self.assertTrue(x.wait_for(lambda p: hairline(p, 324, YELLOW)), "one column to the right")
        x.click(200, 300)
        x.xdotool("mousemove", *map(str, x.at(264, 300)))
        self.assertTrue(x.wait_for(lambda p: hairline(p, 200, MAGENTA) and hairline(p, 264, YELLOW)),
                        "the mark where the click was, the line at the pointer")
        self.assertTrue(x.wait_for(lambda p: sum(p(c, r) == PALE_GREY for c in range(183, 448)
                                                  for r in range(80, 96)) > 100), "the interval on the third row")
        x.xdotool("key", "Escape")
        every = lambda p: all(p(c, r) == before(c, r) for c in range(0, 640) for r in range(0, 480))
        self.assertTrue(x.wait_for(every), "every pixel as before measuring")
        x.click(10, 10)  # close box
        self.assertEqual(x.wait_exit(), 0)

    def test_TheWindowIsNoSmallerThan320x240(self):
        x = self.x
        self.assertTrue(x.wait_for(lambda p: p(634, 17) == GREEN), "main screen")
        hints = subprocess.run(["xprop", "-display", x.display, "-id", x.window, "WM_NORMAL_HINTS"],
                               capture_output=True, text=True, check=True).stdout
        self.assertIn("program specified minimum size: 320 by 240", hints)
        x.click(10, 10)
        self.assertEqual(x.wait_exit(), 0)

    def test_WindowIconIsTheInstalledEmblemIcon(self):
        x = self.x
        self.assertTrue(x.wait_for(lambda p: p(634, 17) == GREEN), "main screen")
        prop = subprocess.run(["xprop", "-display", x.display, "-id", x.window, "-notype", "32c", "_NET_WM_ICON"],
                              capture_output=True, text=True, check=True).stdout
        values = [int(v) for v in prop.split("=", 1)[1].replace(",", " ").split()]
        width, height, pixels = values[0], values[1], values[2:]
        icon = Path(BINARY).parent / "packaging/icons/hicolor/64x64/apps/vertamo.png"
        self.assertEqual((width, height, pixels), png_rgba(icon))
        self.assertEqual(pixels[0] >> 24, 0, "transparent around the badge")
        self.assertEqual(x.screenshot()(634, 17), GREEN, "the emblem still in its corner")
        x.click(10, 10)
        self.assertEqual(x.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
