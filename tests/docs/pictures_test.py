#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The README's pictures are what the commands it gives make, byte for byte:
vertamo_screenshot for the Italian ones, vertamo --render for the others."""
import subprocess
import sys
import tempfile
from pathlib import Path

VERTAMO, SCREENSHOT, SOURCE = sys.argv[1], sys.argv[2], Path(sys.argv[3])
RENDERED = {
    "main-screen-en.png": ["--lang", "en"],
    "plot-after-change-en.png": ["--lang", "en", "--values", "30,2,0,25,3,0", "--draw", "--then", "38,3,5,25,4,0"],
    "measuring.png": ["--values", "30,2,0,25,3,5", "--draw", "--measure", "323"],
    "beats-window-20.png": ["--values", "20,4.4,0,20,4.5,0", "--draw", "--window", "20", "--sum"],
}

with tempfile.TemporaryDirectory() as made:
    made = Path(made)
    subprocess.run([SCREENSHOT, str(made)], check=True)
    for name, options in RENDERED.items():
        subprocess.run([VERTAMO, "--render", str(made / name), *options], check=True)
    readme = (SOURCE / "README.md").read_text()
    wrong = []
    for picture in sorted(made.iterdir()):
        if f"docs/{picture.name}" not in readme:
            wrong.append(f"{picture.name}: not in the README")
        elif picture.read_bytes() != (SOURCE / "docs" / picture.name).read_bytes():
            wrong.append(f"docs/{picture.name}: not what its command makes now")
    shown = sorted(p.name for p in (SOURCE / "docs").glob("*.png"))
    if shown != sorted(p.name for p in made.iterdir()):
        wrong.append(f"docs/ holds {shown}, the commands make {sorted(p.name for p in made.iterdir())}")
    print("\n".join(wrong) or "every picture of the README is what its command makes")
    sys.exit(1 if wrong else 0)
