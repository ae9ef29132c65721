#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the names of the page's own files in a built page folder, one a line.

They are the files that index.html needs, directly or through the files it names: a
file of the folder belongs to the page when its name appears in index.html or in a text
file that does (the program's script names its wasm, the HTML its manifest, icons and
service worker, the manifest its icons). What the build leaves beside them, such as
CMake's files, the test programs or the one-file page, is named by none of them.

    python3 tools/page_files.py BUILD_DIR
"""
import re
import sys
from pathlib import Path

TEXT = {".html", ".js", ".mjs", ".css", ".json", ".webmanifest", ".txt", ".svg"}


def page_files(folder: Path) -> list[str]:
    candidates = {p.name for p in folder.iterdir() if p.is_file()}
    if "index.html" not in candidates:
        raise SystemExit(f"page_files.py: no index.html in {folder}")
    found, unread = {"index.html"}, ["index.html"]
    while unread:
        name = unread.pop()
        if Path(name).suffix not in TEXT:
            continue
        text = (folder / name).read_text(encoding="utf-8", errors="replace")
        # A name counts where it stands whole, not inside a longer name.
        for other in candidates - found:
            if re.search(r"(?<![\w.-])" + re.escape(other) + r"(?![\w-]|\.\w)", text):
                found.add(other)
                unread.append(other)
    return sorted(found)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit("usage: page_files.py BUILD_DIR")
    print("\n".join(page_files(Path(sys.argv[1]))))
