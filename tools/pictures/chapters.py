# SPDX-License-Identifier: GPL-3.0-or-later
"""Chapter pictures from the content manifests.

A manifest, tools/content/<Mode>.pictures.tsv, has one line per picture:
    chapter<TAB>name<TAB>kind<TAB>emoji<TAB>description
kind "single" is one emoji on a soft pastel card; kind "scene" is a landscape
picture: "bg=<word>; main | second | ..." puts the emoji on a drawn background,
the first one large in front. Every line gives a file or a named failure.

Where the automatic layout would contradict the words (a bird that should fly,
an owl that sits in its tree), a scene item may be placed by hand:
"owl @0.55,0.42,40" puts the owl's middle at 55 % of the width, its feet at 42 %
of the height, 40 units across; "flip" turns it round, "front" draws it over
everything else, "shade" lays a tree's shadow under it.
"""

import colorsys
import glob
import hashlib
import json
import os
import re

import backgrounds
import flags
from svg_compose import Picture

SCENE_W, SCENE_H = 320.0, 240.0
HEADER = ["chapter", "name", "kind", "emoji", "description"]
NAME = re.compile(r"^[a-z0-9]+(?:_[a-z0-9]+)*$")

# Pastel cards for single pictures: (hue in degrees, centre colour, edge colour).
PASTELS = [
    (335, "#ffeef5", "#ffc4dc"),  # pink
    (25, "#fff2e6", "#ffd0a8"),   # peach
    (50, "#fffbe3", "#ffe98f"),   # lemon
    (125, "#effcf0", "#bdeec4"),  # mint
    (175, "#eafcfb", "#b3ece8"),  # aqua
    (208, "#eef6ff", "#bcdcff"),  # sky
    (255, "#f3efff", "#d5c8ff"),  # lavender
    (292, "#fcefff", "#efc6f7"),  # lilac
]

SHIRTS = ["#3f8cff", "#ff6b6b", "#2fb86e", "#ffb02e", "#9b6bff", "#ff7fb0", "#20b2aa", "#f06d2c"]


# -- what kind of thing an emoji is ----------------------------------------------------------
SKY = {"sun", "sun-with-face", "sun-behind-cloud", "sun-behind-small-cloud", "sun-behind-large-cloud",
       "sun-behind-rain-cloud", "cloud", "cloud-with-rain", "cloud-with-lightning", "cloud-with-snow",
       "cloud-with-lightning-and-rain", "rainbow", "crescent-moon", "full-moon", "new-moon", "first-quarter-moon",
       "last-quarter-moon", "full-moon-face", "new-moon-face", "first-quarter-moon-face", "last-quarter-moon-face",
       "waxing-crescent-moon", "waning-crescent-moon", "waxing-gibbous-moon", "waning-gibbous-moon",
       "star", "glowing-star", "sparkles", "shooting-star", "comet", "dizzy", "dove", "bird", "eagle", "bat",
       "butterfly", "airplane", "small-airplane", "helicopter", "rocket", "kite", "balloon", "high-voltage",
       "ringed-planet", "flying-saucer", "parachute", "tornado", "snowflake", "droplet", "umbrella-with-rain-drops",
       "baby-angel", "wind-face", "fog", "cloud-with-tornado", "umbrella", "black-bird", "swan", "flamingo", "duck", "parrot",
       "honeybee", "bee", "fly", "mosquito", "ladybug", "lady-beetle"}
# Birds and insects fly only when they are not the main picture of a ground scene.
FLYERS = {"dove", "bird", "eagle", "bat", "butterfly", "black-bird", "honeybee", "bee", "fly", "mosquito",
          "parrot", "swan", "flamingo", "duck", "ladybug", "lady-beetle", "baby-angel"}
BOATS = {"ship", "sailboat", "canoe", "ferry", "passenger-ship", "motor-boat", "speedboat", "person-rowing-boat",
         "man-rowing-boat", "woman-rowing-boat"}
SWIMMERS = {"fish", "tropical-fish", "blowfish", "whale", "spouting-whale", "dolphin", "shark", "octopus", "squid",
            "seal", "water-wave", "person-swimming", "man-swimming", "woman-swimming", "crab", "lobster", "shrimp",
            "jellyfish", "coral", "oyster", "spiral-shell", "merperson", "merman", "mermaid", "person-surfing",
            "man-surfing", "woman-surfing", "fishing-pole"}
BACKDROPS = {"house", "houses", "house-with-garden", "derelict-house", "hut", "castle", "japanese-castle", "church",
             "mosque", "synagogue", "classical-building", "stadium", "office-building", "school", "hospital", "tent",
             "circus-tent", "camping", "mountain", "snow-capped-mountain", "volcano", "mount-fuji", "deciduous-tree",
             "evergreen-tree", "palm-tree", "christmas-tree", "cactus", "statue-of-liberty", "tokyo-tower", "moai",
             "cityscape", "cityscape-at-dusk", "fountain", "ferris-wheel", "roller-coaster", "kaaba", "shinto-shrine",
             "hindu-temple", "bank", "hotel", "factory", "post-office", "japanese-post-office", "department-store",
             "convenience-store", "wedding", "love-hotel", "national-park", "desert-island", "building-construction",
             "hut", "rock", "wood", "bricks", "brick", "bridge-at-night", "place-of-worship", "windmill",
             "desert", "beach-with-umbrella", "sunrise-over-mountains", "night-with-stars", "world-map",
             "railway-car", "locomotive", "bus", "tractor", "barn", "sheaf-of-rice", "potted-plant", "herb"}
ANIMALS = {"dog", "dog-face", "cat", "cat-face", "ewe", "ram", "goat", "cow", "ox", "water-buffalo", "pig", "boar",
           "horse", "unicorn", "zebra", "donkey", "camel", "two-hump-camel", "llama", "giraffe", "elephant",
           "mammoth", "rhinoceros", "hippopotamus", "mouse", "rat", "hamster", "rabbit", "chipmunk", "beaver",
           "hedgehog", "bat", "bear", "polar-bear", "koala", "panda", "sloth", "otter", "skunk", "kangaroo",
           "badger", "turkey", "chicken", "rooster", "hatching-chick", "baby-chick", "front-facing-baby-chick",
           "bird", "penguin", "dove", "eagle", "duck", "swan", "owl", "dodo", "flamingo", "peacock", "parrot",
           "frog", "crocodile", "turtle", "lizard", "snake", "dragon", "sauropod", "t-rex", "whale", "dolphin",
           "seal", "fish", "tropical-fish", "blowfish", "shark", "octopus", "snail", "butterfly", "bug", "ant",
           "honeybee", "beetle", "lady-beetle", "cricket", "cockroach", "spider", "scorpion", "mosquito", "fly",
           "worm", "microbe", "lion", "tiger", "leopard", "fox", "wolf", "raccoon", "monkey", "gorilla",
           "orangutan", "deer", "fawn", "bison", "cow-face", "pig-face", "horse-face", "monkey-face", "tiger-face",
           "rabbit-face", "mouse-face", "wolf", "gorilla", "poodle", "guide-dog", "service-dog", "black-cat",
           "crab", "lobster", "shrimp", "squid", "spouting-whale", "ladybug", "mammoth", "moose", "goose",
           "donkey", "jellyfish", "feather", "paw-prints"}
HEAD_ONLY = re.compile(r"^(person|man|woman|boy|girl|child|baby|old-man|old-woman|older-person)"
                       r"(-(bald|beard|blonde-hair|curly-hair|red-hair|white-hair|wearing-turban|with-skullcap))?$")
TONES = ("-default", "-light", "-medium-light", "-medium", "-medium-dark", "-dark")


def base_stem(stem):
    for tone in sorted(TONES, key=len, reverse=True):
        if stem.endswith(tone):
            return stem[: -len(tone)]
    return stem


def kind_of(item):
    if item.flag:
        return "flag"
    stem = base_stem(item.stem)
    if stem in BOATS:
        return "boat"
    if stem in SWIMMERS:
        return "swim"
    if stem in SKY:
        return "sky"
    if stem in BACKDROPS:
        return "backdrop"
    if stem in item.library.toned or HEAD_ONLY.match(stem) or stem.startswith(("man-", "woman-", "person-", "people-")):
        return "person"
    if stem in ANIMALS:
        return "animal"
    return "thing"


class Item:
    """One thing to draw: an emoji asset, or a flag drawn from shapes."""

    def __init__(self, library, stem=None, flag=None):
        self.library = library
        self.stem = stem
        self.flag = flag
        self.place = None  # a Placement given in the manifest, or None for the automatic layout

    @property
    def label(self):
        return f"flag of {self.flag}" if self.flag else self.stem


# -- manifests -------------------------------------------------------------------------------
class Entry:
    def __init__(self, line, chapter, name, kind, emoji, background, description, placements=None):
        self.line = line
        self.chapter = chapter
        self.name = name
        self.kind = kind
        self.emoji = emoji
        self.background = background
        self.description = description
        self.placements = placements or [None] * len(emoji)

    @property
    def relative(self):
        return os.path.join(f"Chapter{self.chapter}", self.name + ".svg")


class Placement:
    """Where a scene item goes when the manifest says so: fractions of the picture and a size."""

    FLAGS = ("flip", "front", "shade")

    def __init__(self, x, y, size, flags=()):
        self.x, self.y, self.size = x, y, size
        self.flags = set(flags)

    def __eq__(self, other):
        return isinstance(other, Placement) and (self.x, self.y, self.size, self.flags) == \
            (other.x, other.y, other.size, other.flags)

    def __repr__(self):
        return f"@{self.x},{self.y},{self.size} {' '.join(sorted(self.flags))}".strip()


PLACEMENT = re.compile(r"^(.*?)\s*@\s*([0-9.]+)\s*,\s*([0-9.]+)\s*,\s*([0-9.]+)((?:\s+[a-z]+)*)\s*$")


def parse_placement(text):
    """(name, Placement or None) of one scene item; ValueError on a placement that is not of the form."""
    if "@" not in text:
        return text, None
    match = PLACEMENT.match(text)
    if not match:
        raise ValueError(f"placement of {text!r} is not 'name @x,y,size [flip] [front] [shade]'")
    name, x, y, size, flags = match.group(1).strip(), float(match.group(2)), float(match.group(3)), \
        float(match.group(4)), match.group(5).split()
    unknown = [f for f in flags if f not in Placement.FLAGS]
    if unknown or not (0 <= x <= 1 and 0 <= y <= 1 and 4 <= size <= 240):
        raise ValueError(f"placement of {text!r}: x and y are fractions from 0 to 1, size 4 to 240, "
                         f"flags {', '.join(Placement.FLAGS)}")
    return name, Placement(x, y, size, flags)


def parse_emoji_column(kind, text):
    """(background word or None, [names], [placements]) of a manifest's emoji column."""
    background = None
    text = text.strip()
    match = re.match(r"^\s*bg\s*=\s*([A-Za-z_-]+)\s*[;,]\s*(.*)$", text)
    if match:
        background, text = match.group(1), match.group(2)
    cells = [n.strip() for n in text.split("|")] if kind == "scene" else [text]
    names, placements = [], []
    for cell in cells:
        if not cell:
            continue
        name, placement = parse_placement(cell) if kind == "scene" else (cell, None)
        names.append(name)
        placements.append(placement)
    return background, names, placements


def read_manifest(path):
    """(entries, problems) of a manifest file; problems name the line."""
    entries, problems, seen = [], [], {}
    with open(path, encoding="utf-8-sig") as source:
        lines = source.read().splitlines()
    if not lines:
        return [], [f"{path}: empty"]
    header = [c.strip().lower() for c in lines[0].split("\t")]
    if header[:4] != HEADER[:4]:
        problems.append(f"{os.path.basename(path)}:1: header is {lines[0]!r}, not {' '.join(HEADER)}")
    for number, line in enumerate(lines[1:], start=2):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        where = f"{os.path.basename(path)}:{number}"
        cells = line.split("\t")
        if len(cells) < 4:
            problems.append(f"{where}: {len(cells)} columns, 4 or 5 needed: {line!r}")
            continue
        chapter, name, kind, emoji = (c.strip() for c in cells[:4])
        description = cells[4].strip() if len(cells) > 4 else ""
        if not chapter.isdigit() or int(chapter) < 1:
            problems.append(f"{where}: chapter {chapter!r} is not a number from 1")
            continue
        if not NAME.match(name):
            problems.append(f"{where}: picture name {name!r} is not lower_snake ASCII")
            continue
        kind = kind.lower()
        if kind not in ("single", "scene", "drawn"):
            problems.append(f"{where}: kind {kind!r} is not single, scene or drawn")
            continue
        try:
            background, names, placements = parse_emoji_column(kind, emoji)
        except ValueError as error:
            problems.append(f"{where}: {error}")
            continue
        if not names:
            problems.append(f"{where}: no emoji named")
            continue
        key = (int(chapter), name)
        entry = Entry(number, int(chapter), name, kind, names, background, description, placements)
        if key in seen:
            previous = seen[key]
            if (previous.kind, previous.emoji, previous.background, previous.placements) != \
                    (kind, names, background, placements):
                problems.append(f"{where}: Chapter{chapter}/{name} is also on line {previous.line}, differently")
            continue
        seen[key] = entry
        entries.append(entry)
    return entries, problems


# -- colour helpers --------------------------------------------------------------------------
def _hex_to_rgb(colour):
    colour = colour.strip().lstrip("#")
    if len(colour) == 3:
        colour = "".join(c * 2 for c in colour)
    if not re.match(r"^[0-9a-fA-F]{6}$", colour):
        return None
    return tuple(int(colour[i:i + 2], 16) / 255 for i in (0, 2, 4))


def dominant_colour(library, stem):
    """The colour that covers most of an asset, judged by the boxes of its filled shapes."""
    from svg_compose import element_bounds
    weights = {}
    root = library.load(stem)
    for element in root.iter():
        fill = element.get("fill")
        if not fill or not fill.startswith("#") or element.tag not in ("path", "rect", "circle", "ellipse"):
            continue
        box = element_bounds(element)
        if box:
            weights[fill] = weights.get(fill, 0) + (box[2] - box[0]) * (box[3] - box[1])
    if not weights:
        return None
    return _hex_to_rgb(max(weights, key=weights.get))


def pastel_for(name, rgb):
    """A pastel far in hue from the emoji's main colour; the name picks among the best few."""
    pick = int(hashlib.md5(name.encode("utf-8")).hexdigest(), 16)
    if rgb is None:
        return PASTELS[pick % len(PASTELS)]
    h, l, s = colorsys.rgb_to_hls(*rgb)
    if s < 0.18 or l > 0.9:
        # Grey and white things: any colour works, so long as it is not too pale.
        return PASTELS[pick % len(PASTELS)]
    hue = h * 360

    def distance(p):
        d = abs(p[0] - hue) % 360
        return min(d, 360 - d)

    ranked = sorted(PASTELS, key=distance, reverse=True)
    return ranked[pick % 3]


# -- single pictures -------------------------------------------------------------------------
def single_picture(item, name):
    p = Picture(100, 100, "s")
    if item.flag:
        _, inner, outer = PASTELS[5]
    else:
        _, inner, outer = pastel_for(name, dominant_colour(item.library, item.stem))
    fill = p.radial([(0, inner), (0.55, inner), (1, outer)], cx=0.5, cy=0.45, r=0.72)
    p.rect(0, 0, 100, 100, fill, rx=20)
    p.ellipse(50, 84, 28, 4.5, "#000000", opacity=0.07)
    if item.flag:
        flags.draw_flag(p, item.flag, 50, 72, 50, pole=False)
    else:
        p.emoji(item.library, item.stem, 50, 49, 72, fit="art")
    return p


# -- scenes ----------------------------------------------------------------------------------
def _scaled_box(item, size):
    """(width, height) of an item drawn `size` across its longer side."""
    if item.flag:
        return size * 0.83, size
    art = item.library.bounds(item.stem)
    w, h = art[2] - art[0], art[3] - art[1]
    scale = size / max(w, h)
    return w * scale, h * scale


def shirt(p, colour, cx, top, width, height):
    """Shoulders in a plain shirt, for an emoji that is a head alone."""
    r = width * 0.34
    x0, x1, bottom = cx - width / 2, cx + width / 2, top + height
    p.path(f"M{x0:.2f} {bottom:.2f}V{top + r:.2f}Q{x0:.2f} {top:.2f} {x0 + r:.2f} {top:.2f}H{x1 - r:.2f}"
           f"Q{x1:.2f} {top:.2f} {x1:.2f} {top + r:.2f}V{bottom:.2f}Z", colour)
    p.path(f"M{cx - width * 0.16:.2f} {top:.2f}Q{cx:.2f} {top + height * 0.32:.2f} {cx + width * 0.16:.2f} {top:.2f}Z",
           "#ffffff", opacity=0.35)


def _shirt(p, name, stem, cx, top, width, height):
    colour = SHIRTS[int(hashlib.md5((name + stem).encode()).hexdigest(), 16) % len(SHIRTS)]
    shirt(p, colour, cx, top, width, height)


def bust(p, library, stem, cx, bottom, head, colour):
    """A head emoji `head` units across standing on shoulders whose bottom is `bottom`."""
    w, h = _scaled_box(Item(library, stem=stem), head)
    body_h = h * 0.5
    shirt(p, colour, cx, bottom - body_h, w * 0.95, body_h)
    head_bottom = bottom - body_h + h * 0.06
    return p.emoji(library, stem, cx, head_bottom - h / 2, head, fit="art")


class Placed:
    def __init__(self, item, kind, cx, bottom, size, layer, flip=False, shadow=True):
        self.item, self.kind, self.cx, self.bottom, self.size = item, kind, cx, bottom, size
        self.layer, self.flip, self.shadow = layer, flip, shadow
        self.shade = False

    def box(self):
        w, h = _scaled_box(self.item, self.size)
        if self.kind == "person" and HEAD_ONLY.match(base_stem(self.item.stem or "")):
            h *= 1.45
        return (self.cx - w / 2, self.bottom - h, self.cx + w / 2, self.bottom)


def draw_placed(p, placed, name):
    item = placed.item
    if item.flag:
        return flags.draw_flag(p, item.flag, placed.cx, placed.bottom, placed.size)
    bottom = placed.bottom
    w, h = _scaled_box(item, placed.size)
    if placed.shade:
        # The shadow of a tree above: a wide soft patch of shade to rest in.
        p.ellipse(placed.cx, bottom - h * 0.1, w * 1.05, h * 0.42, "#0b3d1a", opacity=0.28)
    if placed.shadow:
        p.ellipse(placed.cx, bottom, w * 0.4, max(w * 0.06, 1.5), "#000000", opacity=0.13)
    if placed.kind == "person" and HEAD_ONLY.match(base_stem(item.stem)):
        # A head alone would float: give it shoulders in a bright shirt.
        body_h = h * 0.5
        _shirt(p, name, item.stem, placed.cx, bottom - body_h, w * 0.95, body_h)
        bottom = bottom - body_h + h * 0.06
    cy = bottom - h / 2
    return p.emoji(item.library, item.stem, placed.cx, cy, placed.size, flip=placed.flip, fit="art")


MAIN_SIZE = {"person": 120, "animal": 128, "thing": 106, "backdrop": 150, "boat": 150, "swim": 124, "sky": 92,
             "flag": 132}
SECOND_SIZE = {"person": 76, "animal": 80, "thing": 58, "backdrop": 96, "boat": 84, "swim": 60, "sky": 48,
               "flag": 84}
SKY_SLOTS = [(0.84, 0.06), (0.14, 0.07), (0.64, 0.04), (0.36, 0.04), (0.5, 0.14)]
# How far down a boat's art its deck is, where passengers stand.
DECKS = {"ship": 0.6, "passenger-ship": 0.55, "ferry": 0.5, "sailboat": 0.74, "motor-boat": 0.55,
         "speedboat": 0.6, "canoe": 0.55}
FLYING_STEMS = {"dove", "bird", "eagle", "bat", "butterfly", "baby-angel", "honeybee", "bee", "fly", "mosquito",
                "black-bird"}
MARGIN = 6
HELD_BESIDE = {"balloon", "kite"}
HELD_OVER = {"umbrella-with-rain-drops", "umbrella"}
BOTTOM_DWELLERS = {"crab", "lobster", "coral", "oyster", "spiral-shell", "shrimp", "water-wave", "fishing-pole"}
FLOAT_SLOTS = [(0.8, 0.14), (0.2, 0.18), (0.62, 0.3), (0.36, 0.08)]
# Children are drawn smaller than grown-ups, babies smaller still.
AGE_SCALE = {"baby": 0.66, "child": 0.84, "boy": 0.84, "girl": 0.84}


def _effective_kind(item, on_sea):
    kind = kind_of(item)
    stem = base_stem(item.stem or "")
    if kind in ("boat", "swim") and not on_sea:
        return "animal" if stem in ANIMALS else "thing"
    if kind == "sky" and stem in FLYERS and stem not in FLYING_STEMS:
        return "animal"
    return kind


def _pack_row(entries, width, left, right):
    """Centres a row of (placed, width) pairs between left and right, shrinking all when too wide.

    Returns the scale applied."""
    gap = 4.0
    total = sum(w for _, w in entries) + gap * (len(entries) - 1)
    room = right - left
    scale = min(1.0, room / total) if total else 1.0
    x = left + (room - total * scale) / 2
    for placed, w in entries:
        placed.size *= scale
        placed.cx = x + w * scale / 2
        x += (w + gap) * scale
    return scale


def layout(items, bg, water, ground):
    """Where each item goes, in drawing order (back to front)."""
    W, H = SCENE_W, SCENE_H
    on_sea = water is not None and water > 0
    kinds = [_effective_kind(item, on_sea) for item in items]
    main_kind = kinds[0]
    front = H - 8
    placed = []

    def add(index, kind, cx, bottom, size, layer, shadow=True, flip=False):
        size *= AGE_SCALE.get(base_stem(items[index].stem or "").split("-")[0], 1.0) if kind == "person" else 1.0
        one = Placed(items[index], kind, cx, bottom, size, layer, flip=flip, shadow=shadow and not on_sea)
        placed.append(one)
        return one

    standing = [n for n in range(1, len(items)) if kinds[n] in ("person", "animal", "thing", "flag")]
    floating = []
    if bg == "underwater":
        # Under water, fish swim above the sand; crabs, shells and coral stay on it.
        floating = [n for n in standing if base_stem(items[n].stem or "") in SWIMMERS - BOTTOM_DWELLERS]
        standing = [n for n in standing if n not in floating]
    backdrops = [n for n in range(1, len(items)) if kinds[n] == "backdrop"]
    sky = [n for n in range(1, len(items)) if kinds[n] == "sky"]
    boats = [n for n in range(1, len(items)) if kinds[n] == "boat"]
    swimmers = [n for n in range(1, len(items)) if kinds[n] == "swim"]

    # The sky: a main sky item large in the middle, the others in the corners.
    taken = set()
    if main_kind == "sky":
        stem = base_stem(items[0].stem)
        alone = not any(k in ("person", "animal", "thing", "flag", "backdrop", "boat", "swim") for k in kinds[1:])
        if stem in FLYING_STEMS and not alone:
            # Flying above the others, who stand below it and to the side.
            few = len([n for n in range(1, len(items)) if kinds[n] in ("person", "animal", "thing", "flag")]) <= 2
            add(0, "sky", W * (0.3 if few else 0.5), H * 0.47, 100, layer=6, shadow=False)
            taken.update({1, 2, 3, 4} if few else {2, 3, 4})
        elif alone:
            # Nothing stands below it: the sky thing is the whole picture.
            add(0, "sky", W * 0.5, H * 0.5 + 62, 124, layer=1, shadow=False)
            taken.update({2, 3, 4})
        else:
            add(0, "sky", W * 0.5, H * 0.44, MAIN_SIZE["sky"], layer=1, shadow=False)
            taken.update({2, 3})
    slots = [s for n, s in enumerate(SKY_SLOTS) if n not in taken]
    for k, n in enumerate(sky):
        sx, sy = slots[k % len(slots)]
        stem = base_stem(items[n].stem)
        size = SECOND_SIZE["sky"] * (1.2 if stem in ("sun", "sun-with-face", "crescent-moon", "full-moon") else 1.0)
        add(n, "sky", sx * W, sy * H + size, size, layer=1, shadow=False)

    # Buildings, trees and mountains: the main one in the middle, others at the sides, all at the back.
    main_backdrop = None
    if main_kind == "backdrop":
        main_backdrop = add(0, "backdrop", W * 0.5, ground + 14, MAIN_SIZE["backdrop"], layer=2)
    if len(backdrops) + (main_kind == "backdrop") > 2:
        # Many buildings or trees: side by side along the back, the main one in the middle.
        left, right = [], []
        for k, n in enumerate(backdrops):
            one = add(n, "backdrop", 0, ground + 10, SECOND_SIZE["backdrop"] * 0.9, layer=2)
            (right if k % 2 == 0 else left).append((one, _scaled_box(one.item, one.size)[0]))
        middle = [(main_backdrop, main_backdrop.box()[2] - main_backdrop.box()[0])] if main_backdrop else []
        _pack_row(left[::-1] + middle + right, W, MARGIN, W - MARGIN)
        backdrops = []
    for k, n in enumerate(backdrops):
        side = 1 if k % 2 == 0 else -1
        size = SECOND_SIZE["backdrop"] * (0.8 if main_kind == "backdrop" else 1.0)
        w, _ = _scaled_box(items[n], size)
        cx = W - MARGIN - w / 2 if side == 1 else MARGIN + w / 2
        add(n, "backdrop", cx, ground + 8 + k // 2 * 6, size, layer=2)

    # Water: boats float on the horizon line, swimmers below it.
    passengers = []
    if on_sea:
        sea_top = water * H
        if main_kind == "boat":
            boat = add(0, "boat", W * 0.5, H - 12, MAIN_SIZE["boat"], layer=4, shadow=False)
            passengers = standing
            standing = []
        elif main_kind == "swim":
            add(0, "swim", W * 0.5, H - 10, MAIN_SIZE["swim"], layer=4, shadow=False)
        for k, n in enumerate(boats):
            side = -1 if k % 2 == 0 else 1  # the sun and moon take the right corner first
            size = SECOND_SIZE["boat"] * (0.62 if main_kind == "boat" else 1.0)
            w, _ = _scaled_box(items[n], size)
            cx = W - MARGIN - w / 2 if side == 1 else MARGIN + w / 2
            add(n, "boat", cx, sea_top + size * 0.42, size, layer=2, shadow=False)
        for k, n in enumerate(swimmers):
            side = 1 if k % 2 == 0 else -1
            size = SECOND_SIZE["swim"]
            w, _ = _scaled_box(items[n], size)
            cx = W - MARGIN - w / 2 - (k // 2) * 40 if side == 1 else MARGIN + w / 2 + (k // 2) * 40
            add(n, "swim", cx, H - 8 - (k // 2) * 26, size, layer=5 if main_kind in ("boat", "swim") else 3,
                shadow=False)

    # Passengers stand on the deck of the main boat, in a row across it.
    if passengers:
        box = boat.box()
        deck = box[1] + (box[3] - box[1]) * DECKS.get(base_stem(boat.item.stem), 0.55)
        row = []
        boat_h = box[3] - box[1]
        for n in passengers:
            size = SECOND_SIZE[kinds[n]] * 0.82
            # Small enough to stand on the deck and leave the boat in sight.
            tall = _scaled_box(items[n], size)[1] * (1.45 if HEAD_ONLY.match(base_stem(items[n].stem or "")) else 1)
            size *= min(1.0, boat_h * 0.4 / tall)
            one = add(n, kinds[n], 0, deck + 2, size, layer=5, shadow=False)
            row.append((one, _scaled_box(items[n], size)[0]))
        _pack_row(row, W, box[0] + 10, box[2] - 10)

    # The main standing item in front and the others beside it; extra ones behind in a second row.
    row_main = []
    if main_kind in ("person", "animal", "thing", "flag"):
        main = add(0, main_kind, W * 0.5, front if not on_sea else H - 4, MAIN_SIZE[main_kind], layer=4)
        row_main = [(main, main.box()[2] - main.box()[0])]
    elif main_kind == "swim" and on_sea:
        main = next(p for p in placed if p.item is items[0])
        row_main = [(main, main.box()[2] - main.box()[0])]
    line = front - 3 if not on_sea else H - 6
    if row_main:
        # One row: the second item right of the main one, the third left of it, then outwards.
        left, right = [], []
        for k, n in enumerate(standing):
            # The same thing again is the same size: "two hearts" are two equal hearts.
            same = items[n].stem == items[0].stem and items[n].flag == items[0].flag
            size = MAIN_SIZE[main_kind] if same else SECOND_SIZE[kinds[n]]
            one = add(n, kinds[n], 0, line, size, layer=4)
            entry = (one, _scaled_box(one.item, one.size)[0])
            if k % 2 == 0:
                right.append(entry)
            else:
                left.insert(0, entry)
        _pack_row(left + row_main + right, W, MARGIN, W - MARGIN)
    else:
        # The main item is behind (a building) or above (the sky): the others stand in front.
        row = []
        shrink = 0.85 if main_kind == "backdrop" and len(standing) > 2 else 1.0
        for n in standing:
            one = add(n, kinds[n], 0, front, SECOND_SIZE[kinds[n]] * shrink, layer=4)
            row.append((one, _scaled_box(one.item, one.size)[0]))
        if main_kind == "backdrop":
            # In front of the building or tree, off its middle; other buildings stay clear at the sides.
            if len(row) == 1:
                row[0][0].cx = W * 0.7
            else:
                _pack_row(row, W, W * 0.14, W * 0.86)
        elif main_kind == "sky" and items[0].stem and base_stem(items[0].stem) in FLYING_STEMS and len(row) <= 2:
            _pack_row(row, W, W * 0.42, W - MARGIN)
        else:
            _pack_row(row, W, MARGIN, W - MARGIN)
    for k, n in enumerate(floating):
        sx, sy = FLOAT_SLOTS[k % len(FLOAT_SLOTS)]
        size = SECOND_SIZE["swim"]
        add(n, kinds[n], sx * W, sy * H + size / 2, size, layer=5, shadow=False, flip=sx < 0.5)
    # Things a person holds up: a balloon or a kite beside the head, an umbrella over it.
    holder = next((p for p in placed if p.item is items[0] and p.kind in ("person", "animal")), None) or \
        next((p for p in placed if p.kind == "person" and p.layer >= 4), None)
    if holder:
        hb = holder.box()
        for one in placed:
            stem = base_stem(one.item.stem or "")
            if stem in HELD_BESIDE and one.kind == "sky":
                one.size = min(one.size * 1.2, 62)
                w, h = _scaled_box(one.item, one.size)
                right = hb[2] + w * 0.45 + 2 <= W - MARGIN
                one.cx = hb[2] + w * 0.35 if right else hb[0] - w * 0.35
                one.bottom = hb[1] + h * 0.55
                one.layer = 5
            elif stem in HELD_OVER and one.kind == "sky":
                one.size = (hb[2] - hb[0]) * 1.2
                w, h = _scaled_box(one.item, one.size)
                one.cx = (hb[0] + hb[2]) / 2
                one.bottom = hb[1] + h * 0.32
                one.layer = 5
    # Nothing leaves the picture: move what sticks out back in, shrinking it if it is too big.
    for one in placed:
        x0, y0, x1, y1 = one.box()
        if x1 - x0 > W - 2 * MARGIN or y1 - y0 > H - 4:
            one.size *= min((W - 2 * MARGIN) / (x1 - x0), (H - 4) / (y1 - y0))
            x0, y0, x1, y1 = one.box()
        if y0 < 2 and one.kind in ("sky",) or (y0 < 2 and one.layer >= 5):
            one.bottom += 2 - y0
        if x0 < 2:
            one.cx += 2 - x0
        elif x1 > W - 2:
            one.cx -= x1 - (W - 2)
    # Most animals of the art face left: those left of the middle turn round to face the others.
    for one in placed:
        if one.kind == "animal" and one.item is not items[0] and one.cx < W * 0.45 and one.layer >= 3:
            one.flip = not one.flip
    # Items the manifest places by hand go exactly there, whatever the layout made of them.
    for one in placed:
        place = one.item.place
        if place is None:
            continue
        one.cx, one.bottom, one.size = place.x * W, place.y * H, place.size
        one.flip = "flip" in place.flags
        one.shade = "shade" in place.flags
        if "front" in place.flags:
            one.layer = 9
        if one.kind == "sky" or one.bottom < ground - 4:
            one.shadow = False  # off the ground: a shadow would tie it to the grass
    order = sorted(range(len(placed)), key=lambda n: (placed[n].layer, placed[n].bottom))
    return [placed[n] for n in order]


def scene_picture(items, entry, log, where):
    p = Picture(SCENE_W, SCENE_H, "c")
    word = entry.background
    bg = backgrounds.background_name(word) if word else None
    if bg is None:
        bg = backgrounds.choose(entry.description)
        if word:
            log(f"  {where}: no background '{word}'; drew '{bg}' from the description")
    finer = backgrounds.refine(bg, entry.description)
    if finer != bg:
        log(f"  {where}: background '{word}' drawn as '{finer}', as the description tells")
        bg = finer
    seed = int(hashlib.md5(entry.name.encode()).hexdigest(), 16) % 100000
    ground = backgrounds.draw(p, bg, seed)
    water = backgrounds.WATER_LINE.get(bg)
    drawn = [i for i in items if not (i.stem and base_stem(i.stem) == "rainbow")]
    if len(drawn) != len(items):
        # The rainbow emoji is a corner arc; a scene wants a whole bow over the land.
        import fixed_pictures
        outer = SCENE_W * (0.46 if items[0].stem and base_stem(items[0].stem) == "rainbow" else 0.4)
        fixed_pictures.rainbow(p, SCENE_W * 0.5, (water * SCENE_H if water else ground) + 6, outer, outer * 0.075)
    if not drawn:
        return p
    for placed in layout(drawn, bg, water, ground):
        draw_placed(p, placed, entry.name)
    return p


# -- a whole collection ----------------------------------------------------------------------
# Emoji that are little landscapes on a square tile: in a scene, the sky already has the light
# they stand for, so the thing itself is drawn instead.
SCENE_TILES = {"sunrise": "sun", "sunset": "sun", "sunrise-over-mountains": "sun", "night-with-stars": "crescent-moon",
               "milky-way": "sparkles", "foggy": "cloud", "national-park": "deciduous-tree",
               "cityscape-at-dusk": "cityscape", "bridge-at-night": "cityscape", "desert": "cactus"}


def resolve_item(library, name, where, log, substitutions):
    result = library.resolve(name)
    if result.flag:
        if flags.has_flag(result.flag):
            return Item(library, flag=result.flag)
        fallback = library.resolve("triangular flag")
        substitutions.append(f"{where}: no drawing of the flag of '{result.flag}'; used '{fallback.stem}'")
        return Item(library, stem=fallback.stem)
    if result.stem is None:
        return None
    if result.substituted:
        substitutions.append(f"{where}: {result.note}")
    return Item(library, stem=result.stem)


def pictures_named_in_json(root, mode):
    """{(chapter, name): [files]} of every picture the chapters files of a collection name."""
    named = {}
    problems = []
    for path in sorted(glob.glob(os.path.join(root, "Resources", mode, "Chapters", "*.json"))):
        try:
            with open(path, encoding="utf-8") as source:
                data = json.load(source)
        except (OSError, ValueError) as error:
            problems.append(f"{os.path.relpath(path, root)}: cannot be read: {error}")
            continue
        for key, levels in data.items():
            match = re.match(r"^chapter(\d+)$", key)
            if not match or not isinstance(levels, list):
                continue
            for level in levels:
                if not isinstance(level, dict):
                    continue
                for member, value in level.items():
                    if re.match(r"^image\d*$", member) and isinstance(value, str) and value:
                        named.setdefault((int(match.group(1)), value), []).append(os.path.basename(path))
    return named, problems


def build_mode(library, root, mode, log):
    """Builds the chapter pictures of one collection; returns the failures, each naming its picture."""
    manifest = os.path.join(root, "tools", "content", f"{mode}.pictures.tsv")
    if not os.path.exists(manifest):
        log(f"{mode}: no manifest tools/content/{mode}.pictures.tsv; no chapter pictures built")
        return []
    entries, failures = read_manifest(manifest)
    out_root = os.path.join(root, "Resources", mode, "ChapterImages")
    substitutions = []
    written = set()
    total = 0
    for entry in entries:
        where = f"{mode}/{entry.relative}"
        if entry.kind == "drawn":  # shapes and placements of drawn_pictures.py
            import drawn_pictures
            total += drawn_pictures.build_entry(library, entry, out_root, where, written, failures)
            continue
        items = []
        missing = []
        for name, placement in zip(entry.emoji, entry.placements):
            item = resolve_item(library, name, where, log, substitutions)
            if item is None:
                missing.append(name)
                continue
            if entry.kind == "scene" and item.stem in SCENE_TILES:
                substitutions.append(f"{where}: '{item.stem}' is a picture tile; drew '{SCENE_TILES[item.stem]}' "
                                     f"in the scene's sky or land")
                item = Item(library, stem=SCENE_TILES[item.stem])
            item.place = placement
            items.append(item)
        if missing:
            failures.append(f"{where} (line {entry.line}): no emoji for {', '.join(repr(m) for m in missing)}")
            continue
        try:
            if entry.kind == "single":
                if len(items) != 1:
                    raise ValueError("a single picture names one emoji")
                picture = single_picture(items[0], entry.name)
            else:
                picture = scene_picture(items, entry, log, where)
            path = os.path.join(out_root, entry.relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            total += picture.save(path)
            written.add(os.path.normpath(path))
        except Exception as error:  # one bad picture must not hide the others; it is named below
            failures.append(f"{where} (line {entry.line}): {type(error).__name__}: {error}")
    # Pictures of earlier manifests that are no longer listed.
    removed = 0
    if not failures:
        for path in glob.glob(os.path.join(out_root, "Chapter*", "*.svg")):
            if os.path.normpath(path) not in written:
                os.remove(path)
                removed += 1
        for folder in glob.glob(os.path.join(out_root, "Chapter*")):
            if os.path.isdir(folder) and not os.listdir(folder):
                os.rmdir(folder)
    named, problems = pictures_named_in_json(root, mode)
    failures.extend(problems)
    listed = {(e.chapter, e.name) for e in entries}
    for (chapter, name), files in sorted(named.items()):
        if (chapter, name) not in listed:
            failures.append(f"{mode}/Chapter{chapter}/{name}: named in {', '.join(sorted(set(files)))} "
                            f"but not in the manifest")
    log(f"{mode}: {len(written)} chapter pictures from {len(entries)} manifest lines, {total} bytes"
        + (f", {removed} old ones removed" if removed else ""))
    for line in substitutions:
        log("  substituted " + line)
    return failures
