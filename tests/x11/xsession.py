# SPDX-License-Identifier: MIT
"""A private X server (Xvfb) with the real program in it, driven by xdotool."""
import ctypes
import os
import sys
import struct
import subprocess
import tempfile
import time

_x11 = ctypes.CDLL("libX11.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_int, _uint, _window = ctypes.c_int, ctypes.c_uint, ctypes.c_ulong
_x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, _window, _window, _int, _int, ctypes.POINTER(_int),
                                       ctypes.POINTER(_int), ctypes.POINTER(_window)]
_x11.XGetGeometry.argtypes = [ctypes.c_void_p, _window, ctypes.POINTER(_window), ctypes.POINTER(_int),
                              ctypes.POINTER(_int), ctypes.POINTER(_uint), ctypes.POINTER(_uint),
                              ctypes.POINTER(_uint), ctypes.POINTER(_uint)]


def window_place(display_name, window):
    """The window's inside on the display: ((x, y), (width, height)). Asked of the X
    server itself, which is exact with or without a window manager's frame."""
    display = _x11.XOpenDisplay(display_name.encode())
    assert display, display_name
    try:
        x, y, root, child = _int(), _int(), _window(), _window()
        width, height, border, depth = _uint(), _uint(), _uint(), _uint()
        _x11.XGetGeometry(display, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y), ctypes.byref(width),
                          ctypes.byref(height), ctypes.byref(border), ctypes.byref(depth))
        _x11.XTranslateCoordinates(display, window, _x11.XDefaultRootWindow(display), 0, 0, ctypes.byref(x),
                                   ctypes.byref(y), ctypes.byref(child))
        return (x.value, y.value), (width.value, height.value)
    finally:
        _x11.XCloseDisplay(display)


def place(width, height, whole=False):
    """The picture's place (x, y, width, height) in a window: 4:3, centred; in whole
    mode at the largest whole-number scale that fits, when 1x fits."""
    scale = min(width // 640, height // 480)
    if whole and scale >= 1:
        w, h = 640 * scale, 480 * scale
    elif width * 480 <= height * 640:
        w, h = width, width * 480 // 640
    else:
        w, h = height * 640 // 480, height
    return ((width - w) // 2, (height - h) // 2, w, h)


class XSession:
    def __init__(self, width=1024, height=768):
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            self.display = ":" + f.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.program = None
        self.wm = None
        self.whole = False

    def start_window_manager(self):
        """Starts openbox and waits until it manages windows."""
        ready = os.path.join(tempfile.mkdtemp(), "ready")
        self.wm = subprocess.Popen(["openbox", "--startup", f"touch {ready}"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while not os.path.exists(ready) and time.time() < deadline:
            time.sleep(0.05)
        return self

    def start(self, binary):
        self.program = subprocess.Popen([binary], env=self.env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.window = self.xdotool("search", "--sync", "--name", "^VERTAMO$").split()[0]
        self.update_geometry()
        return self

    def update_geometry(self):
        """Reads the window's place on the display again."""
        self.origin, self.size = window_place(self.display, int(self.window))

    @property
    def picture(self):
        """The picture's place (x, y, width, height) in the window."""
        return place(*self.size, self.whole)

    def at(self, x, y):
        """The display pixel that shows the middle of screen pixel (x, y)."""
        px, py, w, h = self.picture
        return (self.origin[0] + px + (2 * x + 1) * w // 1280, self.origin[1] + py + (2 * y + 1) * h // 960)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True,
                              text=True, timeout=20).stdout

    @property
    def scale(self):
        return self.size[0] // 640

    def click(self, x, y):
        """Clicks screen pixel (x, y) of the program's 640 x 480 screen, at its scale."""
        self.xdotool("mousemove", *map(str, self.at(x, y)))
        time.sleep(0.05)
        self.xdotool("click", "1")

    def type_line(self, text):
        self.xdotool("type", "--delay", "20", text)
        self.xdotool("key", "Return")

    def screenshot(self):
        """The window as a function (x, y) -> (r, g, b) of screen pixels, at its scale,
        with .display(x, y) for the display's pixels."""
        self.update_geometry()
        data = subprocess.run(["xwd", "-root", "-silent", "-display", self.display], check=True,
                              capture_output=True, timeout=20).stdout
        header = struct.unpack(">25I", data[:100])
        header_size, width, height = header[0], header[4], header[5]
        byte_order, bits_per_pixel, bytes_per_line, ncolors = header[7], header[11], header[12], header[19]
        step = bits_per_pixel // 8
        assert step in (3, 4), bits_per_pixel
        pixels = data[header_size + 12 * ncolors:]

        def display_pixel(x, y):
            at = y * bytes_per_line + x * step
            value = int.from_bytes(pixels[at:at + step], "little" if byte_order == 0 else "big")
            return ((value >> 16) & 255, (value >> 8) & 255, value & 255)

        def pixel(x, y):
            return display_pixel(*self.at(x, y))
        pixel.display = display_pixel
        return pixel

    def wait_for(self, condition, seconds=10):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if condition(self.screenshot()):
                return True
            time.sleep(0.05)
        return False

    def wait_exit(self, seconds=10):
        """The program's exit status (None if it is still running), its stderr on a failure."""
        try:
            status = self.program.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None
        if status != 0:
            sys.stderr.write(self.program.stderr.read().decode(errors="replace"))
        return status

    def close(self):
        if self.program and self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        if self.wm:
            self.wm.terminate()
            self.wm.wait()
        self.server.terminate()
        self.server.wait()
