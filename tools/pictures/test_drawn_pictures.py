# SPDX-License-Identifier: GPL-3.0-or-later
"""The drawn pictures (manifest kind "drawn"), built from made-up emoji files."""

import os
import re
import shutil
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import chapters  # noqa: E402
from svg_compose import check_svg_text  # noqa: E402
from test_pictures import make_library  # noqa: E402

EXTRA = {
    "fire": '<path fill="#ff6a00" d="M16 2c6 8 10 14 10 20a10 10 0 0 1-20 0c0-6 4-12 10-20z"/>',
    "woman-default": '<circle cx="16" cy="16" r="13" fill="#ffd2a0"/>',
    "basket": '<path fill="#c98a55" d="M3 12h26l-3 16H6z"/>',
    "baby-default": '<circle cx="16" cy="16" r="12" fill="#ffe0bd"/>',
    "sheaf-of-rice": '<path fill="#e0b030" d="M15 4h2v24h-2z"/>',
    "sparkles": '<path fill="#ffd43b" d="M16 2l3 11 11 3-11 3-3 11-3-11-11-3 11-3z"/>',
    "cloud": '<ellipse cx="16" cy="18" rx="14" ry="8" fill="#f3eefa"/>',
}


class Drawn(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        flat = os.path.join(self.root, "flat")
        os.makedirs(flat)
        for stem, body in EXTRA.items():
            with open(os.path.join(flat, stem + ".svg"), "w", encoding="utf-8") as out:
                out.write(f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">{body}</svg>')
        self.library = make_library(flat)  # adds the shared made-up emoji beside these
        os.makedirs(os.path.join(self.root, "tools", "content"))

    def build(self, lines):
        with open(os.path.join(self.root, "tools", "content", "Bible.pictures.tsv"), "w", encoding="utf-8") as out:
            out.write("chapter\tname\tkind\temoji\tdescription\n" + "\n".join(lines) + "\n")
        return chapters.build_mode(self.library, self.root, "Bible", lambda _: None)

    def read(self, name):
        path = os.path.join(self.root, "Resources", "Bible", "ChapterImages", "Chapter1", name + ".svg")
        with open(path, encoding="utf-8") as source:
            return source.read()

    def test_cards_and_scenes_are_drawable_and_bad_lines_are_named(self):
        failures = self.build([
            "1\tship\tdrawn\tark\tThe ark.",
            "1\tboat\tdrawn\tsailing ship\tAn old ship.",
            "1\tcoat\tdrawn\tcoat of colours\tA striped coat.",
            "1\tmoses\tdrawn\tbasket on river: baby | basket | woman\tA baby in a basket.",
            "1\tzacchaeus\tdrawn\tup in tree: man | deciduous tree | dog\tA man in a tree.",
            "1\tsea\tdrawn\tpath through sea: man | woman\tWalls of water.",
            "1\tdavid\tdrawn\tfive stones: man | ewe | dog\tFive stones by a stream.",
            "1\tup\tdrawn\trising on cloud: man | woman | man\tGoing up on a cloud.",
            "1\tcastle\tdrawn\tcastle in the air\tNo such recipe.",
            "1\tmissing\tdrawn\tup in tree: qwertyuiop | deciduous tree\tNo such emoji.",
            "1\tshort\tdrawn\tbasket on river: baby\tToo few emoji.",
        ])
        self.assertEqual(len(failures), 3, failures)
        for name, expected in (("castle", "castle in the air"), ("missing", "qwertyuiop"), ("short", "needs 2")):
            with self.subTest(name):
                self.assertTrue(any(f"Chapter1/{name}" in f and expected in f for f in failures), failures)
        for name, box in (("ship", "0 0 100 100"), ("boat", "0 0 100 100"), ("coat", "0 0 100 100"),
                          ("moses", "0 0 320 240"), ("zacchaeus", "0 0 320 240"), ("sea", "0 0 320 240"),
                          ("david", "0 0 320 240"), ("up", "0 0 320 240")):
            with self.subTest(name):
                text = self.read(name)
                self.assertEqual(check_svg_text(text), [])
                self.assertIn(f'viewBox="{box}"', text)
        # The coat shows many colours, not one.
        coat_colours = set(re.findall(r'fill="(#[0-9a-f]{6})"', self.read("coat")))
        self.assertGreaterEqual(len(coat_colours & {"#e8503a", "#ffd43b", "#3ec46d", "#3a8fe8", "#8a5cf0"}), 5)

    def test_each_person_gets_a_small_flame_above_the_head(self):
        self.assertEqual(self.build(["1\tpentecost\tdrawn\tflames over heads: man | woman | man\tFlames."]), [])
        root = ET.fromstring(self.read("pentecost"))
        groups = [g for g in root.iter("{http://www.w3.org/2000/svg}g") if g.get("transform")]

        def placed(colour):
            found = []
            for g in groups:
                if any(e.get("fill") == colour for e in g.iter()):
                    x, y, scale = map(float, re.match(r"translate\(([-\d.]+) ([-\d.]+)\) scale\(([-\d.]+)",
                                                       g.get("transform")).groups())
                    found.append((x, y, scale))
            return sorted(found)

        heads = placed("#ffc83d") + placed("#ffd2a0")
        flames = placed("#ff6a00")
        self.assertEqual(len(heads), 3)
        self.assertEqual(len(flames), 3, "one flame per person, no fire on the floor")
        for (hx, hy, hs), (fx, fy, fs) in zip(sorted(heads), flames):
            self.assertAlmostEqual(fx, hx, delta=1.0)  # over the same person
            self.assertLess(fy, hy - 13 * hs)  # above the top of the head, not on it
            self.assertLess(fs, hs)  # smaller than the head


if __name__ == "__main__":
    unittest.main()
