#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that every tracked source file names its licence in an SPDX line near its top.

Source files are those with the extensions below, every CMakeLists.txt, the manual
page, the desktop entry and the metainfo; the line must be among the first five, so a
shebang, a doctype or an XML declaration may come before it. Files that fail are printed.
"""
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
EXTENSIONS = {".cpp", ".h", ".py", ".sh", ".mjs", ".js", ".css", ".html", ".cmake"}
NAMES = {"CMakeLists.txt", "vertamo.1", "vertamo.desktop", "vertamo.metainfo.xml.in", "rules"}
TAG = "SPDX-License-Identifier: MIT"
HEAD_LINES = 5


def is_source(path: pathlib.Path) -> bool:
    return path.suffix in EXTENSIONS or path.name in NAMES


def missing_tag(paths):
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as text:
            head = [text.readline() for _ in range(HEAD_LINES)]
        if not any(TAG in line for line in head):
            yield path


def main() -> int:
    listed = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-z"], capture_output=True, check=True).stdout
    paths = [ROOT / name for name in listed.decode().split("\0") if name]
    sources = [p for p in paths if is_source(p) and p.is_file()]
    if not sources:
        print("no tracked source files found under", ROOT)
        return 1
    bad = list(missing_tag(sources))
    for path in bad:
        print(f"{path.relative_to(ROOT)}: no '{TAG}' line in its first {HEAD_LINES} lines")
    print(f"{len(sources) - len(bad)} of {len(sources)} source files carry the line")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
