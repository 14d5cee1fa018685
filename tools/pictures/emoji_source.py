# SPDX-License-Identifier: GPL-3.0-or-later
"""Fetching the Fluent Emoji flat SVGs and finding an emoji by its name.

The npm package `fluentui-emoji` bundles the flat artwork as one SVG per emoji
(`icons/flat/<kebab-case-name>.svg`, people in six skin-tone variants
`<name>-default|light|medium-light|medium|medium-dark|dark.svg`). It is
installed into a temporary folder each time the pictures are built, so no
package files ever live in the repository.
"""

import copy
import difflib
import json
import os
import re
import shutil
import subprocess
import tempfile
import unicodedata
import xml.etree.ElementTree as ET

from svg_compose import element_bounds, view_box

PACKAGE = "fluentui-emoji"
PACKAGE_VERSION = "1.3.0"

SKIN_TONES = ["default", "light", "medium-light", "medium", "medium-dark", "dark"]

# CLDR skin-tone words as they appear in short names ("waving hand: medium skin tone").
_TONE_WORDS = {
    "light-skin-tone": "light",
    "medium-light-skin-tone": "medium-light",
    "medium-skin-tone": "medium",
    "medium-dark-skin-tone": "medium-dark",
    "dark-skin-tone": "dark",
}

# Names that people commonly write for an emoji whose asset carries another
# name, or for which the set has no emoji and a near one reads well.
ALIASES = {
    "sheep": "ewe",
    "lamb": "ewe",
    "chick": "baby-chick",
    "bird": "bird",
    "kitten": "cat",
    "puppy": "dog",
    "bunny": "rabbit",
    "hare": "rabbit",
    "donkey": "donkey",
    "ark": "ship",
    "boat": "sailboat",
    "star-of-bethlehem": "glowing-star",
    "angel": "baby-angel",
    "king": "person-with-crown",
    "queen": "princess",
    "baby-jesus": "baby",
    "shepherd": "man-farmer",
    "fisherman": "man-rowing-boat",
    "fishing-boat": "sailboat",
    "bread-loaf": "bread",
    "loaf": "bread",
    "manger": "hut",
    "stable": "hut",
    "temple": "classical-building",
    "tower": "tokyo-tower",
    "big-fish": "whale",
    "stone": "rock",
    "sling": "rock",
    "wall": "brick",
    "city": "cityscape",
    "jar": "amphora",
    "oil-lamp": "diya-lamp",
    "lamp": "diya-lamp",
    "well": "water-wave",
    "tent": "tent",
    "desert": "desert",
    "garden": "deciduous-tree",
    "cross": "latin-cross",
    "heart": "red-heart",
    "light": "sparkles",
    "globe": "globe-showing-europe-africa",
    "earth": "globe-showing-europe-africa",
    "apple": "red-apple",
    "ball": "soccer-ball",
    "car": "automobile",
    "football": "soccer-ball",
    "sun-face": "sun-with-face",
    "moon": "crescent-moon",
    "smiling-face": "smiling-face-with-smiling-eyes",
    "happy-face": "grinning-face-with-smiling-eyes",
    "dog-face": "dog-face",
    "tree": "deciduous-tree",
    "trees": "deciduous-tree",
    "bush": "potted-plant",
    "burning-bush": "fire",
    "flames": "fire",
    "flower": "tulip",
    "flowers": "bouquet",
    "water": "droplet",
    "sea": "water-wave",
    "wave": "water-wave",
    "waves": "water-wave",
    "rain": "cloud-with-rain",
    "storm": "cloud-with-lightning-and-rain",
    "lightning": "high-voltage",
    "snow": "snowflake",
    "grass": "herb",
    "plant": "potted-plant",
    "seed": "seedling",
    "wheat": "sheaf-of-rice",
    "grain": "sheaf-of-rice",
    "scroll": "scroll",
    "bible": "open-book",
    "book": "open-book",
    "tablets": "scroll",
    "stone-tablets": "scroll",
    "crown-of-thorns": "crown",
    "coin": "coin",
    "coins": "coin",
    "money": "coin",
    "gift": "wrapped-gift",
    "present": "wrapped-gift",
    "house": "house",
    "home": "house",
    "family": "people-hugging",
    "people": "people-hugging",
    "friends": "people-hugging",
    "girl-face": "girl",
    "boy-face": "boy",
    "mother": "woman",
    "father": "man",
    "mom": "woman",
    "dad": "man",
    "grandmother": "old-woman",
    "grandfather": "old-man",
    "sword": "dagger",
    "pot": "amphora",
    "basket": "basket",
    "net": "fishing-pole",
    "fishing-net": "fishing-pole",
    "bread-and-fish": "bread",
    "loaves": "bread",
    "sandals": "womans-sandal",
    "lantern": "diya-lamp",
    "candle": "candle",
    "bee": "honeybee",
    "ladybird": "lady-beetle",
    "ladybug": "lady-beetle",
    "bunny-face": "rabbit-face",
    "puppy-face": "dog-face",
    "kitten-face": "cat-face",
    "sun-and-moon": "sun",
    "night": "night-with-stars",
    "stars": "sparkles",
    "planet": "ringed-planet",
    "world": "globe-showing-europe-africa",
    "map": "world-map",
}


# Words that say nothing about which emoji is meant.
_STOP_WORDS = {"of", "the", "a", "an", "and", "with", "in", "on", "at", "big", "small", "little", "face",
               "person", "symbol", "sign", "button"}


def normalise(name):
    """Turns a short name into the package's kebab-case file stem."""
    text = unicodedata.normalize("NFKD", name.strip())
    text = "".join(c for c in text if not unicodedata.combining(c))
    text = text.lower().replace("&", " and ")
    text = re.sub(r"[\u2019'\".!\u201c\u201d()]", "", text)
    text = re.sub(r"[^a-z0-9#*]+", "-", text)
    text = text.replace("#", "hashtag").replace("*", "asterisk")
    return text.strip("-")


def fetch_package(version=PACKAGE_VERSION):
    """Installs the package into a new temporary folder; returns (flat dir, temp dir).

    The caller removes the temp dir when done.
    """
    npm = shutil.which("npm")
    if npm is None:
        raise SystemExit("npm is needed to fetch the emoji art (apt-get install -y npm)")
    temp = tempfile.mkdtemp(prefix="story-stars-emoji-")
    subprocess.run(
        [npm, "install", "--prefix", temp, "--no-save", "--no-package-lock", "--no-audit", "--no-fund",
         "--loglevel=error", f"{PACKAGE}@{version}"],
        check=True, stdout=subprocess.DEVNULL,
    )
    return check_package(os.path.join(temp, "node_modules", PACKAGE), version), temp


def check_package(root, version=PACKAGE_VERSION):
    """The flat-art folder of an installed package, after making sure it is the version we draw from."""
    with open(os.path.join(root, "package.json"), encoding="utf-8") as source:
        found = json.load(source).get("version")
    if found != version:
        raise SystemExit(f"{PACKAGE} {found} found where {version} is needed")
    flat = os.path.join(root, "icons", "flat")
    if not os.path.isdir(flat):
        raise SystemExit(f"{PACKAGE} has no icons/flat folder")
    return flat


class Resolution:
    """Where a name led: the asset stem, and why when it is not the name itself."""

    def __init__(self, name, stem, note=None, flag=None):
        self.name = name
        self.stem = stem
        self.note = note
        self.flag = flag  # a country name when the name asks for a flag

    @property
    def substituted(self):
        return self.note is not None


def _fawn(root):
    """A fawn from the deer: the antlers taken off, white spots on its back."""
    for parent in list(root.iter()):
        for child in list(parent):
            box = element_bounds(child) if child.tag == "path" else None
            if box and box[3] <= 8.5:  # the antlers are all that the deer draws above its head
                parent.remove(child)
    for x, y, r in ((14.6, 13.6, 0.75), (17.4, 13.1, 0.8), (20.2, 13.4, 0.75), (16.0, 15.7, 0.65),
                    (18.9, 15.6, 0.7), (21.7, 15.4, 0.6)):
        ET.SubElement(root, "circle", {"cx": str(x), "cy": str(y), "r": str(r), "fill": "#fff8ec"})
    return root


# Art the set lacks, made from an asset it has: name -> (asset, change of a copy of its root).
DERIVED = {"fawn": ("deer", _fawn)}


class EmojiLibrary:
    def __init__(self, flat_dir, default_tone="default"):
        self.flat_dir = flat_dir
        self.default_tone = default_tone
        self.stems = set()
        for entry in os.listdir(flat_dir):
            if entry.endswith(".svg"):
                self.stems.add(entry[:-4])
        # Base names of the skin-tone families ("man-farmer" for "man-farmer-medium").
        self.toned = set()
        for stem in self.stems:
            if stem.endswith("-default"):
                self.toned.add(stem[: -len("-default")])
        self.plain_names = sorted((self.stems - {s for s in self.stems if self._tone_of(s)}) | self.toned)
        self._cache = {}
        self._bounds = {}
        for stem, (base, change) in DERIVED.items():
            if base in self.stems and stem not in self.stems:
                self._cache[stem] = change(copy.deepcopy(self.load(base)))
                self.stems.add(stem)
                self.plain_names = sorted(set(self.plain_names) | {stem})

    def _tone_of(self, stem):
        for tone in sorted(SKIN_TONES, key=len, reverse=True):
            base = stem[: -len(tone) - 1]
            if stem.endswith("-" + tone) and base in self.toned:
                return tone
        return None

    def _with_tone(self, base, tone):
        tone = tone or self.default_tone
        for candidate in (f"{base}-{tone}", f"{base}-default"):
            if candidate in self.stems:
                return candidate
        return None

    def _direct(self, key, tone=None):
        if key in self.stems and (tone is None or key not in self.toned):
            return key
        if key in self.toned:
            return self._with_tone(key, tone)
        return None

    def resolve(self, name, tone=None):
        """Finds the asset of a short name, or the nearest one with a note saying so."""
        raw = name.strip()
        key = normalise(raw)
        # "flag: Japan", "Japan flag", "flag of Japan": the set has no country flags.
        match = re.match(r"^flag(?:-of)?-(.+)$", key) or re.match(r"^(.+)-flag$", key)
        if match and self._direct(key) is None:
            return Resolution(raw, None, flag=match.group(1))
        for word, word_tone in _TONE_WORDS.items():
            if key.endswith("-" + word):
                key = key[: -len(word) - 1]
                tone = word_tone
        found = self._direct(key, tone)
        if found:
            return Resolution(raw, found)
        # "woman: farmer" style names have been flattened to "woman-farmer" already;
        # try a few ordinary spellings of the same thing.
        variants = [key.replace("-face", ""), key + "-face", re.sub(r"s$", "", key), key.replace("-", "")]
        for variant in variants:
            found = self._direct(variant, tone)
            if found:
                return Resolution(raw, found)
        if key in ALIASES:
            found = self._direct(ALIASES[key], tone)
            if found:
                return Resolution(raw, found, note=f"no emoji '{raw}'; used '{ALIASES[key]}'")
        # A single emoji character: Unicode gives its name.
        chars = [c for c in raw if unicodedata.category(c) not in ("Mn", "Cf") and c not in "\ufe0f\u200d"]
        if len(chars) == 1 and ord(chars[0]) > 0x2000:
            try:
                return self.resolve(unicodedata.name(chars[0]), tone)
            except ValueError:
                pass
        found = self._by_words(key, tone)
        if found:
            return Resolution(raw, found[0], note=f"no emoji '{raw}'; used '{found[1]}'")
        close = difflib.get_close_matches(key, self.plain_names, n=1, cutoff=0.75)
        if close:
            found = self._direct(close[0], tone)
            return Resolution(raw, found, note=f"no emoji '{raw}'; used the closest name '{close[0]}'")
        return Resolution(raw, None, note=f"no emoji '{raw}' and nothing near it")

    def _by_words(self, key, tone):
        """The asset whose name shares the most telling words with the request.

        Whole words only (a "tree" is never a "t-rex"); the last word of a
        request is its head noun ("burning bush" is a bush before it burns),
        so it counts most; shorter names win ties since they are the plain thing.
        """
        words = [w for w in key.split("-") if len(w) > 1 and w not in _STOP_WORDS]
        if not words:
            return None
        singular = lambda w: w[:-1] if len(w) > 3 and w.endswith("s") and not w.endswith("ss") else w
        wanted = {singular(w) for w in words}
        head = singular(words[-1])
        best = None
        for name in self.plain_names:
            have = {singular(w) for w in name.split("-")}
            shared = wanted & have
            if not shared:
                continue
            score = (len(shared) + (1.5 if head in have else 0), -len(have), name)
            if best is None or score[:2] > best[0][:2] or (score[:2] == best[0][:2] and name < best[1]):
                best = (score, name)
        if best is None:
            return None
        return self._direct(best[1], tone), best[1]

    def bounds(self, stem):
        """(x0, y0, x1, y1) of what an asset draws, in its own units."""
        if stem not in self._bounds:
            root = self.load(stem)
            box = element_bounds(root)
            if box is None:
                view = view_box(root)
                box = (view[0], view[1], view[0] + view[2], view[1] + view[3])
            self._bounds[stem] = box
        return self._bounds[stem]

    def path(self, stem):
        return os.path.join(self.flat_dir, stem + ".svg")

    def load(self, stem):
        """The parsed root element of an asset (namespaces stripped)."""
        if stem not in self._cache:
            tree = ET.parse(self.path(stem))
            root = tree.getroot()
            for element in root.iter():
                if "}" in element.tag:
                    element.tag = element.tag.split("}", 1)[1]
                for attr in list(element.attrib):
                    if "}" in attr:
                        local = attr.split("}", 1)[1]
                        element.attrib[("xlink:" if "xlink" in attr else "") + local] = element.attrib.pop(attr)
            self._cache[stem] = root
        return self._cache[stem]
