# SPDX-License-Identifier: GPL-3.0-or-later
"""Simple backgrounds for scene pictures: soft gradients and a few flat shapes.

Every background draws into the whole view box of the picture and returns the
height of its ground line, where standing figures put their feet.
"""

import math
import random
import re

from svg_compose import fmt


def _clouds(p, rng, count=3, top=20, bottom=90, colour="#ffffff", opacity=0.9):
    for i in range(count):
        x = rng.uniform(30, p.width - 30) if count > 1 else p.width * 0.75
        x = (i + 0.5) * p.width / count + rng.uniform(-25, 25)
        y = rng.uniform(top, bottom)
        w = rng.uniform(28, 40)
        p.ellipse(x, y, w, w * 0.32, colour, opacity)
        p.ellipse(x - w * 0.35, y - w * 0.12, w * 0.45, w * 0.32, colour, opacity)
        p.ellipse(x + w * 0.25, y - w * 0.2, w * 0.5, w * 0.38, colour, opacity)


def _hills(p, top, colours, wobble=14, rng=None):
    """Rolling ground from `top` to the bottom, back hill lighter than the front one."""
    w, h = p.width, p.height
    back, front = colours
    rng = rng or random.Random(1)
    a = top - wobble * rng.uniform(0.4, 1.0)
    b = top + wobble * rng.uniform(-0.6, 0.2)
    p.path(f"M0 {fmt(top + 6)}Q{fmt(w * 0.25)} {fmt(a - 10)} {fmt(w * 0.55)} {fmt(top - 2)}"
           f"T{fmt(w)} {fmt(b)}V{fmt(h)}H0Z", back)
    p.path(f"M0 {fmt(top + 18)}Q{fmt(w * 0.4)} {fmt(top + 2)} {fmt(w * 0.7)} {fmt(top + 14)}"
           f"T{fmt(w)} {fmt(top + 10)}V{fmt(h)}H0Z", front)


def _sky(p, top_colour, bottom_colour, bottom=None):
    fill = p.linear([(0, top_colour), (1, bottom_colour)])
    p.rect(0, 0, p.width, bottom or p.height, fill)


def sky(p, rng):
    _sky(p, "#7cc8f8", "#d8f1ff")
    _clouds(p, rng)
    ground = p.height * 0.72
    _hills(p, ground, ("#9ed96b", "#7cc552"), rng=rng)
    return ground + 14


def meadow(p, rng):
    ground = sky(p, rng)
    for _ in range(14):
        x = rng.uniform(8, p.width - 8)
        y = rng.uniform(ground + 8, p.height - 6)
        colour = rng.choice(["#ffffff", "#ffe45c", "#ff9ccf"])
        p.circle(x, y, 2.4, colour, opacity=0.9)
    return ground


def farm(p, rng):
    ground = sky(p, rng)
    y = ground - 18
    p.rect(0, y, p.width, 4, "#c98b52", opacity=0.9)
    p.rect(0, y + 11, p.width, 4, "#c98b52", opacity=0.9)
    for x in range(10, int(p.width), 34):
        p.rect(x, y - 8, 6, 30, "#b5763f", rx=2)
    return ground


def sunset(p, rng):
    _sky(p, "#ff9a76", "#ffe0a3")
    p.circle(p.width * 0.78, p.height * 0.45, 36, "#fff1b8", opacity=0.9)
    ground = p.height * 0.72
    _hills(p, ground, ("#d7a86e", "#b98b55"), rng=rng)
    return ground + 14


def night(p, rng):
    _sky(p, "#1d2b64", "#4a5fa8")
    for _ in range(22):
        p.circle(rng.uniform(5, p.width - 5), rng.uniform(5, p.height * 0.6), rng.uniform(0.8, 2.0),
                 "#fff8d6", opacity=rng.uniform(0.6, 1.0))
    ground = p.height * 0.74
    _hills(p, ground, ("#3f6b57", "#2f5646"), rng=rng)
    return ground + 14


def desert(p, rng):
    _sky(p, "#8fd0f5", "#fff0d2")
    ground = p.height * 0.7
    _hills(p, ground, ("#f3cf8a", "#e9b96a"), wobble=18, rng=rng)
    return ground + 14


def savanna(p, rng):
    _sky(p, "#9fd6f2", "#fff3cf")
    ground = p.height * 0.72
    _hills(p, ground, ("#e5d37a", "#d2bd5c"), rng=rng)
    return ground + 14


def mountains(p, rng):
    _sky(p, "#88c9f5", "#e3f4ff")
    _clouds(p, rng, count=2, top=18, bottom=40)
    w = p.width
    base = p.height * 0.7
    p.path(f"M0 {fmt(base)}L{fmt(w * 0.2)} {fmt(base - 95)}L{fmt(w * 0.4)} {fmt(base)}Z", "#9aa9c4")
    p.path(f"M{fmt(w * 0.28)} {fmt(base)}L{fmt(w * 0.55)} {fmt(base - 120)}L{fmt(w * 0.82)} {fmt(base)}Z", "#8495b5")
    p.path(f"M{fmt(w * 0.55 - 24)} {fmt(base - 76)}L{fmt(w * 0.55)} {fmt(base - 120)}"
           f"L{fmt(w * 0.55 + 24)} {fmt(base - 76)}Q{fmt(w * 0.55)} {fmt(base - 84)} {fmt(w * 0.55 - 24)} {fmt(base - 76)}Z",
           "#ffffff")
    p.path(f"M{fmt(w * 0.65)} {fmt(base)}L{fmt(w * 0.88)} {fmt(base - 80)}L{fmt(w * 1.1)} {fmt(base)}Z", "#a3b1cb")
    _hills(p, base + 4, ("#9ed96b", "#7cc552"), rng=rng)
    return base + 18


def snow(p, rng):
    _sky(p, "#a9d8f5", "#eef8ff")
    for _ in range(26):
        p.circle(rng.uniform(4, p.width - 4), rng.uniform(4, p.height * 0.7), rng.uniform(1.2, 2.6),
                 "#ffffff", opacity=0.9)
    ground = p.height * 0.72
    _hills(p, ground, ("#ffffff", "#e4f0fa"), rng=rng)
    return ground + 14


def sea(p, rng):
    horizon = p.height * 0.5
    _sky(p, "#7cc8f8", "#d8f1ff", bottom=horizon + 2)
    _clouds(p, rng, count=2, top=18, bottom=60)
    water = p.linear([(0, "#4fb3e8"), (1, "#1f77c4")])
    p.rect(0, horizon, p.width, p.height - horizon, water)
    for i in range(4):
        y = horizon + 22 + i * 30
        d = "M0 {y}".format(y=fmt(y))
        step = p.width / 8
        for k in range(8):
            d += f"q{fmt(step / 2)} -7 {fmt(step)} 0"
        p.path(d, "none", stroke="#ffffff", stroke_width=2.2, opacity=0.35)
    return horizon + 40


def beach(p, rng):
    horizon = p.height * 0.48
    _sky(p, "#7cc8f8", "#d8f1ff", bottom=horizon + 2)
    _clouds(p, rng, count=2, top=18, bottom=55)
    water = p.linear([(0, "#5cc0ee"), (1, "#2a8bd0")])
    p.rect(0, horizon, p.width, p.height - horizon, water)
    sand_top = p.height * 0.7
    w = p.width
    p.path(f"M0 {fmt(sand_top)}Q{fmt(w * 0.5)} {fmt(sand_top - 16)} {fmt(w)} {fmt(sand_top + 4)}"
           f"V{fmt(p.height)}H0Z", "#f6dc9b")
    return sand_top + 26


def underwater(p, rng):
    water = p.linear([(0, "#5fc6f0"), (1, "#1d5fa8")])
    p.rect(0, 0, p.width, p.height, water)
    for _ in range(12):
        p.circle(rng.uniform(8, p.width - 8), rng.uniform(8, p.height * 0.75), rng.uniform(2, 5),
                 "none", stroke="#ffffff", stroke_width=1.2).attrs["opacity"] = "0.5"
    ground = p.height * 0.84
    w = p.width
    p.path(f"M0 {fmt(ground)}Q{fmt(w * 0.3)} {fmt(ground - 12)} {fmt(w * 0.6)} {fmt(ground)}"
           f"T{fmt(w)} {fmt(ground - 4)}V{fmt(p.height)}H0Z", "#f2d49a")
    for x in (24, p.width - 30):
        p.path(f"M{fmt(x)} {fmt(ground + 4)}q-10 -22 0 -44q10 -22 0 -44", "none",
               stroke="#3fae6a", stroke_width=5)
    return ground + 6


def river(p, rng):
    ground = sky(p, rng)
    w, h = p.width, p.height
    p.path(f"M0 {fmt(h - 38)}Q{fmt(w * 0.5)} {fmt(h - 60)} {fmt(w)} {fmt(h - 44)}V{fmt(h - 8)}"
           f"Q{fmt(w * 0.5)} {fmt(h - 26)} 0 {fmt(h - 4)}Z", "#5ab8ea")
    return ground


def forest(p, rng):
    _sky(p, "#a6dcf7", "#e6f7ff")
    ground = p.height * 0.72
    for i in range(9):
        x = i * p.width / 8 + rng.uniform(-10, 10)
        r = rng.uniform(30, 44)
        p.circle(x, ground - r * 0.4, r, rng.choice(["#5fae4f", "#4f9d44", "#6dbb5a"]))
    _hills(p, ground, ("#86c95a", "#6fb847"), rng=rng)
    return ground + 14


def room(p, rng):
    wall = p.linear([(0, "#fff3dc"), (1, "#ffe6c0")])
    floor_top = p.height * 0.72
    p.rect(0, 0, p.width, floor_top, wall)
    for x in range(0, int(p.width), 40):
        p.rect(x + 18, 0, 6, floor_top, "#ffd9a6", opacity=0.35)
    # a window with sky in it
    p.rect(p.width * 0.08, 30, 84, 70, "#ffffff", rx=6)
    p.rect(p.width * 0.08 + 6, 36, 72, 58, p.linear([(0, "#8fd3ff"), (1, "#dff4ff")]), rx=3)
    p.rect(p.width * 0.08 + 40, 36, 4, 58, "#ffffff")
    floor = p.linear([(0, "#d9a066"), (1, "#c4854a")])
    p.rect(0, floor_top, p.width, p.height - floor_top, floor)
    p.rect(0, floor_top, p.width, 5, "#b8773f")
    return floor_top + 30


def indoor(p, rng):
    """A stone hall: palaces, temples, the house of a rich man."""
    wall = p.linear([(0, "#f5e6c8"), (1, "#e8d2a8")])
    floor_top = p.height * 0.72
    p.rect(0, 0, p.width, floor_top, wall)
    for x in (40, p.width - 58):
        p.rect(x, 20, 18, floor_top - 20, "#e0c48f")
        p.rect(x - 5, 14, 28, 10, "#d6b67a", rx=2)
    p.path(f"M{fmt(p.width * 0.35)} {fmt(floor_top)}V90Q{fmt(p.width * 0.5)} 40 {fmt(p.width * 0.65)} 90"
           f"V{fmt(floor_top)}Z", "#cfe9ff")
    p.rect(0, floor_top, p.width, p.height - floor_top, p.linear([(0, "#d8bf94"), (1, "#c4a57a")]))
    return floor_top + 30


def glow(p, rng):
    """Soft light from above: creation, angels, heaven."""
    fill = p.radial([(0, "#fffbe0"), (0.55, "#ffe9a8"), (1, "#ffd0a0")], cx=0.5, cy=0.3, r=0.8)
    p.rect(0, 0, p.width, p.height, fill)
    for i in range(10):
        x = p.width * (i + 0.5) / 10
        p.path(f"M{fmt(p.width / 2)} {fmt(-10)}L{fmt(x - 8)} {fmt(p.height)}H{fmt(x + 8)}Z", "#ffffff", opacity=0.18)
    ground = p.height * 0.78
    _hills(p, ground, ("#f7e2b0", "#efd39a"), wobble=8, rng=rng)
    return ground + 12


def space(p, rng):
    fill = p.radial([(0, "#3b3f8f"), (1, "#12143a")], cx=0.5, cy=0.4, r=0.8)
    p.rect(0, 0, p.width, p.height, fill)
    for _ in range(40):
        p.circle(rng.uniform(3, p.width - 3), rng.uniform(3, p.height - 3), rng.uniform(0.6, 1.8),
                 "#ffffff", opacity=rng.uniform(0.5, 1.0))
    return p.height * 0.8


def plain(p, rng, colour="#e9f6ff"):
    fill = p.radial([(0, "#ffffff"), (1, colour)], cx=0.5, cy=0.45, r=0.75)
    p.rect(0, 0, p.width, p.height, fill)
    return p.height * 0.85


def garden(p, rng):
    """A garden: grass, a hedge, a tree or two and many flowers."""
    _sky(p, "#8fd3fb", "#e4f6ff")
    _clouds(p, rng, count=2, top=18, bottom=50)
    ground = p.height * 0.7
    for i in range(7):
        x = i * p.width / 6 + rng.uniform(-8, 8)
        p.circle(x, ground - 4, rng.uniform(18, 26), rng.choice(["#5fb04d", "#4fa143", "#69bd57"]))
    _hills(p, ground, ("#9ed96b", "#86cc58"), wobble=6, rng=rng)
    for _ in range(26):
        x = rng.uniform(6, p.width - 6)
        y = rng.uniform(ground + 14, p.height - 4)
        colour = rng.choice(["#ff6fa8", "#ffd23f", "#ffffff", "#b48cff", "#ff8a3d"])
        for k in range(5):
            a = k * 1.2566
            p.circle(x + 2.6 * math.cos(a), y + 2.6 * math.sin(a), 1.9, colour)
        p.circle(x, y, 1.4, "#ffb000" if colour != "#ffd23f" else "#ff7a00")
    return ground + 14


BACKGROUNDS = {
    "sky": sky, "meadow": meadow, "farm": farm, "sunset": sunset, "night": night, "desert": desert,
    "savanna": savanna, "mountains": mountains, "snow": snow, "sea": sea, "beach": beach,
    "underwater": underwater, "river": river, "forest": forest, "room": room, "indoor": indoor,
    "glow": glow, "space": space, "plain": plain, "garden": garden,
}

# The background words of the picture manifests, and a few more spellings.
WORDS = {
    "sky": "sky", "sea": "sea", "ocean": "sea", "water": "sea", "lake": "sea", "grass": "meadow", "field": "meadow",
    "meadow": "meadow", "desert": "desert", "sand": "desert", "night": "night", "room": "room", "home": "room",
    "house": "room", "mountain": "mountains", "mountains": "mountains", "garden": "garden", "park": "garden",
}

# Words of a layout description that choose a background, first match wins.
KEYWORDS = [
    ("underwater", ["underwater", "under the sea", "under water", "belly", "coral", "reef", "ocean floor"]),
    ("space", ["space", "planet", "galaxy"]),
    ("night", ["night", "dark", "stars in the sky", "starry", "moon"]),
    ("glow", ["heaven", "glow", "light from", "creation", "angel", "shining", "bright light"]),
    ("snow", ["snow", "snowy", "ice", "polar", "arctic", "antarctic", "winter"]),
    ("beach", ["beach", "shore", "coast", "seaside", "island", "sand and sea"]),
    ("sea", ["sea", "ocean", "lake", "storm", "waves", "water", "flood", "boat"]),
    ("river", ["river", "stream", "nile", "jordan"]),
    ("desert", ["desert", "sand", "dune", "wilderness", "egypt"]),
    ("savanna", ["savanna", "savannah", "africa", "safari", "grassland"]),
    ("mountains", ["mountain", "hill", "alps", "peak", "sinai"]),
    ("forest", ["forest", "jungle", "woods", "rainforest", "trees"]),
    ("farm", ["farm", "barn", "fence"]),
    ("room", ["room", "home", "house", "kitchen", "bed", "table", "school", "inside"]),
    ("indoor", ["palace", "temple", "hall", "throne", "court"]),
    ("sunset", ["sunset", "evening", "dusk"]),
    ("meadow", ["meadow", "field", "garden", "flowers", "grass", "park"]),
]


def choose(description):
    """The background a description asks for: whole words only ("ice" is not in "nice")."""
    text = (description or "").lower()
    for name, words in KEYWORDS:
        if any(re.search(r"\b" + re.escape(word) + r"(?:s|es)?\b", text) for word in words):
            return name
    return "sky"


# A manifest names one of a few broad backgrounds; the description may tell a finer one of the same kind
# ("bg=sky" with "on snowy sea ice" is a snowy land, "bg=sea" with "under the sea" is under water).
FINER = {
    "sky": {"snow", "farm", "savanna", "forest", "sunset", "space", "river", "beach", "meadow"},
    "meadow": {"farm", "savanna", "forest", "river", "snow", "sunset"},
    "sea": {"underwater", "beach"},
    "garden": {"forest", "farm"},
    "mountains": {"snow"},
    "desert": {"sunset"},
}


def refine(name, description):
    """A finer background of the same kind when the description asks for one, else `name`."""
    finer = choose(description)
    return finer if finer in FINER.get(name, ()) else name


def background_name(word):
    """The background drawer for a manifest word, or None when there is none."""
    key = (word or "").strip().lower()
    if key in WORDS:
        return WORDS[key]
    if key in BACKGROUNDS:
        return key
    return None


# Where the water starts, for backgrounds that have some; things that float go there.
WATER_LINE = {"sea": 0.5, "beach": 0.48, "underwater": 0.0}


def draw(p, name, seed):
    rng = random.Random(seed)
    return BACKGROUNDS[name](p, rng)
