#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that every #include between the program's parts runs the allowed way.

The parts, from the top: the application (app/), the toolkit (graphics/, mouse/), and
the platform's parts pc, core, pixels and numbers; the backends implement the contract
in platform/backends/backend.h. A file may include its own part and the parts this
table allows; anything else is printed and fails the check.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
CONTRACT = "platform/backends/backend.h"

BELOW_PC = {"core", "pixels", "numbers", "contract"}
ALLOWED = {
    "app": {"toolkit", "pc", "core", "pixels", "numbers", "contract"},
    "toolkit": {"pc", "core", "pixels", "numbers", "contract"},
    "pc": BELOW_PC,
    "core": {"pixels", "numbers", "contract"},
    "backends": {"core", "pixels", "numbers", "contract"},
    "contract": {"core", "pixels"},
    "pixels": set(),
    "numbers": set(),
}


def part(path: str) -> str:
    if path == CONTRACT:
        return "contract"
    top, _, rest = path.partition("/")
    if top == "app":
        return "app"
    if top in ("graphics", "mouse"):
        return "toolkit"
    if top == "platform":
        return rest.partition("/")[0]
    return "other"


def violations():
    found = []
    for file in sorted(ROOT.glob("**/*")):
        if file.suffix not in (".h", ".cpp") or not file.is_file():
            continue
        name = file.relative_to(ROOT).as_posix()
        if name.startswith("build") or "/node_modules/" in name:
            continue
        source = part(name)
        if source not in ALLOWED:
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            match = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            if not match:
                continue
            target = part(match.group(1))
            if target == "other" or target == source or target in ALLOWED[source]:
                continue
            found.append(f"{name}:{number}: {source} must not include {match.group(1)} ({target})")
    return found


def stray_files():
    return [f.name for f in (ROOT / "platform").iterdir() if f.is_file() and f.name != "README.md"]


def main() -> int:
    problems = violations() + [f"platform/{name}: every platform file belongs to a part" for name in stray_files()]
    for problem in problems:
        print(problem)
    if not problems:
        print("every include runs the allowed way")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
