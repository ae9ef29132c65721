"""A private X server (Xvfb) with the real program in it, driven by xdotool."""
import os
import sys
import struct
import subprocess
import time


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

    def start(self, binary):
        self.program = subprocess.Popen([binary], env=self.env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        window = self.xdotool("search", "--sync", "--name", "^VERTAMO$").split()[0]
        geometry = dict(line.split("=") for line in self.xdotool("getwindowgeometry", "--shell", window).split())
        self.origin = (int(geometry["X"]), int(geometry["Y"]))
        self.size = (int(geometry["WIDTH"]), int(geometry["HEIGHT"]))
        return self

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True,
                              text=True, timeout=20).stdout

    @property
    def scale(self):
        return self.size[0] // 640

    def click(self, x, y):
        """Clicks screen pixel (x, y) of the program's 640 x 480 screen, at its scale."""
        s = self.scale
        self.xdotool("mousemove", str(self.origin[0] + s * x + s // 2), str(self.origin[1] + s * y + s // 2))
        time.sleep(0.05)
        self.xdotool("click", "1")

    def type_line(self, text):
        self.xdotool("type", "--delay", "20", text)
        self.xdotool("key", "Return")

    def screenshot(self):
        """The window as a function (x, y) -> (r, g, b) of screen pixels, at its scale."""
        data = subprocess.run(["xwd", "-root", "-silent", "-display", self.display], check=True,
                              capture_output=True, timeout=20).stdout
        header = struct.unpack(">25I", data[:100])
        header_size, width, height = header[0], header[4], header[5]
        byte_order, bits_per_pixel, bytes_per_line, ncolors = header[7], header[11], header[12], header[19]
        step = bits_per_pixel // 8
        assert step in (3, 4), bits_per_pixel
        pixels = data[header_size + 12 * ncolors:]
        ox, oy = self.origin
        s = self.scale

        def pixel(x, y):
            at = (oy + s * y) * bytes_per_line + (ox + s * x) * step
            value = int.from_bytes(pixels[at:at + step], "little" if byte_order == 0 else "big")
            return ((value >> 16) & 255, (value >> 8) & 255, value & 255)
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
        self.server.terminate()
        self.server.wait()
