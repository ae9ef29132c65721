# SPDX-License-Identifier: MIT
"""The program as installed and as packaged: `cmake --install` into a temporary root; the
Debian packages built twice by scripts/package.sh, from clones in different folders,
after a packager set the maintainer; the packages checked with lintian and
hardening-check, unpacked and run under Xvfb; and the package lists the scripts install.

    python3 tests/package/package_test.py BUILD_DIR
"""
import concurrent.futures
import gzip
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "x11"))
from xsession import XSession  # noqa: E402

BUILD = Path(sys.argv.pop(1)).resolve()
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
PAGE_PACKAGES = {"emscripten", "chromium", "npm", "nodejs"}
PACKAGER = ("Ada Packager", "ada@school.example.net")
ARCH = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True).stdout.strip()
DOC_FILES = {"/usr/share/doc/vertamo/copyright", "/usr/share/doc/vertamo/changelog.gz"}


def run(*args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, timeout=600, **kwargs).stdout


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


def install_into(root):
    """`cmake --install` of BUILD under /usr in ROOT; the set of installed file paths."""
    run("cmake", "--install", str(BUILD), "--prefix", "/usr", env=dict(os.environ, DESTDIR=str(root)))
    return {"/" + str(p.relative_to(root)) for p in root.rglob("*") if p.is_file()}


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = Path(tempfile.mkdtemp(prefix="vertamo-install-"))
        cls.root = cls.temp / "installed"
        cls.files = install_into(cls.root)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.temp)

    def metainfo(self):
        found = list((self.root / "usr/share/metainfo").glob("*.metainfo.xml"))
        self.assertEqual(len(found), 1, found)
        return found[0]

    def test_InstallPutsEveryFileInPlace(self):
        self.assertTrue(expected_files("/usr") <= self.files, expected_files("/usr") - self.files)
        self.assertIn("/usr/share/metainfo/" + self.metainfo().name, self.files)

    def test_EntryAndMetainfoValidate(self):
        entry = self.root / "usr/share/applications/vertamo.desktop"
        result = subprocess.run(["desktop-file-validate", str(entry)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotRegex(result.stdout, r"(error|warning):")
        result = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", str(self.metainfo())],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotRegex(result.stdout, r"^[EWIP]:", result.stdout)

    def test_MetainfoNamesTheLicencesAndTheHomePageOfDebianControl(self):
        metainfo = self.metainfo().read_text()
        self.assertIn("<project_license>MIT</project_license>", metainfo)
        self.assertIn("<metadata_license>MIT</metadata_license>", metainfo)
        homepage = re.search(r"^Homepage: (\S+)$", (ROOT / "debian/control").read_text(), re.M).group(1)
        self.assertIn(f'<url type="homepage">{homepage}</url>', metainfo)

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
        self.assertRegex(page, r"(?m)^\.TH VERTAMO 1 ", "a section 1 page")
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

    def test_ManualPageHasTheKeysTheEnvironmentAndEveryExitStatus(self):
        page = gzip.decompress((self.root / "usr/share/man/man1/vertamo.1.gz").read_bytes()).decode()
        page = page.replace("\\-", "-")
        sections = re.findall(r"(?m)^\.SH (.+)$", page)
        self.assertEqual(sections, ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "ENVIRONMENT",
                                    "EXIT STATUS", "FILES", "EXAMPLES"])
        keys_section = page.split(".SH KEYS")[1].split(".SH")[0]
        readme = (ROOT / "README.md").read_text()
        table = readme.split("### Keys")[1].split("\n\n", 2)[2].split("\n\n")[0]
        keys = re.findall(r"\b(F\d+|Alt\+Enter|Left|Right|Up|Down|Shift|Esc)\b",
                          "".join(row.split("|")[1] for row in table.splitlines()[2:]))
        self.assertGreaterEqual(len(keys), 10, table)
        for key in keys:
            self.assertIn(key, keys_section, "a key of the README's table")
        environment = page.split(".SH ENVIRONMENT")[1].split(".SH")[0]
        for name in ["DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_PICTURES_DIR", "SOURCE_DATE_EPOCH"]:
            self.assertIn(name, environment)
        statuses = page.split(".SH EXIT STATUS")[1].split(".SH")[0]
        self.assertEqual(re.findall(r"(?m)^\.B (\d)$", statuses), ["0", "1", "2"])
        self.assertIn("picture cannot be written", statuses)
        self.assertNotRegex(page.split(".SH SYNOPSIS")[1].split(".SH")[0], r"--force \]\s*\.B --values",
                            "--render takes --values as an option, not a must")

    def test_SameStepsWriteTheSamePictureAtAnyTime(self):
        pictures = [self.temp / "first.png", self.temp / "second.png"]
        for picture in pictures:
            run(str(BUILD / "vertamo"), "--render", str(picture), "--values", "30,2,0,25,3,0", "--draw",
                stdin=subprocess.DEVNULL)
            time.sleep(1.1)
        self.assertEqual(pictures[0].read_bytes(), pictures[1].read_bytes())
        self.assertNotIn(b"tIME", pictures[0].read_bytes())

    def test_VersionIsTheChangelogs(self):
        version = run(str(BUILD / "vertamo"), "--version", stdin=subprocess.DEVNULL).split()[-1]
        changelog = run("dpkg-parsechangelog", "-l", str(ROOT / "debian/changelog"), "-S", "Version").strip()
        self.assertEqual(version, changelog)


def hardening_report(binary):
    """hardening-check's lines for BINARY: {check: verdict}."""
    result = subprocess.run(["hardening-check", str(binary)], capture_output=True, text=True)
    return dict(line.strip().split(": ", 1) for line in result.stdout.splitlines()[1:] if ": " in line)


def start_files_mark_cet():
    """Whether the C library's start files carry the IBT and SHSTK marks that the linker
    needs to mark any program as protected; without them no program of this system is."""
    start = run("g++", "-print-file-name=Scrt1.o").strip()
    return "IBT, SHSTK" in run("readelf", "-n", start)


class DebianPackage(unittest.TestCase):
    """A packager's copy of the source, with their name set, built twice in two folders."""

    @classmethod
    def setUpClass(cls):
        cls.temp = Path(tempfile.mkdtemp(prefix="vertamo-deb-"))
        packager = cls.temp / "packager" / "vertamo"
        builder = cls.temp / "builder" / "deeper" / "vertamo"
        cls.prepare_packagers_copy(packager)
        run("git", "clone", "-q", str(packager), str(builder))
        jobs = max(1, int(os.environ.get("JOBS", os.cpu_count())) // 2)
        env = dict(os.environ, DEB_BUILD_OPTIONS=f"parallel={jobs}")
        env.pop("SOURCE_DATE_EPOCH", None)
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            full = pool.submit(run, str(packager / "scripts/package.sh"), env=dict(env, OUT=str(cls.temp / "one")))
            binary = pool.submit(run, str(builder / "scripts/package.sh"), "--binary",
                                 env=dict(env, OUT=str(cls.temp / "two")))
            full.result(), binary.result()
        cls.version = run("dpkg-parsechangelog", "-l", str(packager / "debian/changelog"), "-S", "Version").strip()
        cls.deb = cls.temp / "one" / f"vertamo_{cls.version}_{ARCH}.deb"
        cls.unpacked = cls.temp / "unpacked"
        run("dpkg-deb", "-x", str(cls.deb), str(cls.unpacked))

    @classmethod
    def prepare_packagers_copy(cls, packager):
        """A clone of the working tree's tracked files, committed after the packager set
        the maintainer in debian/control and signed a local changelog entry with dch."""
        run("git", "clone", "-q", str(ROOT), str(packager))
        tracked = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-z"], capture_output=True, check=True).stdout
        names = [n for n in tracked.decode().split("\0") if n and (ROOT / n).exists()]
        for name in names:
            (packager / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(ROOT / name, packager / name)
        control = packager / "debian/control"
        name, address = PACKAGER
        control.write_text(re.sub(r"^Maintainer: .*$", f"Maintainer: {name} <{address}>", control.read_text(),
                                  flags=re.M))
        identity = dict(os.environ, DEBFULLNAME=name, DEBEMAIL=address)
        run("dch", "--local", "+school", "Built for the school's own archive.", cwd=packager, env=identity)
        git = ["git", "-c", f"user.name={name}", "-c", f"user.email={address}"]
        run(*git, "add", "--", *names, cwd=packager)
        run(*git, "commit", "-q", "-am", "Maintainer set for the school", cwd=packager)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.temp)

    def packages(self, folder):
        return sorted((self.temp / folder).glob("*.deb"))

    def test_BuildGivesTheSourceThePackageAndItsDebugSymbols(self):
        names = {p.name for p in (self.temp / "one").iterdir()}
        arch = f"{self.version}_{ARCH}"
        self.assertTrue({f"vertamo_{self.version}.dsc", f"vertamo_{self.version}.tar.xz", f"vertamo_{arch}.deb",
                         f"vertamo-dbgsym_{arch}.deb", f"vertamo_{arch}.changes"} <= names, names)
        self.assertEqual(run("dpkg-deb", "-f", str(self.deb), "Maintainer").strip(), "%s <%s>" % PACKAGER)

    def test_RebuildInAnotherFolderIsByteIdentical(self):
        def digests(folder):
            return {p.name: hashlib.sha256(p.read_bytes()).hexdigest() for p in self.packages(folder)}
        one, two = digests("one"), digests("two")
        self.assertEqual(len(one), 2, one)
        self.assertEqual(one, two)

    def test_LintianReportsNothing(self):
        changes = self.temp / "one" / f"vertamo_{self.version}_{ARCH}.changes"
        result = subprocess.run(["lintian", "--pedantic", "--display-info", "--fail-on", "error,warning",
                                 str(changes)], capture_output=True, text=True, timeout=600)
        tags = [line for line in result.stdout.splitlines() if re.match(r"^[EWIPX]: ", line)]
        self.assertEqual(tags, [], result.stdout)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_EveryLintianOverrideSaysWhy(self):
        for overrides in (ROOT / "debian").rglob("*lintian-overrides"):
            lines = overrides.read_text().splitlines()
            for i, line in enumerate(lines):
                if line.strip() and not line.startswith("#"):
                    self.assertTrue(i > 0 and lines[i - 1].startswith("# "), f"{overrides}: no reason above {line}")

    def test_HardeningCheckPassesEveryLine(self):
        # What hardening-check cannot see in a binary is checked in the flags the debug
        # information records: stack-clash probes exist only in functions with large
        # frames, and the control-flow mark needs start files that carry it too.
        producers = self.compiler_flags_recorded()
        for binary in (self.unpacked / "usr/bin/vertamo", BUILD / "vertamo"):
            with self.subTest(binary=str(binary)):
                report = hardening_report(binary)
                self.assertEqual(len(report), 7, report)
                for check, verdict in report.items():
                    if check == "Stack clash protection" and verdict.startswith("unknown"):
                        self.assertIn("-fstack-clash-protection", producers)
                    elif check == "Control flow integrity" and not start_files_mark_cet():
                        self.assertIn("-fcf-protection", producers)
                    else:
                        self.assertTrue(verdict.startswith("yes"), f"{check}: {verdict}")

    def compiler_flags_recorded(self):
        """The DW_AT_producer strings of the program's debug symbols."""
        debug = self.temp / "debug"
        if not debug.exists():
            run("dpkg-deb", "-x", str(self.temp / "one" / f"vertamo-dbgsym_{self.version}_{ARCH}.deb"), str(debug))
        files = list(debug.rglob("*.debug"))
        self.assertEqual(len(files), 1, files)
        dump = run("readelf", "--debug-dump=info", str(files[0]))
        return "\n".join(re.findall(r"DW_AT_producer.*", dump))

    def test_DebugSymbolsBelongToTheProgram(self):
        build_id = re.search(r"Build ID: ([0-9a-f]+)", run("readelf", "-n", str(self.unpacked / "usr/bin/vertamo")))
        listed = run("dpkg-deb", "-c", str(self.temp / "one" / f"vertamo-dbgsym_{self.version}_{ARCH}.deb"))
        wanted = f"./usr/lib/debug/.build-id/{build_id.group(1)[:2]}/{build_id.group(1)[2:]}.debug"
        self.assertIn(wanted, listed)
        self.assertRegex(self.compiler_flags_recorded(), r"-O2")

    def test_PackageHoldsTheInstalledFilesAndItsDocuments(self):
        listed = {line.split()[-1].lstrip(".") for line in run("dpkg-deb", "-c", str(self.deb)).splitlines()
                  if not line.startswith("d")}
        installed = install_into(self.temp / "installed")
        self.assertEqual(listed, installed | DOC_FILES)
        copyright_file = (self.unpacked / "usr/share/doc/vertamo/copyright").read_text()
        self.assertIn("License: Expat", copyright_file)
        self.assertIn("Dmitry Bolkhovityanov", copyright_file, "the console font's own notice")

    def test_DependsNamesThePackagesOfTheLinkedLibraries(self):
        depends = run("dpkg-deb", "-f", str(self.deb), "Depends").strip()
        names = {re.match(r"\s*([^ (]+)", d).group(1) for d in depends.split(",")}
        self.assertIn("libsdl2-2.0-0", names)
        binary = self.unpacked / "usr/bin/vertamo"
        libraries = re.findall(r"NEEDED\s+(\S+)", run("objdump", "-p", str(binary)))
        cache = dict(re.findall(r"^\s*(\S+) \(.*x86-64.*\) => (\S+)$", run("ldconfig", "-p"), re.M))
        for library in libraries:
            # With /lib merged into /usr/lib, dpkg knows a library under either name.
            path = cache[library]
            other = path[len("/usr"):] if path.startswith("/usr/") else "/usr" + path
            found = [subprocess.run(["dpkg", "-S", p], capture_output=True, text=True).stdout for p in (path, other)]
            owner = "".join(found).split(":")[0]
            self.assertIn(owner, names, f"{library} comes from {owner}")
        # libpng is loaded at the first picture, not linked: the package still needs it.
        self.assertNotIn("libpng16.so.16", libraries)
        self.assertIn("libpng16-16", names)

    def test_UnpackedPackageShowsTheMainScreen(self):
        binary = self.unpacked / "usr/bin/vertamo"
        self.assertNotIn(str(self.temp).encode(), binary.read_bytes(), "no path into the build tree")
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
            dry = subprocess.run(["bash", deps, "--dry-run", "build", "run"], env=env, capture_output=True, text=True)
            states = dict(line.split("\t")[::2] for line in dry.stdout.splitlines())
            self.assertEqual(states, {**{p: "installed" for p in wanted[:-1]}, wanted[-1]: "missing"})
            self.assertIn(f"1 of {len(wanted)} packages missing", dry.stderr)
            self.assertFalse(log.exists(), "a dry run installs nothing")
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
            def listed(group):
                return [line.split("\t")[:2] for line in run(deps, "--dry-run", group, env=env).splitlines()]
            self.assertEqual(listed("build"), [["cmake", "build"]])
            self.assertEqual(listed("web"), [["emscripten", "web"], ["extra-tool", "web"]])
            bad = subprocess.run([deps, "--dry-run", "nope"], env=env, capture_output=True, text=True)
            self.assertEqual(bad.returncode, 2)
            self.assertIn("no group [nope]", bad.stderr)

    def test_RunPassesWhatFollowsItsOwnOptionsToTheProgram(self):
        # run.sh in a tree of its own, where installing and building do nothing and the
        # program prints its arguments.
        with tempfile.TemporaryDirectory() as temp:
            tree = Path(temp)
            (tree / "scripts").mkdir()
            (tree / "build").mkdir()
            shutil.copy(ROOT / "scripts" / "run.sh", tree / "scripts")
            fakes = {tree / "scripts/install-deps.sh": 'echo "install-deps $*"',
                     tree / "build/vertamo": 'for a; do echo "$a"; done', tree / "cmake": "true"}
            for path, body in fakes.items():
                path.write_text(f"#!/bin/bash\n{body}\n")
                path.chmod(0o755)
            env = dict(os.environ, PATH=f"{tree}:{os.environ['PATH']}")
            cases = [
                ([], []),
                (["--lang", "en"], ["--lang", "en"]),
                (["--values", "30,2,0,25,3,0", "--draw"], ["--values", "30,2,0,25,3,0", "--draw"]),
                (["--scale=2", "--render", "a.png", "--force"], ["--scale=2", "--render", "a.png", "--force"]),
                (["--", "--dry-run", "anything"], ["--dry-run", "anything"]),
            ]
            # Every option of the program's --help, with a value where it takes one.
            help_text = run(str(BUILD / "vertamo"), "--help", stdin=subprocess.DEVNULL)
            for option, value in re.findall(r"(?m)^  (--[a-z-]+)(?: ([A-Z][A-Z0-9,.]*))?", help_text):
                cases.append(([option, "1"] if value else [option], [option, "1"] if value else [option]))
            self.assertGreaterEqual(len(cases), 15)
            for args, program_args in cases:
                with self.subTest(args=args):
                    out = run(str(tree / "scripts/run.sh"), *args, env=env).splitlines()
                    self.assertEqual(out, ["install-deps build run", *program_args])
            self.assertEqual(run(str(tree / "scripts/run.sh"), "--dry-run", env=env).splitlines(),
                             ["install-deps --dry-run build run"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
