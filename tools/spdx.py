#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Licence lines of the source tree.

    tools/spdx.py --check   every file of the tree is accounted for; exit 1 and
                            name the files when one is not
    tools/spdx.py --add     writes the missing SPDX-License-Identifier lines into
                            the files whose format takes a comment

Code, build files and tools are GPL-3.0-or-later; the interface texts are
CC-BY-SA-4.0; the metainfo is FSFAP. A file whose format takes a comment
carries its licence in an SPDX line near its top. A file that cannot carry
one (JSON, pictures, sounds, test data) is accounted for by a Files stanza
of debian/copyright that names it more narrowly than the catch-all "*", so
that adding a new kind of file is a decision, not an accident. Where a file
carries a line and a stanza names it too, the two must agree.

The files are those git knows (tracked, and new ones not ignored).
"""

import argparse
import fnmatch
import re
import subprocess
import sys
from pathlib import Path

GPL = "GPL-3.0-or-later"
CC = "CC-BY-SA-4.0"
FSFAP = "FSFAP"
TAG = "SPDX-License-Identifier:"
# How far into a file its licence line may stand (after a shebang, an XML
# declaration, a doctype or a Python docstring's first lines).
HEAD_LINES = 12

# Comment forms: the text before and after the tag.
SLASHES = ("// ", "")
HASH = ("# ", "")
XML = ("<!-- ", " -->")
ROFF = ('.\\" ', "")
CSS = ("/* ", " */")

# Files that are licence texts themselves: they carry no line and need no stanza.
LICENCE_TEXTS = ["COPYING", "LICENSES/*", "Resources/Licenses/*"]

# (patterns, comment form, licence) for the formats that take a comment;
# the first row whose pattern matches the path wins. Patterns match the path
# from the tree's root; one without a "/" matches the file's name anywhere.
COMMENTED = [
    (["*.metainfo.xml", "*.metainfo.xml.in"], XML, FSFAP),
    (["*.po", "*.pot"], HASH, CC),
    (["*.cpp", "*.h", "*.hpp", "*.c", "*.js"], SLASHES, GPL),
    (["CMakeLists.txt", "*.cmake", "*.sh", "*.py", ".ci/run", "debian/rules", ".gitignore", "*.desktop",
      "tools/dependencies*.txt", "tools/web/sources.txt"], HASH, GPL),
    (["*.html", "*.md"], XML, GPL),
    (["*.[1-8]"], ROFF, GPL),
    (["*.css"], CSS, GPL),
]


def matches(path, pattern):
    if "/" in pattern:
        return fnmatch.fnmatchcase(path, pattern)
    return fnmatch.fnmatchcase(path.rsplit("/", 1)[-1], pattern)


def commented_rule(path):
    for patterns, form, licence in COMMENTED:
        if any(matches(path, p) for p in patterns):
            return form, licence
    return None


def normalised(expression):
    """An SPDX expression with its operators in one case ("and" as Debian writes it)."""
    words = expression.replace("(", " ( ").replace(")", " ) ").split()
    return " ".join(w.upper() if w.lower() in ("and", "or", "with") else w for w in words)


def read_stanzas(copyright_file):
    """The Files stanzas of a machine-readable copyright file: [(patterns, licence)]."""
    stanzas = []
    text = copyright_file.read_text(encoding="utf-8")
    for block in re.split(r"\n\s*\n", text):
        fields = {}
        current = None
        for line in block.splitlines():
            if line[:1] in (" ", "\t"):
                if current:
                    fields[current] += "\n" + line.strip()
                continue
            name, _, value = line.partition(":")
            current = name.strip().lower()
            fields[current] = value.strip()
        if "files" in fields:
            licence = fields.get("license", "").split("\n", 1)[0].strip()
            stanzas.append((fields["files"].split(), licence))
    return stanzas


def covering_stanza(path, stanzas):
    """The last stanza naming the path (later stanzas win), or None."""
    found = None
    for patterns, licence in stanzas:
        # In a copyright file "*" also matches "/": fnmatch does the same.
        if any(fnmatch.fnmatchcase(path, p) for p in patterns):
            found = (patterns, licence)
    return found


def tree_files(root):
    out = subprocess.run(["git", "-C", str(root), "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                         check=True, capture_output=True).stdout
    files = sorted({p for p in out.decode("utf-8").split("\0") if p})
    return [p for p in files if (root / p).is_file() and not (root / p).is_symlink()]


def head_licence(file):
    """The licence of the file's SPDX line near its top, "" when it has none."""
    try:
        with file.open(encoding="utf-8") as stream:
            for _ in range(HEAD_LINES):
                line = stream.readline()
                if not line:
                    break
                if TAG in line:
                    value = line.split(TAG, 1)[1]
                    return value.replace("-->", "").replace("*/", "").strip() or "?"
    except UnicodeDecodeError:
        pass
    return ""


def insertion_index(lines, path):
    """Where the licence line goes: after a shebang, an XML declaration or a doctype."""
    index = 0
    if lines and (lines[0].startswith("#!") or lines[0].startswith("<?xml") or lines[0].lower().startswith("<!doctype")):
        index = 1
    return index


def add_line(file, path, form, licence):
    text = file.read_text(encoding="utf-8")
    lines = text.splitlines(keepends=True)
    line = f"{form[0]}{TAG} {licence}{form[1]}\n"
    index = insertion_index(lines, path)
    if index and not lines[index - 1].endswith("\n"):
        lines[index - 1] += "\n"
    lines.insert(index, line)
    file.write_text("".join(lines), encoding="utf-8")


def run(root, copyright_path, add):
    stanzas = read_stanzas(copyright_path)
    faults = []
    added = []
    for path in tree_files(root):
        if any(matches(path, p) for p in LICENCE_TEXTS):
            continue
        file = root / path
        stanza = covering_stanza(path, stanzas)
        rule = commented_rule(path)
        if rule is None:
            if stanza is None or stanza[0] == ["*"]:
                faults.append(f"{path}: cannot carry an SPDX line and no Files stanza of "
                              f"{copyright_path.name} names it")
            elif not stanza[1]:
                faults.append(f"{path}: its Files stanza names no licence")
            continue
        form, licence = rule
        found = head_licence(file)
        if not found and add:
            add_line(file, path, form, licence)
            added.append(path)
            found = licence
        if not found:
            faults.append(f"{path}: no SPDX line (it should be {licence})")
        elif normalised(found) != normalised(licence):
            faults.append(f"{path}: SPDX line says {found}, files of its kind are {licence}")
        elif stanza is not None and normalised(stanza[1]) != normalised(found):
            faults.append(f"{path}: SPDX line says {found}, {copyright_path.name} says {stanza[1]}")
    return added, faults


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--check", action="store_true", help="report files that are not accounted for")
    mode.add_argument("--add", action="store_true", help="write missing SPDX lines, then check")
    parser.add_argument("--root", default=Path(__file__).resolve().parent.parent, type=Path,
                        help="the tree (default: this script's)")
    parser.add_argument("--copyright", type=Path, help="the copyright file (default: ROOT/debian/copyright)")
    args = parser.parse_args(argv)
    root = args.root.resolve()
    copyright_path = args.copyright or root / "debian" / "copyright"
    added, faults = run(root, copyright_path, args.add)
    for path in added:
        print(f"added: {path}")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"spdx: {len(faults)} file(s) not accounted for", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
