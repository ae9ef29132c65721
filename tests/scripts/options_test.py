# SPDX-License-Identifier: MIT
"""The project's scripts refuse what they do not know, before they install or build
anything: status 2 and one line naming the option."""
import subprocess
import sys
import unittest
from pathlib import Path

SCRIPTS = Path(__file__).resolve().parents[2] / "scripts"


class ScriptOptions(unittest.TestCase):
    def test_UnknownOptionsAreRefused(self):
        cases = [
            ("run.sh", ["--bogus"], '"--bogus"'),
            ("run.sh", ["--dry-run", "extra"], '"extra"'),
            ("web.sh", ["--singel"], '"--singel"'),
            ("web.sh", ["--build", "-x"], '"-x"'),
            ("web.sh", ["--build", "--single"], "choose one"),
            ("web.sh", ["--dist"], "--dist needs"),
            ("package.sh", ["--bogus"], "--bogus"),
            ("test.sh", ["--bogus"], "--bogus"),
            ("bench.sh", ["--bogus"], "--bogus"),
            ("fuzz.sh", ["--bogus"], "--bogus"),
            ("install-deps.sh", ["--bogus"], "--bogus"),
        ]
        for script, args, named in cases:
            with self.subTest(script=script, args=args):
                done = subprocess.run([str(SCRIPTS / script), *args], capture_output=True, text=True, timeout=30,
                                      stdin=subprocess.DEVNULL)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stdout, "")
                self.assertEqual(done.stderr.count("\n"), 1, done.stderr)
                self.assertTrue(done.stderr.startswith(script + ": "), done.stderr)
                self.assertIn(named, done.stderr)

    def test_DryRunStillListsThePackages(self):
        for script in ("run.sh", "web.sh"):
            with self.subTest(script=script):
                done = subprocess.run([str(SCRIPTS / script), "--dry-run"], capture_output=True, text=True,
                                      timeout=60, stdin=subprocess.DEVNULL)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertIn("cmake", done.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
