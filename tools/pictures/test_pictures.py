# SPDX-License-Identifier: GPL-3.0-or-later
"""Tests of the picture builder that need no emoji package: a few made-up emoji files stand in.

    python3 -m unittest discover -s tools/pictures -p 'test_*.py'
"""

import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import chapters  # noqa: E402
from emoji_source import EmojiLibrary  # noqa: E402
from svg_compose import check_svg_text, element_bounds, parse_path, path_points, round_path  # noqa: E402
import xml.etree.ElementTree as ET  # noqa: E402

FAKE_EMOJI = {
    "dog": '<path fill="#c8804a" d="M4 10h24v16H4z"/>',
    "ewe": '<circle cx="16" cy="18" r="10" fill="#eeeeee"/>',
    "sun": '<circle cx="16" cy="16" r="12" fill="#ffc000"/>',
    "ship": '<path fill="#c00" d="M2 20h28l-4 8H6z"/><rect x="10" y="8" width="12" height="12" fill="#ddd"/>',
    "red-apple": '<defs><linearGradient id="a" x1="0" y1="0" x2="0" y2="32" gradientUnits="userSpaceOnUse">'
                 '<stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="#900"/></linearGradient>'
                 '<clipPath id="c"><path d="M0 0h32v32H0z"/></clipPath></defs>'
                 '<g clip-path="url(#c)"><circle cx="16" cy="17" r="11" fill="url(#a)"/></g>',
    "man-default": '<circle cx="16" cy="16" r="13" fill="#ffc83d"/>',
    "man-medium": '<circle cx="16" cy="16" r="13" fill="#c68642"/>',
    "deer": '<path fill="#7d4533" d="M8 2h2v5H8z"/><path fill="#f3ad61" d="M4 10h24v16H4z"/>',
    "deciduous-tree": '<path fill="#3a3" d="M16 2a10 10 0 1 1 0 20a10 10 0 1 1 0-20z"/><rect x="14" y="20" width="4" height="10" fill="#640"/>',
}


def make_library(folder):
    for stem, body in FAKE_EMOJI.items():
        with open(os.path.join(folder, stem + ".svg"), "w", encoding="utf-8") as out:
            out.write(f'<svg xmlns="http://www.w3.org/2000/svg" fill="none" viewBox="0 0 32 32">{body}</svg>')
    return EmojiLibrary(folder)


class PathData(unittest.TestCase):
    def test_arc_flags_without_separators(self):
        pieces = parse_path("M1 1a1 1 0 01.5.5")
        self.assertEqual(pieces[1], ("a", [1.0, 1.0, 0.0, 0.0, 1.0, 0.5, 0.5]))

    def test_rounding_keeps_relative_paths_on_course(self):
        # Thirty steps of a third each end at (10, 10); rounding each step alone would end at 9.9.
        d = "M0 0" + "l.3333.3333" * 30
        end = path_points(round_path(d))[-1]
        self.assertAlmostEqual(end[0], 10, delta=0.011)
        self.assertAlmostEqual(end[1], 10, delta=0.011)

    def test_rounding_output_is_valid_path_data(self):
        for d in ("M4 25.942C4 28.174 5.763 30 7.918 30h16.164V6.43c0-1.3-1.59-1.9-2.485-1z",
                  "M2.724 20.053a.5.5 0 1 0-.448.894l4 2zM1 1q2 3 4 5t6 7s1 2 3 4H0V1Z"):
            rounded = round_path(d)
            self.assertEqual(len(parse_path(rounded)), len(parse_path(d)))
            for a, b in zip(path_points(rounded), path_points(d)):
                self.assertAlmostEqual(a[0], b[0], delta=0.02)
                self.assertAlmostEqual(a[1], b[1], delta=0.02)

    def test_bounds_follow_curves_not_control_points(self):
        # A half circle bulging up to y = 0 from (0, 10) to (20, 10), with a transform moving it right.
        node = ET.fromstring('<g transform="translate(5 0)"><path d="M0 10A10 10 0 0 1 20 10z" fill="#000"/></g>')
        x0, y0, x1, y1 = element_bounds(node)
        self.assertAlmostEqual(x0, 5, delta=0.01)
        self.assertAlmostEqual(x1, 25, delta=0.01)
        self.assertAlmostEqual(y0, 0, delta=0.05)
        self.assertAlmostEqual(y1, 10, delta=0.01)


class Checker(unittest.TestCase):
    GOOD = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><defs><linearGradient id="g" x1="0%" '
            'y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#fff"/></linearGradient></defs>'
            '<rect width="10" height="10" fill="url(#g)"/></svg>')

    def test_clean_picture_passes(self):
        self.assertEqual(check_svg_text(self.GOOD), [])

    def test_what_the_game_cannot_draw_is_named(self):
        cases = {
            "<text": '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"><text>A</text></svg>',
            "<use": '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                    'viewBox="0 0 1 1"><use xlink:href="#a"/></svg>',
            "<filter": '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"><filter id="f"/></svg>',
            "<image": '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"><image/></svg>',
            "<style": '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"><style>a{}</style></svg>',
            "missing #x": '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"><rect fill="url(#x)"/></svg>',
            "without %": self.GOOD.replace('y2="100%"', 'y2="1"'),
            "viewBox": '<svg xmlns="http://www.w3.org/2000/svg"><rect/></svg>',
        }
        for expected, text in cases.items():
            with self.subTest(expected):
                problems = check_svg_text(text)
                self.assertTrue(any(expected in p for p in problems), problems)


class Manifests(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        flat = os.path.join(self.root, "flat")
        os.makedirs(flat)
        self.library = make_library(flat)
        os.makedirs(os.path.join(self.root, "tools", "content"))

    def write_manifest(self, lines):
        path = os.path.join(self.root, "tools", "content", "Animals.pictures.tsv")
        with open(path, "w", encoding="utf-8") as out:
            out.write("chapter\tname\tkind\temoji\tdescription\n" + "\n".join(lines) + "\n")
        return path

    def picture(self, chapter, name):
        return os.path.join(self.root, "Resources", "Animals", "ChapterImages", f"Chapter{chapter}", name + ".svg")

    def test_bad_lines_are_named(self):
        path = self.write_manifest([
            "1\tDog\tsingle\tdog\tBad name.",
            "x\tdog\tsingle\tdog\tBad chapter.",
            "1\tdog\tpicture\tdog\tBad kind.",
            "1\tdog\tsingle\tdog\tFine.",
            "1\tdog\tsingle\tewe\tSame name, other emoji.",
            "1\tdog\tsingle\tdog\tSame line again is fine.",
            "2\tark\tscene\tbg=sea; ship | dog | ewe\tA scene.",
        ])
        entries, problems = chapters.read_manifest(path)
        self.assertEqual([(e.chapter, e.name) for e in entries], [(1, "dog"), (2, "ark")])
        self.assertEqual(entries[1].background, "sea")
        self.assertEqual(entries[1].emoji, ["ship", "dog", "ewe"])
        self.assertEqual(len(problems), 4, problems)
        for line in ("2:", "3:", "4:", "6:"):
            self.assertTrue(any(f"Animals.pictures.tsv:{line}" in p for p in problems), (line, problems))

    def test_every_line_gives_a_file_or_a_named_failure(self):
        self.write_manifest([
            "1\tdog\tsingle\tdog\tA dog.",
            "1\tsheep\tsingle\tsheep\tA sheep: the art calls it ewe.",
            "1\tapple\tsingle\tred apple\tAn apple with a clip path in the art.",
            "2\tark\tscene\tbg=sea; ship | dog | ewe | sun\tAnimals on a ship.",
            "2\tfarmer\tscene\tbg=grass; man: medium skin tone | ewe | deciduous tree\tA man with a sheep.",
            "2\tdragon\tsingle\tqwertyuiop\tNothing like it exists.",
            "2\tjapan\tsingle\tflag: Japan\tThe art has no country flags: it is drawn.",
        ])
        log = []
        failures = chapters.build_mode(self.library, self.root, "Animals", log.append)
        self.assertEqual(len(failures), 1, failures)
        self.assertIn("Chapter2/dragon", failures[0])
        self.assertIn("qwertyuiop", failures[0])
        for chapter, name in ((1, "dog"), (1, "sheep"), (1, "apple"), (2, "ark"), (2, "farmer"), (2, "japan")):
            with self.subTest(name):
                with open(self.picture(chapter, name), encoding="utf-8") as source:
                    text = source.read()
                self.assertEqual(check_svg_text(text), [])
        self.assertTrue(any("'sheep'" in line and "ewe" in line for line in log), log)
        with open(self.picture(2, "farmer"), encoding="utf-8") as source:
            self.assertIn("#c68642", source.read())  # the medium skin tone was asked for
        with open(self.picture(2, "japan"), encoding="utf-8") as source:
            self.assertIn("#bc002d", source.read())  # the red sun of the flag
        with open(self.picture(2, "ark"), encoding="utf-8") as source:
            self.assertIn('viewBox="0 0 320 240"', source.read())

    def test_pictures_no_longer_listed_go_and_names_missing_from_the_manifest_fail(self):
        self.write_manifest(["1\tdog\tsingle\tdog\tA dog.", "1\tewe\tsingle\tewe\tA ewe."])
        self.assertEqual(chapters.build_mode(self.library, self.root, "Animals", lambda _: None), [])
        self.write_manifest(["1\tdog\tsingle\tdog\tA dog."])
        chapters_dir = os.path.join(self.root, "Resources", "Animals", "Chapters")
        os.makedirs(chapters_dir)
        with open(os.path.join(chapters_dir, "English.json"), "w", encoding="utf-8") as out:
            json.dump({"chapter1": [{"type": 0, "image": "dog", "story": "A dog.", "image1": "dog",
                                     "image2": "cat", "image3": "ewe"}]}, out)
        failures = chapters.build_mode(self.library, self.root, "Animals", lambda _: None)
        self.assertTrue(os.path.exists(self.picture(1, "dog")))
        self.assertFalse(os.path.exists(self.picture(1, "ewe")))
        self.assertEqual(sorted(f.split(":")[0] for f in failures), ["Animals/Chapter1/cat", "Animals/Chapter1/ewe"])

    def test_placements_by_hand_are_read_and_bad_ones_named(self):
        path = self.write_manifest([
            "1\towl\tscene\tbg=night; deciduous tree | dog @0.5,0.42,40 flip front | sun\tPlaced.",
            "1\ta\tscene\tbg=night; dog @1.5,0.42,40\tOutside the picture.",
            "1\tb\tscene\tbg=night; dog @0.5,0.42\tNo size.",
            "1\tc\tscene\tbg=night; dog @0.5,0.42,40 spin\tNo such flag.",
        ])
        entries, problems = chapters.read_manifest(path)
        self.assertEqual([e.name for e in entries], ["owl"])
        self.assertEqual(entries[0].emoji, ["deciduous tree", "dog", "sun"])
        self.assertEqual(entries[0].placements, [None, chapters.Placement(0.5, 0.42, 40, {"flip", "front"}), None])
        self.assertEqual(len(problems), 3, problems)
        for line in ("3:", "4:", "5:"):
            self.assertTrue(any(f"Animals.pictures.tsv:{line}" in p for p in problems), (line, problems))

    def test_a_placed_item_goes_exactly_where_the_manifest_says(self):
        items = [chapters.Item(self.library, stem="dog"), chapters.Item(self.library, stem="ewe")]
        items[1].place = chapters.Placement(0.25, 0.5, 40, {"front", "flip"})
        ground = 240 * 0.72 + 14
        placed = chapters.layout(items, "meadow", None, ground)
        ewe = next(p for p in placed if p.item.stem == "ewe")
        self.assertEqual((ewe.cx, ewe.bottom, ewe.size, ewe.flip), (80, 120, 40, True))
        self.assertFalse(ewe.shadow, "high above the grass it casts no shadow there")
        self.assertIs(placed[-1], ewe, "front draws it last")
        dog = next(p for p in placed if p.item.stem == "dog")
        self.assertNotEqual((dog.cx, dog.bottom), (80, 120))

    def test_the_fawn_is_the_deer_without_antlers_and_with_spots(self):
        fawn = ET.tostring(self.library.load("fawn"), encoding="unicode")
        deer = ET.tostring(self.library.load("deer"), encoding="unicode")
        self.assertNotIn("#7d4533", fawn)
        self.assertIn("#f3ad61", fawn)
        self.assertGreaterEqual(fawn.count("#fff8ec"), 3)
        self.assertIn("#7d4533", deer, "the deer itself keeps its antlers")
        self.assertEqual(self.library.resolve("fawn").stem, "fawn")


if __name__ == "__main__":
    unittest.main()
