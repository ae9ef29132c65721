# SPDX-License-Identifier: MIT
"""The program as installed: `cmake --install` into a temporary root, the Debian package
built by CPack and unpacked, run there under Xvfb; and the package lists the scripts
install.

    python3 tests/package/package_test.py BUILD_DIR
"""
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "x11"))
from xsession import XSession  # noqa: E402

BUILD = Path(sys.argv.pop(1)).resolve()
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
PAGE_PACKAGES = {"emscripten", "chromium", "npm", "nodejs"}


def run(*args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, timeout=300, **kwargs).stdout


def png_header(path):
    """(width, height, colour type) of a PNG file."""
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    width, height, _depth, colour_type = struct.unpack(">IIBB", data[16:26])
    return width, height, colour_type


def expected_files(prefix):
    files = {f"{prefix}/bin/vertamo", f"{prefix}/share/applications/vertamo.desktop",
             f"{prefix}/share/man/man1/vertamo.1.gz"}
    files |= {f"{prefix}/share/icons/hicolor/{n}x{n}/apps/vertamo.png" for n in ICON_SIZES}
    return files


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = Path(tempfile.mkdtemp(prefix="vertamo-package-"))
        cls.root = cls.temp / "installed"
        run("cmake", "--install", str(BUILD), "--prefix", "/usr", env=dict(os.environ, DESTDIR=str(cls.root)))
        run("cpack", "-G", "DEB", "-B", str(cls.temp / "deb"), cwd=BUILD)
        debs = sorted((cls.temp / "deb").glob("vertamo_*.deb"))
        assert len(debs) == 1, debs
        cls.deb = debs[0]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.temp)

    def installed_files(self):
        return {"/" + str(p.relative_to(self.root)) for p in self.root.rglob("*") if p.is_file()}

    def metainfo(self):
        found = list((self.root / "usr/share/metainfo").glob("*.metainfo.xml"))
        self.assertEqual(len(found), 1, found)
        return found[0]

    def test_InstallPutsEveryFileInPlace(self):
        files = self.installed_files()
        self.assertTrue(expected_files("/usr") <= files, expected_files("/usr") - files)
        self.assertIn("/usr/share/metainfo/" + self.metainfo().name, files)

    def test_EntryAndMetainfoValidate(self):
        entry = self.root / "usr/share/applications/vertamo.desktop"
        result = subprocess.run(["desktop-file-validate", str(entry)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotRegex(result.stdout, r"(error|warning):")
        result = subprocess.run(["appstreamcli", "validate", "--no-net", str(self.metainfo())],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_EnglishActionOpensTheProgramInEnglish(self):
        groups, group = {}, None
        for line in (self.root / "usr/share/applications/vertamo.desktop").read_text().splitlines():
            if line.startswith("["):
                group = groups.setdefault(line.strip("[]"), {})
            elif "=" in line and group is not None:
                key, value = line.split("=", 1)
                group[key] = value
        self.assertEqual(groups["Desktop Entry"]["Actions"], "english;")
        action = groups["Desktop Action english"]
        self.assertEqual(action["Name"], "Vertamo (English)")
        program, *options = action["Exec"].split()
        self.assertEqual(options, ["--lang", "en"])
        with tempfile.TemporaryDirectory() as folder:
            picture = os.path.join(folder, "en.png")
            result = subprocess.run([str(self.root / "usr/bin" / program), *options, "--render", picture],
                                    capture_output=True, text=True, timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertTrue(os.path.exists(picture))

    def test_EntryPointsAtTheInstalledProgramAndIcons(self):
        entry = dict(line.split("=", 1) for line in
                     (self.root / "usr/share/applications/vertamo.desktop").read_text().splitlines() if "=" in line)
        self.assertTrue(os.access(self.root / "usr/bin" / entry["Exec"].split()[0], os.X_OK))
        self.assertEqual(entry["Categories"], "Education;Science;Physics;")
        for n in ICON_SIZES:
            icon = self.root / f"usr/share/icons/hicolor/{n}x{n}/apps/{entry['Icon']}.png"
            self.assertEqual(png_header(icon), (n, n, 6), f"{icon}: {n} x {n} with alpha")
        metainfo = self.metainfo().read_text()
        self.assertIn("<launchable type=\"desktop-id\">vertamo.desktop</launchable>", metainfo)
        for image in re.findall(r"<image>(.*?)</image>", metainfo):
            name = image.rsplit("/", 1)[-1]
            self.assertTrue((ROOT / "docs" / name).is_file(), f"the screenshot {image} is docs/{name}")

    def test_ManualPageListsTheProgramsOptions(self):
        page = gzip.decompress((self.root / "usr/share/man/man1/vertamo.1.gz").read_bytes()).decode()
        self.assertRegex(page, r"^\.TH VERTAMO 1 ", "a section 1 page")
        # Without a display a program that takes no --help fails to open its window.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        help_run = subprocess.run([str(BUILD / "vertamo"), "--help"], capture_output=True, text=True, timeout=20,
                                  stdin=subprocess.DEVNULL, env=dict(env, SDL_VIDEODRIVER="x11"))
        if help_run.returncode != 0:
            self.skipTest("the program has no --help")
        options = set(re.findall(r"--[a-z][a-z-]*", help_run.stdout))
        self.assertTrue(options)
        documented = set(re.findall(r"--[a-z][a-z-]*", page.replace("\\-", "-")))
        self.assertEqual(options - documented, set(), "options of --help missing from the page")

    def test_PackageHoldsTheInstalledFiles(self):
        listed = {line.split()[-1].lstrip(".") for line in run("dpkg-deb", "-c", str(self.deb)).splitlines()
                  if not line.startswith("d")}
        self.assertEqual(listed, self.installed_files())

    def test_DependsNamesThePackagesOfTheLinkedLibraries(self):
        depends = run("dpkg-deb", "-f", str(self.deb), "Depends").strip()
        names = {re.match(r"\s*([^ (]+)", d).group(1) for d in depends.split(",")}
        self.assertIn("libsdl2-2.0-0", names)
        libraries = re.findall(r"NEEDED\s+(\S+)", run("objdump", "-p", str(BUILD / "vertamo")))
        cache = dict(re.findall(r"^\s*(\S+) \(.*x86-64.*\) => (\S+)$", run("ldconfig", "-p"), re.M))
        for library in libraries:
            # With /lib merged into /usr/lib, dpkg knows a library under either name.
            path = cache[library]
            other = path[len("/usr"):] if path.startswith("/usr/") else "/usr" + path
            found = [subprocess.run(["dpkg", "-S", p], capture_output=True, text=True).stdout for p in (path, other)]
            owner = "".join(found).split(":")[0]
            self.assertIn(owner, names, f"{library} comes from {owner}")
        if "libpng16.so.16" in libraries:
            self.assertIn("libpng16-16", names)

    def test_UnpackedPackageShowsTheMainScreen(self):
        unpacked = self.temp / "unpacked"
        run("dpkg-deb", "-x", str(self.deb), str(unpacked))
        binary = unpacked / "usr/bin/vertamo"
        self.assertNotIn(str(BUILD).encode(), binary.read_bytes(), "no path into the build tree")
        x = XSession()
        self.addCleanup(x.close)
        x.start(str(binary))
        light_grey, green = (170, 170, 170), (0, 255, 0)
        self.assertTrue(x.wait_for(lambda p: p(4, 4) == light_grey and p(634, 17) == green
                                   and p(622, 26) == (0, 0, 0)), "close box and emblem")
        x.click(10, 10)
        self.assertEqual(x.wait_exit(), 0)


class Scripts(unittest.TestCase):
    def dry_run(self, script):
        lines = run(str(ROOT / "scripts" / script), "--dry-run").splitlines()
        return [line.split("\t")[0] for line in lines]

    def test_RunInstallsNothingOfThePage(self):
        packages = set(self.dry_run("run.sh"))
        self.assertTrue({"cmake", "g++", "libsdl2-dev", "libpng-dev"} <= packages, packages)
        self.assertEqual(packages & PAGE_PACKAGES, set())
        self.assertFalse({"libgtest-dev", "xvfb", "clang"} & packages, "no test tools either")
        self.assertTrue({"emscripten", "chromium"} <= set(self.dry_run("web.sh")))

    def test_FreshMachineGetsOnlyTheMissingPackagesOnce(self):
        # A machine where nothing is installed yet: dpkg-query finds nothing and apt-get
        # only records what it was asked for.
        with tempfile.TemporaryDirectory() as temp:
            bin_dir = Path(temp)
            log = bin_dir / "apt.log"
            installed = bin_dir / "installed"
            for tool in ["bash", "cat", "grep", "sed", "id", "env", "dirname"]:
                os.symlink(shutil.which(tool), bin_dir / tool)
            (bin_dir / "dpkg-query").write_text(
                f'#!/bin/bash\ngrep -qx "${{@: -1}}" {installed} 2>/dev/null && echo "install ok installed"\n')
            (bin_dir / "apt-get").write_text(f'#!/bin/bash\necho "$@" >> {log}\n')
            (bin_dir / "sudo").write_text('#!/bin/bash\nexec "$@"\n')
            for fake in ["dpkg-query", "apt-get", "sudo"]:
                (bin_dir / fake).chmod(0o755)
            env = {"PATH": str(bin_dir), "HOME": temp}
            deps = str(ROOT / "scripts" / "install-deps.sh")
            wanted = self.dry_run("run.sh")

            first = subprocess.run(["bash", deps, "build", "run"], env=env, capture_output=True, text=True)
            self.assertEqual(first.returncode, 0, first.stderr)
            self.assertEqual(first.stdout.count("Installing"), 1, first.stdout)
            self.assertIn("building the desktop program", first.stdout)
            calls = log.read_text().splitlines()
            self.assertEqual(calls[0], "update -qq")
            self.assertEqual(set(calls[1].split()) - {"install", "-y", "-qq", "--no-install-recommends"},
                             set(wanted))

            installed.write_text("\n".join(wanted[:-1]) + "\n")
            log.unlink()
            second = subprocess.run(["bash", deps, "build", "run"], env=env, capture_output=True, text=True)
            self.assertIn(wanted[-1], second.stdout)
            self.assertEqual(log.read_text().splitlines()[1].split()[-1], wanted[-1], "only the missing one")

            installed.write_text("\n".join(wanted) + "\n")
            log.unlink()
            third = subprocess.run(["bash", deps, "build", "run"], env=env, capture_output=True, text=True)
            self.assertEqual((third.returncode, third.stdout), (0, ""), "silent when all are there")
            self.assertFalse(log.exists())

    def test_AppendedLinesJoinTheLastGroup(self):
        with tempfile.NamedTemporaryFile("w", suffix=".txt") as packages:
            packages.write("[build] building\ncmake  # the build tool\n\n[web] the page\nemscripten\nextra-tool")
            packages.flush()
            env = dict(os.environ, PACKAGES_FILE=packages.name)
            deps = str(ROOT / "scripts" / "install-deps.sh")
            self.assertEqual(run(deps, "--dry-run", "build", env=env), "cmake\tbuild\n")
            self.assertEqual(run(deps, "--dry-run", "web", env=env), "emscripten\tweb\nextra-tool\tweb\n")
            bad = subprocess.run([deps, "--dry-run", "nope"], env=env, capture_output=True, text=True)
            self.assertEqual(bad.returncode, 2)
            self.assertIn("no group [nope]", bad.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
