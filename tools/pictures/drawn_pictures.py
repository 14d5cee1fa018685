# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures that the emoji art and the generic scene layout cannot make alone.

A manifest line of kind "drawn" names a recipe and, after a colon, the emoji it uses:

    1   ship        drawn   ark
    2   pentecost   drawn   flames over heads: woman | man | person | wind face

Cards (100 x 100): "ark" (a wooden ark with a cabin), "sailing ship" (a wooden ship with a
square sail), "coat of colours" (a long coat in stripes of many colours).
Scenes (320 x 240): "ark at sea", "big fish and ship", "flames over heads",
"basket on river", "up in tree", "path through sea", "five stones" and "rising on cloud"; each docstring says what it shows.
The emoji of a recipe are matched like the names of a scene line and every substitution
is reported the same way.
"""

import hashlib
import os

import backgrounds
import chapters
import fixed_pictures
from svg_compose import Picture

W, H = chapters.SCENE_W, chapters.SCENE_H

WOOD = "#a8683a"
WOOD_DARK = "#7a4522"
WOOD_LIGHT = "#c98a55"
ROOF = "#b5452e"


# -- drawn things ------------------------------------------------------------------------------
def hull(p, cx, bottom, width, height, planks=3):
    """A round-bellied wooden hull whose keel touches `bottom`; returns the deck's y."""
    top = bottom - height
    x0, x1 = cx - width / 2, cx + width / 2
    p.path(f"M{x0 - width * 0.04:.2f} {top:.2f}H{x1 + width * 0.04:.2f}"
           f"Q{x1 - width * 0.06:.2f} {bottom:.2f} {cx + width * 0.28:.2f} {bottom:.2f}"
           f"H{cx - width * 0.28:.2f}Q{x0 + width * 0.06:.2f} {bottom:.2f} {x0 - width * 0.04:.2f} {top:.2f}Z", WOOD)
    for k in range(1, planks + 1):
        y = top + height * k / (planks + 1)
        # The sides curve in towards the keel: each plank line is shorter than the one above.
        inset = width * 0.06 + width * 0.2 * (k / (planks + 1)) ** 2
        p.path(f"M{x0 + inset:.2f} {y:.2f}H{x1 - inset:.2f}", "none", stroke=WOOD_DARK, stroke_width=max(height * 0.05, 0.8))
    p.rect(x0 - width * 0.06, top - height * 0.1, width * 1.12, height * 0.14, WOOD_DARK, rx=height * 0.05)
    return top - height * 0.1


def ark(p, cx, bottom, width):
    """Noah's ark: a wide hull with a wooden house on it, a roof and a window."""
    height = width * 0.3
    deck = hull(p, cx, bottom, width, height)
    house_w, house_h = width * 0.58, width * 0.2
    hx = cx - house_w / 2
    p.rect(hx, deck - house_h, house_w, house_h, WOOD_LIGHT)
    for k in range(1, 4):
        x = hx + house_w * k / 4
        p.path(f"M{x:.2f} {deck - house_h:.2f}V{deck:.2f}", "none", stroke=WOOD, stroke_width=max(width * 0.008, 0.6))
    p.path(f"M{hx - width * 0.05:.2f} {deck - house_h:.2f}L{cx:.2f} {deck - house_h - width * 0.13:.2f}"
           f"L{hx + house_w + width * 0.05:.2f} {deck - house_h:.2f}Z", ROOF)
    p.rect(cx - width * 0.06, deck - house_h * 0.78, width * 0.12, house_h * 0.42, "#5a3216", rx=width * 0.015)
    return {"deck": deck, "house": (hx, deck - house_h, hx + house_w, deck)}


def sailing_ship(p, cx, bottom, width, sail=("#ffffff", "#e8503a")):
    """A wooden ship of old: hull, mast and a square sail in two-colour stripes."""
    height = width * 0.26
    deck = hull(p, cx, bottom, width, height, planks=2)
    mast_top = deck - width * 0.78
    p.rect(cx - width * 0.02, mast_top, width * 0.04, deck - mast_top, WOOD_DARK)
    sail_top, sail_bottom = mast_top + width * 0.06, deck - width * 0.1
    half = width * 0.33
    stripes = 5
    for k in range(stripes):
        y0 = sail_top + (sail_bottom - sail_top) * k / stripes
        y1 = sail_top + (sail_bottom - sail_top) * (k + 1) / stripes
        # The sail bellies out a little towards its middle.
        b0, b1 = _belly(k / stripes), _belly((k + 1) / stripes)
        p.path(f"M{cx - half - b0 * width * 0.04:.2f} {y0:.2f}H{cx + half + b0 * width * 0.04:.2f}"
               f"L{cx + half + b1 * width * 0.04:.2f} {y1:.2f}H{cx - half - b1 * width * 0.04:.2f}Z", sail[k % 2])
    p.rect(cx - half - width * 0.02, sail_top - width * 0.02, half * 2 + width * 0.04, width * 0.03, WOOD_DARK)
    p.path(f"M{cx:.2f} {mast_top:.2f}l{width * 0.12:.2f} {width * 0.04:.2f}l{-width * 0.12:.2f} {width * 0.04:.2f}Z",
           "#3a8fe8")
    return deck


def _belly(t):
    return 4 * t * (1 - t)


COAT_STRIPES = ["#e8503a", "#ff9f1c", "#ffd43b", "#3ec46d", "#3a8fe8", "#8a5cf0", "#ff6fa8"]


def _band(left, right, y0, y1, colour, p):
    """The part of a shape between y0 and y1 whose sides are the functions left(y) and right(y)."""
    p.path(f"M{left(y0):.2f} {y0:.2f}H{right(y0):.2f}L{right(y1):.2f} {y1:.2f}H{left(y1):.2f}Z", colour)


def striped_coat(p, cx, top, height):
    """A long coat with wide sleeves, in stripes of many colours (Joseph's coat)."""
    width = height * 0.62
    body_top, body_bottom = top + height * 0.08, top + height
    shoulder, hem = width * 0.26, width * 0.5

    def body_left(y):
        return cx - shoulder - (hem - shoulder) * (y - body_top) / (body_bottom - body_top)

    def body_right(y):
        return 2 * cx - body_left(y)

    # Sleeves first, behind the body: each a slanted band of stripes.
    sleeve_len, sleeve_w = width * 0.5, height * 0.2
    for side in (-1, 1):
        x_in = cx + side * shoulder * 0.9
        x_out = cx + side * (shoulder + sleeve_len)
        steps = 4
        for k in range(steps):
            a = x_in + (x_out - x_in) * k / steps
            b = x_in + (x_out - x_in) * (k + 1) / steps
            drop0 = height * 0.22 * k / steps
            drop1 = height * 0.22 * (k + 1) / steps
            p.path(f"M{a:.2f} {body_top + drop0:.2f}L{b:.2f} {body_top + drop1:.2f}"
                   f"L{b:.2f} {body_top + drop1 + sleeve_w:.2f}L{a:.2f} {body_top + drop0 + sleeve_w:.2f}Z",
                   COAT_STRIPES[(k + 3) % len(COAT_STRIPES)])
    stripes = len(COAT_STRIPES)
    for k in range(stripes):
        y0 = body_top + (body_bottom - body_top) * k / stripes
        y1 = body_top + (body_bottom - body_top) * (k + 1) / stripes + 0.3
        _band(body_left, body_right, y0, min(y1, body_bottom), COAT_STRIPES[k], p)
    # The neck opening and the line where the coat closes.
    p.path(f"M{cx - shoulder * 0.55:.2f} {body_top:.2f}L{cx:.2f} {body_top + height * 0.2:.2f}"
           f"L{cx + shoulder * 0.55:.2f} {body_top:.2f}Z", "#fff3dc")
    p.path(f"M{cx:.2f} {body_top + height * 0.2:.2f}V{body_bottom:.2f}", "none", stroke="#ffffff",
           stroke_width=height * 0.018, opacity=0.7)
    p.rect(body_left(top + height * 0.5) + 1, top + height * 0.46, body_right(top + height * 0.5) - body_left(top + height * 0.5) - 2,
           height * 0.05, "#7a4522", opacity=0.85)


def flame_above(p, library, box, size):
    """A small flame resting just above the head in `box` (x0, y0, x1, y1)."""
    cx = (box[0] + box[2]) / 2
    p.emoji(library, library.resolve("fire").stem, cx, box[1] - size * 0.55, size, fit="art")


# -- cards -----------------------------------------------------------------------------------
def _card(name):
    p = Picture(100, 100, "d")
    pick = int(hashlib.md5(name.encode("utf-8")).hexdigest(), 16)
    _, inner, outer = chapters.PASTELS[pick % len(chapters.PASTELS)]
    fill = p.radial([(0, inner), (0.55, inner), (1, outer)], cx=0.5, cy=0.45, r=0.72)
    p.rect(0, 0, 100, 100, fill, rx=20)
    p.ellipse(50, 84, 30, 4.5, "#000000", opacity=0.07)
    return p


def card_ark(library, entry, items):
    p = _card(entry.name + "sky")
    p.path("M8 78q10 -6 21 0t21 0t21 0t21 0", "none", stroke="#3a8fe8", stroke_width=3.5, opacity=0.8)
    ark(p, 50, 82, 84)
    return p


def card_sailing_ship(library, entry, items):
    p = _card(entry.name)
    p.path("M8 84q10 -6 21 0t21 0t21 0t21 0", "none", stroke="#3a8fe8", stroke_width=3.5, opacity=0.8)
    sailing_ship(p, 50, 86, 76)
    return p


def card_coat(library, entry, items):
    p = _card(entry.name + "coat")
    striped_coat(p, 50, 12, 72)
    return p


# -- scenes ----------------------------------------------------------------------------------
def _scene(entry, bg):
    p = Picture(W, H, "c")
    seed = int(hashlib.md5(entry.name.encode()).hexdigest(), 16) % 100000
    ground = backgrounds.draw(p, bg, seed)
    return p, ground


def _place(p, library, item, cx, bottom, size, flip=False):
    """An emoji standing on `bottom`, `size` across its larger side; returns its box."""
    placed = chapters.Placed(item, chapters.kind_of(item), cx, bottom, size, 4, flip=flip, shadow=False)
    chapters.draw_placed(p, placed, "drawn")
    return placed.box()


def scene_ark_at_sea(library, entry, items):
    """The ark afloat under a rainbow, animals looking out over its side, the dove with its leaf."""
    p, _ = _scene(entry, "sea")
    fixed_pictures.rainbow(p, W * 0.5, H * 0.5 + 6, W * 0.44, W * 0.44 * 0.075)
    birds = [i for i in items if chapters.base_stem(i.stem) in chapters.FLYING_STEMS]
    animals = [i for i in items if i not in birds and chapters.base_stem(i.stem) != "rainbow"]
    width = 224
    parts = ark(p, W * 0.5, H - 26, width)
    # Animals stand on the deck either side of the house; the rail in front hides their feet.
    house = parts["house"]
    for item, x in zip(animals, ((W * 0.5 - width * 0.55 + house[0]) / 2 + 2, (W * 0.5 + width * 0.55 + house[2]) / 2 - 2)):
        _place(p, library, item, x, parts["deck"] + 8, 62, flip=x < W * 0.5)
    p.rect(W * 0.5 - width * 0.56, parts["deck"] - 1, width * 1.12, width * 0.3 * 0.14, WOOD_DARK, rx=width * 0.015)
    for item in birds[:1]:
        p.emoji(library, item.stem, W * 0.8, H * 0.2, 52, fit="art")
    p.path(f"M0 {H - 30}" + f"q{W / 16:.2f} -8 {W / 8:.2f} 0" * 8 + f"V{H}H0Z", "#2f8fd6", opacity=0.85)
    return p


def scene_big_fish_and_ship(library, entry, items):
    """A stormy sea: a wooden ship on the waves behind, the big fish in front with the man."""
    p, _ = _scene(entry, "sea")
    p.emoji(library, library.resolve("cloud with lightning and rain").stem, W * 0.8, 34, 56, fit="art")
    sailing_ship(p, W * 0.22, H * 0.5 + 28, 86)
    main, rest = items[0], items[1:]
    _place(p, library, main, W * 0.58, H - 10, 150)
    people = [i for i in rest if chapters.kind_of(i) == "person"]
    for item in people[:1]:
        _place(p, library, item, W * 0.2, H - 16, 64)
    waves = [i for i in rest if chapters.base_stem(i.stem) == "water-wave"]
    for item in waves[:1]:
        p.emoji(library, item.stem, W * 0.9, H - 30, 52, fit="art")
    return p


def scene_flames_over_heads(library, entry, items):
    """Friends in a room, a small flame resting above each head, the wind blowing in."""
    p, ground = _scene(entry, "room")
    people = [i for i in items if chapters.kind_of(i) == "person"]
    others = [i for i in items if i not in people]
    for item in others[:1]:
        p.emoji(library, item.stem, W * 0.84, 46, 50, fit="art", flip=True)
    row = []
    for item in people:
        placed = chapters.Placed(item, "person", 0, H - 8, 70, 4, shadow=False)
        row.append((placed, chapters._scaled_box(item, placed.size)[0]))
    chapters._pack_row(row, W, 14, W - 14)
    for placed, _ in row:
        chapters.draw_placed(p, placed, entry.name)
        x0, y0, x1, y1 = placed.box()
        flame_above(p, library, (x0, y0 + 2, x1, y1), 26)
    return p


def scene_basket_on_river(library, entry, items):
    """A baby lying in a basket that floats on a wide river among reeds; a princess on the bank."""
    p, _ = _scene(entry, "sky")
    baby, basket, rest = items[0], items[1], items[2:]
    top = H * 0.6
    p.path(f"M0 {top:.2f}Q{W * 0.5:.2f} {top - 10:.2f} {W:.2f} {top + 4:.2f}V{H}H0Z", p.linear([(0, "#6cc4f0"), (1, "#2f8fd6")]))
    for k in range(3):
        y = top + 18 + k * 22
        p.path(f"M{8 + k * 14} {y:.2f}" + "q10 -5 20 0t20 0" * 3, "none", stroke="#ffffff", stroke_width=1.8, opacity=0.4)
    reed = library.resolve("sheaf of rice").stem
    for x, y, size in ((22, top + 10, 54), (52, top + 16, 44), (300, top + 8, 50)):
        p.emoji(library, reed, x, y - size * 0.4, size, fit="art")
    # The baby first, then the basket in front of its lower half: the baby lies in it.
    bx, water_y = W * 0.4, H - 44
    p.emoji(library, baby.stem, bx, water_y - 52, 48, fit="art")
    p.emoji(library, basket.stem, bx, water_y - 26, 88, fit="art")
    # Water laps over the bottom of the basket, so it floats instead of standing.
    p.path(f"M{bx - 60:.2f} {water_y - 2:.2f}" + "q7.5 -5 15 0t15 0" * 4 + f"V{water_y + 10:.2f}H{bx - 60:.2f}Z",
           "#2f8fd6", opacity=0.75)
    p.path(f"M{bx - 60:.2f} {water_y - 2:.2f}" + "q7.5 -5 15 0t15 0" * 4, "none", stroke="#ffffff", stroke_width=2,
           opacity=0.8)
    for item in rest[:1]:
        _place(p, library, item, W * 0.8, H * 0.72, 96)
    return p


def scene_up_in_tree(library, entry, items):
    """A small man sitting up in the branches of a big tree; other things beside it."""
    p, ground = _scene(entry, "meadow")
    person, tree, rest = items[0], items[1], items[2:]
    tx, tree_size = W * 0.44, 200
    box = p.emoji(library, tree.stem, tx, H - 8 - tree_size / 2, tree_size, fit="art")
    crown_y = box[1] + (box[3] - box[1]) * 0.36
    # Shoulders and head among the leaves, a little off the middle, on a branch.
    p.path(f"M{tx - 34:.2f} {crown_y + 28:.2f}Q{tx:.2f} {crown_y + 18:.2f} {tx + 40:.2f} {crown_y + 30:.2f}", "none",
           stroke="#7a4522", stroke_width=6)
    chapters.bust(p, library, person.stem, tx + 10, crown_y + 26, 44, chapters.SHIRTS[3])
    slots = [(W * 0.86, 84), (W * 0.13, 52)]
    for item, (x, size) in zip(rest, slots):
        _place(p, library, item, x, H - 10, size)
    return p


def scene_path_through_sea(library, entry, items):
    """A dry path between two high walls of water, the people walking along it."""
    p, ground = _scene(entry, "desert")
    wall = p.linear([(0, "#6cc4f0"), (1, "#1f77c4")])
    for x0, x1 in ((0, W * 0.3), (W * 0.7, W)):
        inner = x1 if x0 == 0 else x0
        outer = x0 if x0 == 0 else x1
        lean = 10 if x0 == 0 else -10
        p.path(f"M{outer:.2f} {H}V{H * 0.16:.2f}Q{(outer + inner) / 2:.2f} {H * 0.08:.2f} {inner + lean:.2f} {H * 0.18:.2f}"
               f"L{inner:.2f} {H}Z", wall)
        for k in range(4):
            y = H * 0.3 + k * 34
            a, b = sorted((outer, inner))
            p.path(f"M{a + 6:.2f} {y:.2f}" + f"q{(b - a - 12) / 6:.2f} -6 {(b - a - 12) / 3:.2f} 0" * 3, "none",
                   stroke="#ffffff", stroke_width=2, opacity=0.45)
    row = []
    for item in items:
        placed = chapters.Placed(item, chapters.kind_of(item), 0, H - 8, 80, 4, shadow=True)
        row.append((placed, chapters._scaled_box(item, placed.size)[0]))
    chapters._pack_row(row, W, W * 0.3 + 4, W * 0.7 - 4)
    for placed, _ in row:
        chapters.draw_placed(p, placed, entry.name)
    return p


def scene_five_stones(library, entry, items):
    """A shepherd boy by a little stream with five smooth stones at his feet; the others beside him."""
    p, ground = _scene(entry, "meadow")
    p.path(f"M0 {H - 44}Q{W * 0.3:.2f} {H - 60} {W * 0.55:.2f} {H - 40}T{W} {H - 36}V{H - 22}"
           f"Q{W * 0.6:.2f} {H - 26} {W * 0.3:.2f} {H - 14}T0 {H - 18}Z", "#5ab8ea")
    main, rest = items[0], items[1:]
    _place(p, library, main, W * 0.36, H - 20, 100)
    for item, (x, size) in zip(rest, ((W * 0.12, 66), (W * 0.88, 70))):
        _place(p, library, item, x, H - 22, size, flip=x < W * 0.5)
    # Five pebbles on the bank beside the boy, each a little different.
    for k in range(5):
        x, y = W * 0.55 + k * 21, H - 16 - (k % 2) * 9
        rx, ry = 10 - (k % 2) * 1.5, 7 + (k % 3) * 0.7
        p.ellipse(x, y, rx, ry, "#8c96a1")
        p.ellipse(x - rx * 0.3, y - ry * 0.35, rx * 0.4, ry * 0.3, "#ffffff", opacity=0.5)
    return p


def scene_rising_on_cloud(library, entry, items):
    """The first person high in the sky, a cloud under them; the others on the hill below look up."""
    p, ground = _scene(entry, "sky")
    main, rest = items[0], items[1:]
    sparkles = library.resolve("sparkles").stem
    for x, y, size in ((W * 0.3, 30, 26), (W * 0.7, 36, 30)):
        p.emoji(library, sparkles, x, y, size, fit="art")
    chapters.bust(p, library, main.stem, W * 0.5, 124, 70, chapters.SHIRTS[0])
    cloud = library.resolve("cloud").stem
    p.emoji(library, cloud, W * 0.5, 136, 124, fit="art")
    row = []
    for item in rest:
        placed = chapters.Placed(item, "person", 0, H - 6, 58, 4, shadow=False)
        row.append((placed, chapters._scaled_box(item, placed.size)[0]))
    # Friends stand apart, to the left and the right of the middle, leaving the sky above them open.
    left, right = row[: (len(row) + 1) // 2], row[(len(row) + 1) // 2:]
    chapters._pack_row(left, W, 8, W * 0.42)
    chapters._pack_row(right, W, W * 0.58, W - 8)
    for placed, _ in row:
        chapters.draw_placed(p, placed, entry.name)
    return p


RECIPES = {
    "ark": (card_ark, 0),
    "sailing ship": (card_sailing_ship, 0),
    "coat of colours": (card_coat, 0),
    "ark at sea": (scene_ark_at_sea, 2),
    "big fish and ship": (scene_big_fish_and_ship, 1),
    "flames over heads": (scene_flames_over_heads, 1),
    "basket on river": (scene_basket_on_river, 2),
    "up in tree": (scene_up_in_tree, 2),
    "path through sea": (scene_path_through_sea, 1),
    "five stones": (scene_five_stones, 1),
    "rising on cloud": (scene_rising_on_cloud, 2),
}


def parse(text):
    """(recipe, [emoji names]) of a drawn line's emoji column."""
    recipe, _, rest = text.partition(":")
    return recipe.strip().lower(), [n.strip() for n in rest.split("|") if n.strip()]


def build_entry(library, entry, out_root, where, written, failures):
    """Draws one manifest line of kind "drawn"; returns the bytes written (0 on failure)."""
    recipe, names = parse(entry.emoji[0])
    if recipe not in RECIPES:
        failures.append(f"{where} (line {entry.line}): no drawn recipe {recipe!r}; known: {', '.join(sorted(RECIPES))}")
        return 0
    make, needed = RECIPES[recipe]
    substitutions, items, missing = [], [], []
    for name in names:
        item = chapters.resolve_item(library, name, where, None, substitutions)
        (items.append(item) if item is not None and item.stem else missing.append(name))
    if missing or len(items) < needed:
        failures.append(f"{where} (line {entry.line}): recipe {recipe!r} needs {needed} emoji"
                        + (f"; none for {', '.join(repr(m) for m in missing)}" if missing else ""))
        return 0
    for line in substitutions:
        print("  substituted " + line, flush=True)
    path = os.path.join(out_root, entry.relative)
    try:
        picture = make(library, entry, items)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        size = picture.save(path)
    except Exception as error:  # named like every other picture that could not be made
        failures.append(f"{where} (line {entry.line}): {type(error).__name__}: {error}")
        return 0
    written.add(os.path.normpath(path))
    return size
