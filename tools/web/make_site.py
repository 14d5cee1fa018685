#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Puts the web page together: the built game (story-stars.js, .wasm,
.data), the page, its manifest and icon (the SVG, and PNG copies for home
screens that take no SVG), and the service worker with the list of files
to keep offline and a version taken from their contents."""

import argparse
import hashlib
import json
import shutil
import subprocess
from pathlib import Path

GAME = ["story-stars.js", "story-stars.wasm", "story-stars.data"]
PAGE = ["index.html", "page.js", "page.css", "manifest.webmanifest"]
# Home-screen sizes: 192 and 512 for installed web apps, 180 for phones
# that read only an apple-touch-icon.
ICON_SIZES = [180, 192, 512]
# A maskable icon is cut to any shape within the circle of 80 % of its
# width: the picture sits inside that circle on the page's own sky blue.
MASKABLE_SIZE = 512
MASKABLE_INSET = 0.16
BACKGROUND = "#7ec8f0"


def maskable(icon_svg):
    """The icon's SVG drawn smaller, in the middle of a square of the background colour."""
    inner = icon_svg.split("<svg", 1)[1]
    inset = 100 * MASKABLE_INSET
    size = 100 - 2 * inset
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect width="100" height="100" fill="{BACKGROUND}"/>'
            f'<svg x="{inset:g}" y="{inset:g}" width="{size:g}" height="{size:g}"{inner}</svg>')


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", type=Path, required=True, help="folder of the built game")
    parser.add_argument("--page", type=Path, required=True, help="folder of the page's own files")
    parser.add_argument("--icon", type=Path, required=True)
    parser.add_argument("--out", type=Path, required=True)
    args = parser.parse_args()

    args.out.mkdir(parents=True, exist_ok=True)
    digest = hashlib.sha256()
    copies = [(args.build / name, name) for name in GAME] + [(args.page / name, name) for name in PAGE]
    copies.append((args.icon, "icon.svg"))
    for source, name in copies:
        shutil.copyfile(source, args.out / name)
        digest.update(name.encode() + b"\0" + source.read_bytes())
    for size in ICON_SIZES:
        name = f"icon-{size}.png"
        subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), "--keep-aspect-ratio",
                        "--output", str(args.out / name), str(args.icon)], check=True)
        copies.append((args.out / name, name))
    name = f"icon-maskable-{MASKABLE_SIZE}.png"
    subprocess.run(["rsvg-convert", "--width", str(MASKABLE_SIZE), "--height", str(MASKABLE_SIZE), "--output",
                    str(args.out / name), "/dev/stdin"], input=maskable(args.icon.read_text(encoding="utf-8")).encode(),
                   check=True)
    copies.append((args.out / name, name))
    files = ["./"] + [name for _, name in copies]
    worker = (args.page / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("@VERSION@", "story-stars-" + digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
    (args.out / "sw.js").write_text(worker, encoding="utf-8")


if __name__ == "__main__":
    main()
