# SPDX-License-Identifier: GPL-3.0-or-later
"""The pictures that do not come from the content manifests: avatars, finish-card kids,
the app icon, the Bible menu illustration, the default profile face and the two stars."""

import os

from chapters import bust
from svg_compose import Picture, rounded_star_path

# Avatar faces, each on its own background colour. The colours go round the hue circle and are
# paired so that the face stands out (orange faces on blues and violets, green on magenta, ...).
AVATARS = [
    ("cat-face", "#3f7ee8"),      # royal blue
    ("dog-face", "#8fd14f"),      # lime
    ("fox", "#1fb5a8"),           # teal
    ("lion", "#5ec4f7"),          # sky blue
    ("panda", "#f0574f"),         # red
    ("rabbit-face", "#ffcf33"),   # yellow
    ("bear", "#4fd8e6"),          # cyan
    ("koala", "#ff9a3c"),         # orange
    ("tiger-face", "#8e6cf0"),    # violet
    ("monkey-face", "#ff9fc9"),   # pink
    ("frog", "#d94fc0"),          # magenta
    ("pig-face", "#34a853"),      # green
    ("cow-face", "#b0764a"),      # brown
    ("mouse-face", "#2f4a8f"),    # navy
    ("unicorn", "#ffb3a1"),       # peach
    ("owl", "#9aa7b8"),           # slate grey
]

MODES = ["FirstSteps", "BasicPrimer", "Animals", "Countries", "Bible"]

# What a child on the finish card holds or has beside it, per collection, and its skin tone.
KID_THEMES = {
    "FirstSteps": {"tone": "medium-light", "friend": "input-latin-lowercase", "extra": "crayon", "people": ("girl", "child", "boy", "girl")},
    "BasicPrimer": {"tone": "default", "friend": "open-book", "extra": "books", "people": ("child", "girl", "boy", "child")},
    "Animals": {"tone": "medium-light", "friend": "dog", "extra": "cat", "people": ("boy", "girl", "child", "girl")},
    "Countries": {"tone": "medium-dark", "friend": "globe-showing-europe-africa", "extra": "globe-showing-americas",
                  "people": ("girl", "child", "boy", "child")},
    "Bible": {"tone": "medium", "friend": "dove", "extra": "red-heart", "people": ("child", "boy", "girl", "boy")},
}

# Background of each result, from "try again" (0) to "wonderful" (3): all warm and light.
# Shirt colours that stand out on each of those backgrounds.
KID_SHIRTS = ["#ff7043", "#3f8cff", "#ef4f7a", "#20b2aa"]

KID_BACKGROUNDS = [
    ("#e3f2ff", "#b9dcff"),  # calm blue
    ("#e8fbe1", "#bfeea8"),  # fresh green
    ("#fff8d9", "#ffe28a"),  # sunny yellow
    ("#ffe9f6", "#ffc2e4"),  # party pink
]


def _lighter(colour, amount):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    mix = lambda c: round(c + (255 - c) * amount)
    return f"#{mix(r):02x}{mix(g):02x}{mix(b):02x}"


def _darker(colour, amount):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    mix = lambda c: round(c * (1 - amount))
    return f"#{mix(r):02x}{mix(g):02x}{mix(b):02x}"


def avatar(library, index):
    stem, colour = AVATARS[index]
    p = Picture(100, 100, "av")
    fill = p.radial([(0, _lighter(colour, 0.35)), (1, colour)], cx=0.38, cy=0.32, r=0.75)
    p.circle(50, 50, 50, fill)
    p.circle(50, 50, 46.5, "none", stroke="#ffffff", stroke_width=2.2, opacity=0.45)
    p.emoji(library, library.resolve(stem).stem, 50, 52, 66, fit="art", shadow=False)
    return p


def _confetti(p, rng_seed, colours, count, area):
    import random
    rng = random.Random(rng_seed)
    x0, y0, x1, y1 = area
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        colour = rng.choice(colours)
        if rng.random() < 0.5:
            p.circle(x, y, rng.uniform(1.2, 2.2), colour)
        else:
            angle = rng.uniform(0, 180)
            p.rect(x - 2.2, y - 1, 4.4, 2, colour, rx=0.8).attrs["transform"] = f"rotate({angle:.0f} {x:.2f} {y:.2f})"


def kid(library, mode, step):
    theme = KID_THEMES[mode]
    tone = theme["tone"]
    person = library.resolve(theme["people"][step], tone=tone).stem
    friend = library.resolve(theme["friend"]).stem
    extra = library.resolve(theme["extra"]).stem
    p = Picture(100, 100, "kid")
    inner, outer = KID_BACKGROUNDS[step]
    fill = p.radial([(0, "#ffffff"), (0.45, inner), (1, outer)], cx=0.5, cy=0.42, r=0.72)
    p.rect(0, 0, 100, 100, fill, rx=18)
    if step >= 2:
        import math
        ray = "#ffffff"
        for i in range(12):
            a = math.radians(i * 30 - 90)
            b = math.radians(i * 30 - 78)
            r = 46
            p.path(f"M50 46L{50 + r * math.cos(a):.2f} {46 + r * math.sin(a):.2f}"
                   f"A{r} {r} 0 0 1 {50 + r * math.cos(b):.2f} {46 + r * math.sin(b):.2f}Z", ray, opacity=0.45)
    p.ellipse(50, 90, 30, 4, "#000000", opacity=0.07)
    shirt_colour = KID_SHIRTS[step]
    if step == 0:
        # "You can do it": a smiling child with a big thumbs up.
        bust(p, library, person, 42, 92, 50, shirt_colour)
        p.emoji(library, library.resolve("thumbs up", tone=tone).stem, 77, 58, 32, fit="art", rotate=-8)
        p.star(20, 20, 5, "#ffd23f", inner_ratio=0.45)
        p.star(82, 18, 3.6, "#ffffff", inner_ratio=0.45)
    elif step == 1:
        # A smiling child with the collection's companion.
        bust(p, library, person, 42, 92, 50, shirt_colour)
        p.emoji_at(library, friend, 78, 92, width=32)
        p.star(80, 18, 5, "#ffd23f", inner_ratio=0.45)
        p.star(16, 24, 4, "#ffd23f", inner_ratio=0.45)
    elif step == 2:
        # A happy child with a shining star.
        bust(p, library, person, 48, 93, 50, shirt_colour)
        p.emoji(library, library.resolve("glowing star").stem, 80, 22, 28, fit="art", rotate=10)
        p.emoji_at(library, friend, 15, 93, width=24)
        p.star(18, 18, 4.5, "#ffffff", inner_ratio=0.45)
    else:
        # Celebrating: both hands up, party poppers, confetti and stars all round.
        _confetti(p, mode, ["#ff5c8a", "#3fa9f5", "#ffd23f", "#7ed957", "#b06cff"], 26, (6, 6, 94, 56))
        p.emoji(library, library.resolve("raising hands", tone=tone).stem, 50, 38, 66, fit="art")
        bust(p, library, person, 50, 94, 46, shirt_colour)
        popper = library.resolve("party popper").stem
        p.emoji(library, popper, 14, 78, 24, fit="art", flip=True)
        p.emoji(library, popper, 86, 78, 24, fit="art")
        p.emoji(library, library.resolve("glowing star").stem, 50, 12, 18, fit="art")
        p.star(26, 18, 5.5, "#ffd23f", inner_ratio=0.45, rotate=-12)
        p.star(74, 18, 5.5, "#ffd23f", inner_ratio=0.45, rotate=12)
        p.emoji_at(library, extra, 80, 96, width=13)
    return p


def app_icon(library):
    p = Picture(100, 100, "app")
    fill = p.linear([(0, "#ffb938"), (0.55, "#ff7a59"), (1, "#ff4f8b")], x1=0, y1=0, x2=1, y2=1)
    p.rect(0, 0, 100, 100, fill, rx=22)
    p.circle(50, 50, 38, "#ffffff", opacity=0.22)
    p.circle(50, 50, 28, "#ffffff", opacity=0.18)
    p.emoji(library, library.resolve("open book").stem, 50, 62, 64, fit="art")
    star = p.linear([(0, "#fff27a"), (1, "#ffc21a")])
    p.path(rounded_star_path(50, 27, 22, 0.48), star, stroke="#e48a00", stroke_width=2.2)
    p.star(20, 20, 4, "#ffffff", inner_ratio=0.45)
    p.star(82, 16, 3, "#ffffff", inner_ratio=0.45)
    p.star(84, 34, 2.4, "#ffffff", inner_ratio=0.45)
    return p


def menu_bible(library):
    import math
    p = Picture(320, 240, "mb")
    sky = p.linear([(0, "#7fd0ff"), (1, "#e9f8ff")])
    p.rect(0, 0, 320, 240, sky)
    # Sun with rays at the top right.
    for i in range(16):
        a = math.radians(i * 22.5)
        b = math.radians(i * 22.5 + 9)
        p.path(f"M262 52L{262 + 70 * math.cos(a):.2f} {52 + 70 * math.sin(a):.2f}"
               f"L{262 + 70 * math.cos(b):.2f} {52 + 70 * math.sin(b):.2f}Z", "#fff6b8", opacity=0.55)
    p.emoji(library, library.resolve("sun").stem, 262, 52, 58, fit="art")
    # Rainbow arching behind the book.
    rainbow(p, 160, 192, 150, 13)
    for x, y, w in ((60, 40, 40), (205, 120, 34)):
        p.ellipse(x, y, w, w * 0.32, "#ffffff", opacity=0.9)
        p.ellipse(x - w * 0.35, y - w * 0.12, w * 0.45, w * 0.32, "#ffffff", opacity=0.9)
        p.ellipse(x + w * 0.25, y - w * 0.2, w * 0.5, w * 0.38, "#ffffff", opacity=0.9)
    p.path("M0 190Q90 160 170 184T320 176V240H0Z", "#a6e07a")
    p.path("M0 206Q120 186 220 204T320 198V240H0Z", "#84cc5a")
    p.ellipse(160, 224, 92, 10, "#000000", opacity=0.12)
    p.emoji_at(library, library.resolve("open book").stem, 160, 228, width=150)
    p.emoji(library, library.resolve("dove").stem, 52, 112, 56, fit="art", flip=True, rotate=-8)
    p.emoji(library, library.resolve("sparkles").stem, 268, 170, 30, fit="art")
    return p


RAINBOW = ["#f8312f", "#ff8a1f", "#ffd43b", "#3ec46d", "#3a8fe8", "#8a5cf0"]


def rainbow(p, cx, base, outer, band):
    """Half a ring of coloured bands standing on the line y = base."""
    for i, colour in enumerate(RAINBOW):
        r = outer - band * (i + 0.5)
        p.path(f"M{cx - r:.2f} {base}A{r:.2f} {r:.2f} 0 0 1 {cx + r:.2f} {base}", "none",
               stroke=colour, stroke_width=band + 0.6).attrs["stroke-linecap"] = "butt"


def default_profile(library):
    p = Picture(100, 100, "dp")
    fill = p.radial([(0, "#e6edf7"), (1, "#b7c6dc")], cx=0.38, cy=0.32, r=0.75)
    p.circle(50, 50, 50, fill)
    p.circle(50, 50, 46.5, "none", stroke="#ffffff", stroke_width=2.2, opacity=0.5)
    p.emoji(library, library.resolve("smiling face with smiling eyes").stem, 50, 50, 64, fit="art")
    return p


STAR_PATH = rounded_star_path(50, 53, 47, 0.5, round_by=0.16)


def star_filled():
    p = Picture(100, 100, "st")
    gold = p.linear([(0, "#fff06a"), (0.55, "#ffc928"), (1, "#ff9f0a")])
    p.path(STAR_PATH, gold, stroke="#e07b00", stroke_width=4)
    shine = rounded_star_path(50, 50, 30, 0.5, round_by=0.2)
    p.path(shine, "#ffffff", opacity=0.28)
    return p


def star_empty():
    p = Picture(100, 100, "se")
    p.path(STAR_PATH, "#dde2ea", stroke="#a8b0bd", stroke_width=4)
    return p


def _save(picture, root, relative, written):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    written[relative] = picture.save(path)


def build_avatars(library, root):
    """Writes the avatars; returns {relative path: size in bytes}."""
    written = {}
    for index in range(len(AVATARS)):
        _save(avatar(library, index), root, os.path.join("Resources", "Avatars", f"{index}.svg"), written)
    return written


def build_kids(library, root, modes):
    written = {}
    for mode in modes:
        for step in range(4):
            _save(kid(library, mode, step), root, os.path.join("Resources", mode, "Kids", f"{step}.svg"), written)
    return written


def build_pictures(library, root):
    written = {}
    folder = os.path.join("Resources", "Pictures")
    for name, picture in (("AppIcon", app_icon(library)), ("MenuBible", menu_bible(library)),
                          ("DefaultProfile", default_profile(library)), ("Star", star_filled()),
                          ("StarEmpty", star_empty())):
        _save(picture, root, os.path.join(folder, name + ".svg"), written)
    return written
