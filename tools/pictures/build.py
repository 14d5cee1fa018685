#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds every picture of the game from the Fluent Emoji flat art.

    tools/make_pictures.sh [--only avatars,kids,pictures,chapters] [--modes Bible,Animals]
                           [--emoji-package DIR] [--sheets DIR] [--check]

Without --emoji-package the art package is installed into a temporary folder
and removed afterwards. Chapter pictures come from tools/content/<Mode>.pictures.tsv;
a collection without a manifest is reported and skipped. Every SVG written (and with
--check, every SVG already in the picture folders) is checked for what the game's
rasteriser cannot draw. The exit status is non-zero when any picture could not be
made or did not pass the check, with every such picture named.
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing to clean up in the source folder after a build
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import chapters  # noqa: E402
import fixed_pictures  # noqa: E402
from emoji_source import EmojiLibrary, check_package, fetch_package  # noqa: E402
from svg_compose import check_svg_file  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
KINDS = ("avatars", "kids", "pictures", "chapters")


def picture_files(root, modes):
    """Every SVG in the folders this builder owns."""
    patterns = [os.path.join("Resources", "Avatars", "*.svg"), os.path.join("Resources", "Pictures", "*.svg")]
    for mode in modes:
        patterns.append(os.path.join("Resources", mode, "Kids", "*.svg"))
        patterns.append(os.path.join("Resources", mode, "ChapterImages", "Chapter*", "*.svg"))
    found = []
    for pattern in patterns:
        found.extend(sorted(glob.glob(os.path.join(root, pattern))))
    return found


def check_all(paths, root):
    failures = []
    for path in paths:
        problems = check_svg_file(path)
        if problems:
            failures.append(f"{os.path.relpath(path, root)}: {'; '.join(problems)}")
    return failures


def sdl_renderer(temp):
    """Compiles the small SDL2_image drawing helper; returns its path."""
    exe = os.path.join(temp, "render_sdl")
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "SDL2_image"], capture_output=True,
                           text=True, check=True).stdout.split()
    subprocess.run(["cc", "-O2", os.path.join(HERE, "render_sdl.c"), "-o", exe] + flags, check=True)
    return exe


def render_sheets(root, modes, out_dir, log, renderer="rsvg"):
    """Contact sheets of everything built, one per kind and one per collection's chapter.

    renderer "rsvg" draws with librsvg, "sdl" with SDL2_image as the game does.
    """
    rsvg, montage = shutil.which("rsvg-convert"), shutil.which("montage")
    if not montage or (renderer == "rsvg" and not rsvg):
        raise SystemExit("contact sheets need rsvg-convert (librsvg2-bin) and montage (imagemagick)")
    os.makedirs(out_dir, exist_ok=True)
    groups = [("avatars", glob.glob(os.path.join(root, "Resources", "Avatars", "*.svg")), 8),
              ("pictures", glob.glob(os.path.join(root, "Resources", "Pictures", "*.svg")), 5)]
    kids = []
    for mode in modes:
        kids.extend(sorted(glob.glob(os.path.join(root, "Resources", mode, "Kids", "*.svg"))))
    groups.append(("kids", kids, 4))
    for mode in modes:
        folders = sorted(glob.glob(os.path.join(root, "Resources", mode, "ChapterImages", "Chapter*")),
                         key=lambda f: int(os.path.basename(f)[7:] or 0))
        for folder in folders:
            files = sorted(glob.glob(os.path.join(folder, "*.svg")))
            groups.append((f"{mode}-{os.path.basename(folder)}", files, 6))

    def number_order(path):
        stem = os.path.splitext(os.path.basename(path))[0]
        return (os.path.dirname(path), int(stem) if stem.isdigit() else 10 ** 6, stem)

    # ImageMagick's default label font is often not installed; name a real file.
    font = []
    if shutil.which("fc-match"):
        found = subprocess.run(["fc-match", "-f", "%{file}", "sans"], capture_output=True, text=True).stdout
        if found and os.path.exists(found):
            font = ["-font", found, "-pointsize", "13"]
    made = []
    with tempfile.TemporaryDirectory(prefix="story-stars-sheets-") as temp:
        sdl = sdl_renderer(temp) if renderer == "sdl" else None
        for name, files, columns in groups:
            if not files:
                continue
            files = sorted(files, key=number_order)
            pngs = []
            for index, svg in enumerate(files):
                png = os.path.join(temp, f"{name}-{index}.png")
                if sdl:
                    subprocess.run([sdl, "200", "200", svg, png], check=True)
                else:
                    subprocess.run([rsvg, "-w", "200", "-o", png, svg], check=True)
                label = os.path.relpath(svg, os.path.join(root, "Resources"))
                if "ChapterImages" in label:
                    label = os.path.splitext(os.path.basename(svg))[0]
                pngs.append(("-label", label, png))
            sheet = os.path.join(out_dir, f"{name}.png")
            args = [montage] + font
            for label_flag, label, png in pngs:
                args += [label_flag, label, png]
            args += ["-tile", f"{columns}x", "-geometry", "200x200>+6+6", "-background", "#c8c8c8", sheet]
            subprocess.run(args, check=True)
            made.append(sheet)
    log(f"contact sheets: {len(made)} in {out_dir}")
    return made


def main(argv=None):
    parser = argparse.ArgumentParser(description="Builds the game's pictures from the emoji art.")
    parser.add_argument("--only", default=",".join(KINDS), help="comma-separated: " + ", ".join(KINDS))
    parser.add_argument("--modes", default=",".join(fixed_pictures.MODES), help="collections for kids/chapters")
    parser.add_argument("--emoji-package", help="an installed fluentui-emoji package folder to use")
    parser.add_argument("--sheets", help="folder for contact sheets of the result (not in the repository)")
    parser.add_argument("--sheet-renderer", choices=("rsvg", "sdl"), default="rsvg",
                        help="draw the sheets with librsvg or with SDL2_image as the game does")
    parser.add_argument("--check", action="store_true", help="only check the SVGs already built")
    args = parser.parse_args(argv)

    only = {k.strip() for k in args.only.split(",") if k.strip()}
    unknown = only - set(KINDS)
    if unknown:
        parser.error(f"unknown kinds: {', '.join(sorted(unknown))}")
    modes = [m.strip() for m in args.modes.split(",") if m.strip()]
    for mode in modes:
        if mode not in fixed_pictures.MODES:
            parser.error(f"unknown collection {mode}")
    log = lambda text: print(text, flush=True)
    failures = []

    if not args.check:
        temp = None
        if args.emoji_package:
            flat = check_package(args.emoji_package)
        else:
            flat, temp = fetch_package()
        try:
            library = EmojiLibrary(flat)
            written = {}
            if "avatars" in only:
                written.update(fixed_pictures.build_avatars(library, ROOT))
            if "kids" in only:
                written.update(fixed_pictures.build_kids(library, ROOT, modes))
            if "pictures" in only:
                written.update(fixed_pictures.build_pictures(library, ROOT))
            if written:
                log(f"fixed pictures: {len(written)} files, {sum(written.values())} bytes")
            if "chapters" in only:
                for mode in modes:
                    failures.extend(chapters.build_mode(library, ROOT, mode, log))
        finally:
            if temp:
                shutil.rmtree(temp, ignore_errors=True)

    checked = picture_files(ROOT, modes)
    failures.extend(check_all(checked, ROOT))
    log(f"checked {len(checked)} SVG files, {sum(os.path.getsize(p) for p in checked)} bytes in all")
    if args.sheets:
        render_sheets(ROOT, modes, args.sheets, log, args.sheet_renderer)
    if failures:
        print(f"{len(failures)} problem(s):", file=sys.stderr)
        for failure in failures:
            print("  " + failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
