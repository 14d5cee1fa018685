# SPDX-License-Identifier: GPL-3.0-or-later
"""Country flags drawn from simple shapes.

The emoji art has no country flags, so a manifest's "flag: Japan" is drawn
here: a cloth on a pole, in the flag's main colours and shapes, simplified the
way a child would paint it (no fine emblems, which vanish at card size).
The cloth is designed in a 30 x 20 box.
"""

import math

from svg_compose import Element, fmt, star_path

RED, WHITE, BLUE, GREEN, YELLOW, BLACK = "#e8112d", "#ffffff", "#0a3a9e", "#009246", "#ffcd00", "#222222"

# Each flag is a list of shapes: ("h", colours[, weights]) horizontal bands, ("v", colours[, weights])
# vertical bands, ("rect", colour, x, y, w, h), ("disc", colour, cx, cy, r), ("star", colour, cx, cy, r[, points]),
# ("cross", colour, x, y, thickness) a Nordic or centred cross through (x, y),
# ("saltire", colour, thickness), ("tri", colour, depth) a triangle from the hoist,
# ("diamond", colour), ("crescent", colour, cx, cy, r), ("maple", colour).
FLAGS = {
    "afghanistan": [("v", [BLACK, "#be0000", "#009900"])],
    "argentina": [("h", ["#74acdf", WHITE, "#74acdf"]), ("disc", "#f6b40e", 15, 10, 2.6)],
    "australia": [("rect", "#012169", 0, 0, 30, 20), ("cross", WHITE, 7.5, 5, 2.2), ("cross", RED, 7.5, 5, 1.2),
                  ("star", WHITE, 7.5, 15, 2.4, 7), ("star", WHITE, 22.5, 5, 1.3, 7), ("star", WHITE, 25, 10, 1.3, 7),
                  ("star", WHITE, 22.5, 16, 1.3, 7), ("star", WHITE, 20, 9.5, 1.1, 7)],
    "austria": [("h", ["#ed2939", WHITE, "#ed2939"])],
    "belgium": [("v", [BLACK, "#fdda24", "#ef3340"])],
    "bolivia": [("h", ["#d52b1e", "#f9e300", "#007934"])],
    "brazil": [("rect", "#009c3b", 0, 0, 30, 20), ("diamond", "#ffdf00"), ("disc", "#002776", 15, 10, 4.6)],
    "canada": [("v", ["#d80621", WHITE, "#d80621"], [1, 2, 1]), ("maple", "#d80621")],
    "chile": [("h", [WHITE, "#d52b1e"]), ("rect", "#0039a6", 0, 0, 10, 10), ("star", WHITE, 5, 5, 2.6)],
    "china": [("rect", "#de2910", 0, 0, 30, 20), ("star", "#ffde00", 5, 5, 3), ("star", "#ffde00", 10, 2, 1),
              ("star", "#ffde00", 12, 4, 1), ("star", "#ffde00", 12, 7, 1), ("star", "#ffde00", 10, 9, 1)],
    "colombia": [("h", ["#fcd116", "#003893", "#ce1126"], [2, 1, 1])],
    "costa-rica": [("h", ["#002b7f", WHITE, "#ce1126", WHITE, "#002b7f"], [1, 1, 2, 1, 1])],
    "croatia": [("h", ["#ff0000", WHITE, "#171796"]), ("rect", "#ff0000", 12, 5, 6, 7),
                ("rect", WHITE, 12, 5, 2, 2), ("rect", WHITE, 16, 5, 2, 2), ("rect", WHITE, 14, 7, 2, 2),
                ("rect", WHITE, 12, 9, 2, 2), ("rect", WHITE, 16, 9, 2, 2)],
    "cuba": [("h", ["#002a8f", WHITE, "#002a8f", WHITE, "#002a8f"]), ("tri", "#cb1515", 13), ("star", WHITE, 4.5, 10, 2.4)],
    "czechia": [("h", [WHITE, "#d7141a"]), ("tri", "#11457e", 15)],
    "denmark": [("rect", "#c8102e", 0, 0, 30, 20), ("cross", WHITE, 11, 10, 2.6)],
    "dominican-republic": [("rect", WHITE, 0, 0, 30, 20), ("rect", "#002d62", 0, 0, 13.5, 8.5),
                           ("rect", "#ce1126", 16.5, 0, 13.5, 8.5), ("rect", "#ce1126", 0, 11.5, 13.5, 8.5),
                           ("rect", "#002d62", 16.5, 11.5, 13.5, 8.5)],
    "ecuador": [("h", ["#ffd100", "#0072ce", "#ef3340"], [2, 1, 1])],
    "egypt": [("h", ["#ce1126", WHITE, BLACK]), ("disc", "#c09300", 15, 10, 2)],
    "el-salvador": [("h", ["#0f47af", WHITE, "#0f47af"])],
    "england": [("rect", WHITE, 0, 0, 30, 20), ("cross", "#ce1124", 15, 10, 3)],
    "estonia": [("h", ["#0072ce", BLACK, WHITE])],
    "ethiopia": [("h", ["#078930", "#fcdd09", "#da121a"]), ("disc", "#0f47af", 15, 10, 4), ("star", "#fcdd09", 15, 10, 3)],
    "finland": [("rect", WHITE, 0, 0, 30, 20), ("cross", "#002f6c", 11, 10, 4)],
    "france": [("v", ["#0055a4", WHITE, "#ef4135"])],
    "germany": [("h", [BLACK, "#dd0000", "#ffce00"])],
    "ghana": [("h", ["#ce1126", "#fcd116", "#006b3f"]), ("star", BLACK, 15, 10, 3)],
    "greece": [("h", ["#0d5eaf", WHITE] * 4 + ["#0d5eaf"]), ("rect", "#0d5eaf", 0, 0, 11.1, 11.1),
               ("cross", WHITE, 5.55, 5.55, 2.2, True)],
    "guatemala": [("v", ["#4997d0", WHITE, "#4997d0"]), ("disc", "#6aa84f", 15, 10, 2.4)],
    "honduras": [("h", ["#0073cf", WHITE, "#0073cf"]), ("star", "#0073cf", 15, 10, 1.4)],
    "hungary": [("h", ["#ce2939", WHITE, "#477050"])],
    "iceland": [("rect", "#02529c", 0, 0, 30, 20), ("cross", WHITE, 11, 10, 4.4), ("cross", "#dc1e35", 11, 10, 2.2)],
    "india": [("h", ["#ff9933", WHITE, "#138808"]), ("disc", "#000080", 15, 10, 2.6), ("disc", WHITE, 15, 10, 2),
              ("disc", "#000080", 15, 10, 0.7)],
    "indonesia": [("h", ["#ce1126", WHITE])],
    "ireland": [("v", ["#169b62", WHITE, "#ff883e"])],
    "israel": [("rect", WHITE, 0, 0, 30, 20), ("rect", "#0038b8", 0, 2.5, 30, 2.5), ("rect", "#0038b8", 0, 15, 30, 2.5),
               ("star6", "#0038b8", 15, 10, 4)],
    "italy": [("v", ["#009246", WHITE, "#ce2b37"])],
    "jamaica": [("rect", "#009b3a", 0, 0, 30, 20), ("tri", BLACK, 12), ("tri_right", BLACK, 12), ("saltire", "#fed100", 3)],
    "japan": [("rect", WHITE, 0, 0, 30, 20), ("disc", "#bc002d", 15, 10, 6)],
    "kenya": [("h", [BLACK, WHITE, "#bb0000", WHITE, "#006600"], [6, 1, 6, 1, 6]),
              ("ellipse", "#bb0000", 15, 10, 3, 7), ("ellipse", BLACK, 15, 10, 1.2, 5)],
    "lithuania": [("h", ["#fdb913", "#006a44", "#c1272d"])],
    "latvia": [("h", ["#9e3039", WHITE, "#9e3039"], [2, 1, 2])],
    "luxembourg": [("h", ["#ed2939", WHITE, "#00a1de"])],
    "mexico": [("v", ["#006847", WHITE, "#ce1126"]), ("disc", "#8c5a2b", 15, 10, 2.8), ("disc", "#6aa84f", 15, 11.5, 1.2)],
    "morocco": [("rect", "#c1272d", 0, 0, 30, 20), ("star_outline", "#006233", 15, 10, 5)],
    "netherlands": [("h", ["#ae1c28", WHITE, "#21468b"])],
    "new-zealand": [("rect", "#012169", 0, 0, 30, 20), ("cross", WHITE, 7.5, 5, 2.2), ("cross", RED, 7.5, 5, 1.2),
                    ("star", RED, 22.5, 5, 1.4), ("star", RED, 25, 10, 1.4), ("star", RED, 22.5, 16, 1.4),
                    ("star", RED, 20, 9.5, 1.2)],
    "nicaragua": [("h", ["#0067c6", WHITE, "#0067c6"]), ("disc", "#c8a400", 15, 10, 1.8)],
    "nigeria": [("v", ["#008751", WHITE, "#008751"])],
    "norway": [("rect", "#ba0c2f", 0, 0, 30, 20), ("cross", WHITE, 11, 10, 4.4), ("cross", "#00205b", 11, 10, 2.2)],
    "pakistan": [("rect", "#01411c", 0, 0, 30, 20), ("rect", WHITE, 0, 0, 7.5, 20),
                 ("crescent", WHITE, 18.5, 10, 5.5), ("star", WHITE, 21.5, 7, 1.6)],
    "panama": [("rect", WHITE, 0, 0, 30, 20), ("rect", "#d21034", 15, 0, 15, 10), ("rect", "#005293", 0, 10, 15, 10),
               ("star", "#005293", 7.5, 5, 2.2), ("star", "#d21034", 22.5, 15, 2.2)],
    "paraguay": [("h", ["#d52b1e", WHITE, "#0038a8"]), ("disc", "#f6b40e", 15, 10, 1.8)],
    "peru": [("v", ["#d91023", WHITE, "#d91023"])],
    "philippines": [("h", ["#0038a8", "#ce1126"]), ("tri", WHITE, 17), ("disc", "#fcd116", 5.5, 10, 2.2)],
    "poland": [("h", [WHITE, "#dc143c"])],
    "portugal": [("v", ["#006600", "#ff0000"], [2, 3]), ("disc", "#ffcc00", 12, 10, 4), ("disc", "#ff0000", 12, 10, 2.8),
                 ("rect", WHITE, 10.6, 8.2, 2.8, 3.6)],
    "puerto-rico": [("h", ["#ed0000", WHITE, "#ed0000", WHITE, "#ed0000"]), ("tri", "#0050f0", 14),
                    ("star", WHITE, 4.7, 10, 2.4)],
    "romania": [("v", ["#002b7f", "#fcd116", "#ce1126"])],
    "russia": [("h", [WHITE, "#0039a6", "#d52b1e"])],
    "scotland": [("rect", "#005eb8", 0, 0, 30, 20), ("saltire", WHITE, 3.2)],
    "senegal": [("v", ["#00853f", "#fdef42", "#e31b23"]), ("star", "#00853f", 15, 10, 3)],
    "south-africa": [("h", ["#e03c31", WHITE, "#007749", WHITE, "#001489"], [6, 1.3, 5.4, 1.3, 6]),
                     ("tri", WHITE, 15), ("tri", "#007749", 13), ("tri", "#ffb81c", 9.5), ("tri", BLACK, 8)],
    "south-korea": [("rect", WHITE, 0, 0, 30, 20), ("disc", "#cd2e3a", 15, 10, 5),
                    ("half_disc", "#0047a0", 15, 10, 5)],
    "spain": [("h", ["#aa151b", "#f1bf00", "#aa151b"], [1, 2, 1]), ("rect", "#aa151b", 7, 7.5, 3, 5)],
    "sweden": [("rect", "#006aa7", 0, 0, 30, 20), ("cross", "#fecc00", 11, 10, 3.2)],
    "switzerland": [("rect", "#da291c", 0, 0, 30, 20), ("cross", WHITE, 15, 10, 3, True, 6)],
    "thailand": [("h", ["#a51931", WHITE, "#2d2a4a", WHITE, "#a51931"], [1, 1, 2, 1, 1])],
    "turkey": [("rect", "#e30a17", 0, 0, 30, 20), ("crescent", WHITE, 11, 10, 5), ("star", WHITE, 16.5, 10, 2)],
    "ukraine": [("h", ["#0057b7", "#ffd700"])],
    "united-kingdom": [("rect", "#012169", 0, 0, 30, 20), ("saltire", WHITE, 4), ("saltire", "#c8102e", 1.4),
                       ("cross", WHITE, 15, 10, 6, True), ("cross", "#c8102e", 15, 10, 3.4, True)],
    "united-states": [("h", ["#b22234", WHITE] * 6 + ["#b22234"]), ("rect", "#3c3b6e", 0, 0, 12, 10.8),
                      ] + [("star", WHITE, 1.6 + 2.2 * (i % 5), 1.6 + 1.9 * (i // 5), 0.75) for i in range(25)],
    "uruguay": [("h", [WHITE, "#0038a8"] * 4 + [WHITE]), ("rect", WHITE, 0, 0, 11, 11.1),
                ("disc", "#fcd116", 5.5, 5.5, 3)],
    "venezuela": [("h", ["#ffcc00", "#00247d", "#cf142b"])] + [
        ("star", WHITE, 15 + 5.5 * math.cos(math.radians(200 + 17.5 * i)), 11.5 + 5.5 * math.sin(math.radians(200 + 17.5 * i)), 0.8)
        for i in range(8)],
    "vietnam": [("rect", "#da251d", 0, 0, 30, 20), ("star", "#ffff00", 15, 10.5, 6)],
    "wales": [("h", [WHITE, "#00b140"]), ("disc", "#d30731", 15, 10, 4.2)],
}

# Other names of the same countries.
ALIASES = {
    "usa": "united-states", "us": "united-states", "united-states-of-america": "united-states", "america": "united-states",
    "uk": "united-kingdom", "great-britain": "united-kingdom", "britain": "united-kingdom",
    "holland": "netherlands", "the-netherlands": "netherlands", "korea": "south-korea", "republic-of-korea": "south-korea",
    "czech-republic": "czechia", "turkiye": "turkey", "espana": "spain", "deutschland": "germany",
    "brasil": "brazil", "mexico-flag": "mexico", "people-s-republic-of-china": "china",
}


def country_key(name):
    key = name.strip().lower().replace("&", "and")
    key = "".join(c if c.isalnum() else "-" for c in key).strip("-")
    while "--" in key:
        key = key.replace("--", "-")
    return ALIASES.get(key, key)


def has_flag(country):
    return country_key(country) in FLAGS


def _bands(shape, horizontal):
    colours = shape[1]
    weights = shape[2] if len(shape) > 2 else [1] * len(colours)
    total = float(sum(weights))
    out, at = [], 0.0
    for colour, weight in zip(colours, weights):
        size = (20 if horizontal else 30) * weight / total
        if horizontal:
            out.append(Element("rect", {"x": "0", "y": fmt(at), "width": "30", "height": fmt(size + 0.05), "fill": colour}))
        else:
            out.append(Element("rect", {"x": fmt(at), "y": "0", "width": fmt(size + 0.05), "height": "20", "fill": colour}))
        at += size
    return out


def _cloth_elements(shapes, picture):
    out = []
    for shape in shapes:
        kind = shape[0]
        if kind == "h":
            out += _bands(shape, True)
        elif kind == "v":
            out += _bands(shape, False)
        elif kind == "rect":
            _, colour, x, y, w, h = shape
            out.append(Element("rect", {"x": fmt(x), "y": fmt(y), "width": fmt(w), "height": fmt(h), "fill": colour}))
        elif kind == "disc":
            _, colour, cx, cy, r = shape
            out.append(Element("circle", {"cx": fmt(cx), "cy": fmt(cy), "r": fmt(r), "fill": colour}))
        elif kind == "ellipse":
            _, colour, cx, cy, rx, ry = shape
            out.append(Element("ellipse", {"cx": fmt(cx), "cy": fmt(cy), "rx": fmt(rx), "ry": fmt(ry), "fill": colour}))
        elif kind == "half_disc":
            _, colour, cx, cy, r = shape
            out.append(Element("path", {"d": f"M{fmt(cx - r)} {fmt(cy)}A{fmt(r)} {fmt(r)} 0 0 0 {fmt(cx + r)} {fmt(cy)}Z",
                                        "fill": colour}))
        elif kind == "star":
            _, colour, cx, cy, r, *points = shape
            out.append(Element("path", {"d": star_path(cx, cy, r, 0.45 if not points else 0.5, points[0] if points else 5),
                                        "fill": colour}))
        elif kind == "star6":
            _, colour, cx, cy, r = shape
            for rot in (0, 180):
                pts = [(cx + r * math.sin(math.radians(rot + a)), cy - r * math.cos(math.radians(rot + a))) for a in (0, 120, 240)]
                out.append(Element("path", {"d": "M" + "L".join(f"{fmt(x)} {fmt(y)}" for x, y in pts) + "Z",
                                            "fill": "none", "stroke": colour, "stroke-width": "0.9"}))
        elif kind == "star_outline":
            _, colour, cx, cy, r = shape
            out.append(Element("path", {"d": star_path(cx, cy, r, 0.38), "fill": "none", "stroke": colour,
                                        "stroke-width": "0.9", "stroke-linejoin": "round"}))
        elif kind == "cross":
            _, colour, x, y, t, *rest = shape
            centred = rest[0] if rest else False
            if centred and len(rest) > 1:
                arm = rest[1]
                out.append(Element("rect", {"x": fmt(x - t / 2), "y": fmt(y - arm), "width": fmt(t), "height": fmt(2 * arm), "fill": colour}))
                out.append(Element("rect", {"x": fmt(x - arm), "y": fmt(y - t / 2), "width": fmt(2 * arm), "height": fmt(t), "fill": colour}))
            else:
                # Through the whole cloth, or (Greek canton) through its own square.
                w = 30 if not centred or x >= 10 else x * 2
                h = 20 if not centred or y >= 10 else y * 2
                out.append(Element("rect", {"x": fmt(x - t / 2), "y": "0", "width": fmt(t), "height": fmt(h), "fill": colour}))
                out.append(Element("rect", {"x": "0", "y": fmt(y - t / 2), "width": fmt(w), "height": fmt(t), "fill": colour}))
        elif kind == "saltire":
            _, colour, t = shape
            for d in ("M0 0L30 20", "M30 0L0 20"):
                out.append(Element("path", {"d": d, "stroke": colour, "stroke-width": fmt(t), "fill": "none"}))
        elif kind == "tri":
            _, colour, depth = shape
            out.append(Element("path", {"d": f"M0 0L{fmt(depth)} 10L0 20Z", "fill": colour}))
        elif kind == "tri_right":
            _, colour, depth = shape
            out.append(Element("path", {"d": f"M30 0L{fmt(30 - depth)} 10L30 20Z", "fill": colour}))
        elif kind == "diamond":
            _, colour = shape
            out.append(Element("path", {"d": "M15 2L28 10L15 18L2 10Z", "fill": colour}))
        elif kind == "crescent":
            _, colour, cx, cy, r = shape
            # A moon opening to the fly: two arcs between the same tips.
            top, bottom = cy - r * 0.86, cy + r * 0.86
            tip = cx + r * 0.5
            out.append(Element("path", {"d": f"M{fmt(tip)} {fmt(top)}A{fmt(r)} {fmt(r)} 0 1 0 {fmt(tip)} {fmt(bottom)}"
                                             f"A{fmt(r * 0.8)} {fmt(r * 0.8)} 0 1 1 {fmt(tip)} {fmt(top)}Z", "fill": colour}))
        elif kind == "maple":
            _, colour = shape
            d = ("M15 3.2L16.3 5.8L17.8 5.2L17.2 9.2L19.4 7L19.9 8.4L22.2 8L21.4 10.6L22.4 11.2L18.6 14.2L19 15.6"
                 "L15.4 15.1L15.5 18H14.5L14.6 15.1L11 15.6L11.4 14.2L7.6 11.2L8.6 10.6L7.8 8L10.1 8.4L10.6 7"
                 "L12.8 9.2L12.2 5.2L13.7 5.8Z")
            out.append(Element("path", {"d": d, "fill": colour}))
        else:
            raise ValueError(f"unknown flag shape {kind}")
    return out


def draw_flag(picture, country, cx, bottom, height, pole=True):
    """A flag on a pole standing on `bottom`, `height` tall, centred on cx.

    Returns its bounds. Without a pole, the cloth alone fills a 3:2 box of that height.
    """
    shapes = FLAGS[country_key(country)]
    if pole:
        cloth_w = height * 0.78
        cloth_h = cloth_w * 2 / 3
        pole_x = cx - cloth_w / 2
        top = bottom - height
        x0 = pole_x + 1.2
        y0 = top + height * 0.06
    else:
        cloth_h = height
        cloth_w = height * 1.5
        x0 = cx - cloth_w / 2
        y0 = bottom - height
    scale_x, scale_y = cloth_w / 30, cloth_h / 20
    group = Element("g", {"transform": f"translate({fmt(x0)} {fmt(y0)}) scale({fmt(scale_x)} {fmt(scale_y)})"})
    # A gentle wave: the cloth's colours, then light and shade bands across it.
    for element in _cloth_elements(shapes, picture):
        group.add(element)
    shade = picture.linear([(0, "#ffffff", 0.0), (0.3, "#ffffff", 0.28), (0.55, "#000000", 0.0),
                            (0.8, "#000000", 0.14), (1, "#000000", 0.0)], x1=0, y1=0, x2=1, y2=0)
    group.add(Element("rect", {"x": "0", "y": "0", "width": "30", "height": "20", "fill": shade}))
    group.add(Element("rect", {"x": "0", "y": "0", "width": "30", "height": "20", "fill": "none",
                               "stroke": "#000000", "stroke-opacity": "0.18", "stroke-width": "0.5"}))
    if pole:
        picture.ellipse(pole_x, bottom, height * 0.12, height * 0.025, "#000000", opacity=0.15)
        picture.rect(pole_x - height * 0.025, top, height * 0.05, height, "#8a6a4a", rx=height * 0.02)
        picture.circle(pole_x, top, height * 0.045, "#f4c542")
    picture.add(group)
    if pole:
        return (pole_x - height * 0.05, top - height * 0.045, x0 + cloth_w, bottom)
    return (x0, y0, x0 + cloth_w, y0 + cloth_h)
