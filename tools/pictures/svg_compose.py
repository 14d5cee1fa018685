# SPDX-License-Identifier: GPL-3.0-or-later
"""Writing pictures out of emoji: one emoji copied, or several placed on a background.

What comes out stays inside what SDL2_image's built-in rasteriser draws:
paths, basic shapes, groups with transforms and linear/radial gradients.
Clip paths, masks and filters of the source art are dropped (the few emoji
that have them look the same without), and every id is renamed per placed
emoji so that two copies of one emoji, or two emoji, never share a gradient id.
Numbers are rounded to two decimals, which is far below a pixel at any size
the game draws, and keeps the files small.
"""

import copy
import math
import re
import xml.etree.ElementTree as ET
from xml.sax.saxutils import quoteattr

EMOJI_BOX = 32.0

# Elements the game's rasteriser cannot draw, or draws wrongly when nested.
DROPPED_ELEMENTS = {"filter", "mask", "clipPath", "use", "image", "text", "style", "script",
                    "foreignObject", "pattern", "symbol", "title", "desc", "metadata"}
DROPPED_ATTRIBUTES = {"filter", "mask", "clip-path", "clip-rule", "color-interpolation-filters",
                      "class", "style", "data-name"}
ALLOWED_ELEMENTS = {"svg", "g", "defs", "path", "rect", "circle", "ellipse", "line", "polyline",
                    "polygon", "linearGradient", "radialGradient", "stop"}
FORBIDDEN_ELEMENTS = {"text", "use", "filter", "image", "style", "mask", "clipPath", "script",
                      "foreignObject", "pattern", "symbol", "tspan"}
NUMERIC_ATTRIBUTES = {"x", "y", "width", "height", "cx", "cy", "r", "rx", "ry", "x1", "y1", "x2", "y2",
                      "fx", "fy", "offset", "opacity", "stroke-width", "stop-opacity", "fill-opacity",
                      "stroke-opacity", "stroke-miterlimit"}

_URL = re.compile(r"url\(#([^)]+)\)")
_NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
_PATH_TOKEN = re.compile(r"([MmLlHhVvCcSsQqTtAaZz])|([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)|([\s,]+)")
_ARGS = {"m": 2, "l": 2, "h": 1, "v": 1, "c": 6, "s": 4, "q": 4, "t": 2, "a": 7, "z": 0}


def fmt(value):
    """A short decimal for coordinates (two places, no trailing zeros)."""
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def fmt4(value):
    text = f"{value:.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


# -- path data -------------------------------------------------------------------------------
def parse_path(d):
    """Splits path data into (command, [numbers]) pieces, one piece per argument group.

    Arc flags may be written without separators ("a1 1 0 01.5.5"), so the two
    flags of an arc are read as single digits.
    """
    pieces = []
    pos, command, pending = 0, None, []
    length = len(d)

    def number_at(p, flag=False):
        while p < length and d[p] in " \t\r\n,":
            p += 1
        if p >= length:
            return None, p
        if flag:
            if d[p] in "01":
                return float(d[p]), p + 1
            raise ValueError(f"bad arc flag in path at {p}: {d[p:p + 10]!r}")
        m = _NUMBER.match(d, p)
        if not m:
            return None, p
        return float(m.group(0)), m.end()

    while pos < length:
        ch = d[pos]
        if ch in " \t\r\n,":
            pos += 1
            continue
        if ch.isalpha():
            command = ch
            pos += 1
            if command.lower() == "z":
                pieces.append((command, []))
            continue
        if command is None:
            raise ValueError(f"path data does not start with a command: {d[:20]!r}")
        count = _ARGS[command.lower()]
        if count == 0:
            raise ValueError(f"numbers after z in path: {d[pos:pos + 20]!r}")
        pending = []
        for index in range(count):
            flag = command.lower() == "a" and index in (3, 4)
            value, pos = number_at(pos, flag)
            if value is None:
                raise ValueError(f"path ends inside a {command} command: {d[-30:]!r}")
            pending.append(value)
        pieces.append((command, pending))
        # Further groups after a moveto are linetos of the same case.
        if command == "M":
            command = "L"
        elif command == "m":
            command = "l"
    return pieces


def _short(value):
    """Two decimals without the leading zero (".5", "-.25") for path data."""
    text = fmt(value)
    if text.startswith("0."):
        return text[1:]
    if text.startswith("-0."):
        return "-" + text[2:]
    return text


def round_path(d):
    """Path data rewritten with two-decimal numbers.

    Relative steps are rounded against the rounded position reached so far,
    so long relative paths do not drift away from where they should end.
    """
    out = []
    last = None
    ex = ey = esx = esy = 0.0  # exact current point and subpath start
    rx = ry = rsx = rsy = 0.0  # the same after rounding

    def r2(value):
        return round(value * 100) / 100

    for command, n in parse_path(d):
        c = command.lower()
        rel = command.islower()
        emitted = []
        if c == "z":
            ex, ey, rx, ry = esx, esy, rsx, rsy
        elif c in ("h", "v"):
            exact = n[0] + ((ex if c == "h" else ey) if rel else 0)
            base = (rx if c == "h" else ry) if rel else 0
            value = r2(exact - base)
            emitted = [value]
            if c == "h":
                ex, rx = exact, base + value
            else:
                ey, ry = exact, base + value
        else:
            pairs_from = 5 if c == "a" else 0
            emitted = [r2(v) for v in n[:pairs_from]]
            coords = n[pairs_from:]
            nx = ny = nrx = nry = 0.0
            for i in range(0, len(coords), 2):
                tx = coords[i] + (ex if rel else 0)
                ty = coords[i + 1] + (ey if rel else 0)
                vx = r2(tx - (rx if rel else 0))
                vy = r2(ty - (ry if rel else 0))
                emitted += [vx, vy]
                nx, ny = tx, ty
                nrx, nry = vx + (rx if rel else 0), vy + (ry if rel else 0)
            ex, ey, rx, ry = nx, ny, nrx, nry
            if c == "m":
                esx, esy, rsx, rsy = ex, ey, rx, ry
        parts = []
        for i, value in enumerate(emitted):
            if c == "a" and i in (3, 4):
                parts.append("1" if value else "0")
            else:
                parts.append(_short(value))
        joined = ""
        for part in parts:
            if joined and not part.startswith("-"):
                joined += " "
            joined += part
        if command != last or c == "z":
            out.append(command + joined)
        else:
            out.append(("" if joined.startswith("-") else " ") + joined)
        last = command
    return "".join(out)


def _arc_points(x1, y1, rx, ry, phi, large, sweep, x2, y2, steps=12):
    """Points along an SVG arc (endpoint form turned into centre form)."""
    if (x1, y1) == (x2, y2):
        return []
    rx, ry = abs(rx), abs(ry)
    if rx == 0 or ry == 0:
        return [(x2, y2)]
    cos, sin = math.cos(math.radians(phi)), math.sin(math.radians(phi))
    dx, dy = (x1 - x2) / 2, (y1 - y2) / 2
    x1p, y1p = cos * dx + sin * dy, -sin * dx + cos * dy
    scale = (x1p / rx) ** 2 + (y1p / ry) ** 2
    if scale > 1:
        rx, ry = rx * math.sqrt(scale), ry * math.sqrt(scale)
    num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p
    den = rx * rx * y1p * y1p + ry * ry * x1p * x1p
    factor = math.sqrt(max(num / den, 0)) if den else 0
    if large == sweep:
        factor = -factor
    cxp, cyp = factor * rx * y1p / ry, -factor * ry * x1p / rx
    cx = cos * cxp - sin * cyp + (x1 + x2) / 2
    cy = sin * cxp + cos * cyp + (y1 + y2) / 2

    def angle(ux, uy, vx, vy):
        return math.atan2(ux * vy - uy * vx, ux * vx + uy * vy)

    start = angle(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry)
    delta = angle((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry)
    if not sweep and delta > 0:
        delta -= 2 * math.pi
    elif sweep and delta < 0:
        delta += 2 * math.pi
    points = []
    for i in range(1, steps + 1):
        t = start + delta * i / steps
        ex, ey = rx * math.cos(t), ry * math.sin(t)
        points.append((cx + cos * ex - sin * ey, cy + sin * ex + cos * ey))
    return points


def _bezier_points(p0, controls, steps=8):
    points = []
    pts = [p0] + controls
    for i in range(1, steps + 1):
        t = i / steps
        work = list(pts)
        while len(work) > 1:
            work = [((1 - t) * a[0] + t * b[0], (1 - t) * a[1] + t * b[1]) for a, b in zip(work, work[1:])]
        points.append(work[0])
    return points


def path_points(d):
    """Points along a path, close enough together for its bounding box."""
    points = []
    x = y = sx = sy = 0.0
    last_control = None  # for S and T
    previous = ""
    for command, n in parse_path(d):
        rel = command.islower()
        c = command.lower()
        ox, oy = (x, y) if rel else (0.0, 0.0)
        control = None
        if c == "z":
            x, y = sx, sy
        elif c == "h":
            x = n[0] + (x if rel else 0)
        elif c == "v":
            y = n[0] + (y if rel else 0)
        elif c in ("m", "l", "t"):
            nx, ny = n[0] + ox, n[1] + oy
            if c == "t":
                cx1 = (2 * x - last_control[0], 2 * y - last_control[1]) if previous in "qt" and last_control else (x, y)
                points.extend(_bezier_points((x, y), [cx1, (nx, ny)]))
                control = cx1
            x, y = nx, ny
        elif c == "q":
            q1, end = (n[0] + ox, n[1] + oy), (n[2] + ox, n[3] + oy)
            points.extend(_bezier_points((x, y), [q1, end]))
            control = q1
            x, y = end
        elif c in ("c", "s"):
            if c == "c":
                c1, c2, end = (n[0] + ox, n[1] + oy), (n[2] + ox, n[3] + oy), (n[4] + ox, n[5] + oy)
            else:
                c1 = (2 * x - last_control[0], 2 * y - last_control[1]) if previous in "cs" and last_control else (x, y)
                c2, end = (n[0] + ox, n[1] + oy), (n[2] + ox, n[3] + oy)
            points.extend(_bezier_points((x, y), [c1, c2, end]))
            control = c2
            x, y = end
        elif c == "a":
            nx, ny = n[5] + ox, n[6] + oy
            points.extend(_arc_points(x, y, n[0], n[1], n[2], bool(n[3]), bool(n[4]), nx, ny))
            x, y = nx, ny
        if c == "m":
            sx, sy = x, y
        last_control = control
        previous = c
        points.append((x, y))
    return points


# -- transforms ------------------------------------------------------------------------------
def parse_transform(text):
    """The 2 x 3 matrix (a, b, c, d, e, f) of an SVG transform list."""
    matrix = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)
    for name, args in re.findall(r"(\w+)\s*\(([^)]*)\)", text or ""):
        v = [float(t) for t in _NUMBER.findall(args)]
        if name == "matrix":
            m = tuple(v[:6])
        elif name == "translate":
            m = (1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0)
        elif name == "scale":
            m = (v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0)
        elif name == "rotate":
            a = math.radians(v[0])
            cos, sin = math.cos(a), math.sin(a)
            m = (cos, sin, -sin, cos, 0, 0)
            if len(v) == 3:
                cx, cy = v[1], v[2]
                m = multiply(multiply((1, 0, 0, 1, cx, cy), m), (1, 0, 0, 1, -cx, -cy))
        elif name == "skewX":
            m = (1, 0, math.tan(math.radians(v[0])), 1, 0, 0)
        elif name == "skewY":
            m = (1, math.tan(math.radians(v[0])), 0, 1, 0, 0)
        else:
            raise ValueError(f"unknown transform {name}")
        matrix = multiply(matrix, m)
    return matrix


def multiply(m, n):
    a, b, c, d, e, f = m
    A, B, C, D, E, F = n
    return (a * A + c * B, b * A + d * B, a * C + c * D, b * C + d * D, a * E + c * F + e, b * E + d * F + f)


def apply(m, point):
    a, b, c, d, e, f = m
    x, y = point
    return a * x + c * y + e, b * x + d * y + f


def element_bounds(node, matrix=(1.0, 0.0, 0.0, 1.0, 0.0, 0.0)):
    """(x0, y0, x1, y1) of what a parsed element tree draws, or None when it draws nothing."""
    tag = node.tag
    if tag in DROPPED_ELEMENTS or tag in ("defs", "linearGradient", "radialGradient", "stop"):
        return None
    if node.get("transform"):
        matrix = multiply(matrix, parse_transform(node.get("transform")))
    points = []
    num = lambda key: float(node.get(key, "0") or 0)
    if tag == "path" and node.get("d"):
        points = path_points(node.get("d"))
    elif tag == "rect":
        x, y, w, h = num("x"), num("y"), num("width"), num("height")
        points = [(x, y), (x + w, y), (x, y + h), (x + w, y + h)]
    elif tag in ("circle", "ellipse"):
        cx, cy = num("cx"), num("cy")
        rx = num("r") if tag == "circle" else num("rx")
        ry = num("r") if tag == "circle" else num("ry")
        points = [(cx + rx * math.cos(t / 8 * math.pi), cy + ry * math.sin(t / 8 * math.pi)) for t in range(16)]
    elif tag in ("polygon", "polyline"):
        values = [float(t) for t in _NUMBER.findall(node.get("points", ""))]
        points = list(zip(values[0::2], values[1::2]))
    elif tag == "line":
        points = [(num("x1"), num("y1")), (num("x2"), num("y2"))]
    box = None
    if points and not (node.get("fill") == "none" and not node.get("stroke")):
        pts = [apply(matrix, p) for p in points]
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        box = (min(xs), min(ys), max(xs), max(ys))
    for child in node:
        sub = element_bounds(child, matrix)
        if sub:
            box = sub if box is None else (min(box[0], sub[0]), min(box[1], sub[1]),
                                           max(box[2], sub[2]), max(box[3], sub[3]))
    return box


# -- a tiny element tree ---------------------------------------------------------------------
class Element:
    """A tiny SVG element tree, serialised compactly."""

    def __init__(self, tag, attrs=None, children=None):
        self.tag = tag
        self.attrs = dict(attrs or {})
        self.children = list(children or [])

    def add(self, child):
        self.children.append(child)
        return child

    def to_string(self):
        attrs = "".join(f" {k}={quoteattr(str(v))}" for k, v in self.attrs.items() if v is not None)
        if not self.children:
            return f"<{self.tag}{attrs}/>"
        inner = "".join(c.to_string() for c in self.children)
        return f"<{self.tag}{attrs}>{inner}</{self.tag}>"


def _round_attribute(key, value):
    if key == "d":
        return round_path(value)
    if key in NUMERIC_ATTRIBUTES:
        suffix = "%" if value.strip().endswith("%") else ""
        try:
            return fmt(float(value.strip().rstrip("%"))) + suffix
        except ValueError:
            return value
    if key in ("transform", "gradientTransform", "points", "viewBox"):
        return _NUMBER.sub(lambda m: fmt(float(m.group(0))), value)
    return value


def from_etree(node, ids):
    """Copies a parsed emoji element, renaming ids and dropping what is not drawn.

    `ids` maps the source ids to the new, picture-wide unique ones.
    """
    if node.tag in DROPPED_ELEMENTS:
        return None
    attrs = {}
    for key, value in node.attrib.items():
        if key in DROPPED_ATTRIBUTES or key == "xmlns" or key.startswith("xmlns:"):
            continue
        if key == "id":
            value = ids[value]
        elif key in ("href", "xlink:href"):
            # Gradients that inherit their stops from another; nothing else in the art links.
            if node.tag not in ("linearGradient", "radialGradient"):
                continue
            key, value = "xlink:href", "#" + ids.get(value[1:], value[1:])
        else:
            value = _URL.sub(lambda m: f"url(#{ids[m.group(1)]})" if m.group(1) in ids else "none", value)
            value = _round_attribute(key, value)
        attrs[key] = value
    element = Element(node.tag, attrs)
    for child in node:
        copied = from_etree(child, ids)
        if copied is not None:
            element.add(copied)
    return element


def uses_xlink(element):
    if any(k.startswith("xlink:") for k in element.attrs):
        return True
    return any(uses_xlink(c) for c in element.children)


def view_box(root):
    return [float(v) for v in root.attrib.get("viewBox", "0 0 32 32").replace(",", " ").split()]


class Picture:
    """A picture being composed in a view box of width x height user units."""

    def __init__(self, width, height, name="p"):
        self.width = width
        self.height = height
        self.name = re.sub(r"[^A-Za-z]", "", name)[:3].lower() or "p"
        self.defs = Element("defs")
        self.body = []
        self._ids = 0

    def new_id(self, kind="g"):
        self._ids += 1
        return f"{kind}{self._ids}"

    # -- plain shapes ---------------------------------------------------------
    def add(self, element):
        self.body.append(element)
        return element

    def _gradient(self, tag, attrs, stops):
        gradient = Element(tag, attrs)
        for offset, colour, *opacity in stops:
            stop = {"offset": fmt(offset), "stop-color": colour}
            if opacity:
                stop["stop-opacity"] = fmt(opacity[0])
            gradient.add(Element("stop", stop))
        self.defs.add(gradient)
        return f"url(#{attrs['id']})"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user_space=None):
        # Fractions of the shape's box are written as percentages: the game's rasteriser reads a
        # bare "1" as one unit, which collapses the gradient into its last colour.
        unit = (lambda v: fmt(v)) if user_space else (lambda v: fmt(v * 100) + "%")
        attrs = {"id": self.new_id("l"), "x1": unit(x1), "y1": unit(y1), "x2": unit(x2), "y2": unit(y2)}
        if user_space:
            attrs["gradientUnits"] = "userSpaceOnUse"
        return self._gradient("linearGradient", attrs, stops)

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, user_space=None):
        unit = (lambda v: fmt(v)) if user_space else (lambda v: fmt(v * 100) + "%")
        attrs = {"id": self.new_id("r"), "cx": unit(cx), "cy": unit(cy), "r": unit(r)}
        if user_space:
            attrs["gradientUnits"] = "userSpaceOnUse"
        return self._gradient("radialGradient", attrs, stops)

    def rect(self, x, y, w, h, fill, rx=None, opacity=None, stroke=None, stroke_width=None):
        attrs = {"x": fmt(x), "y": fmt(y), "width": fmt(w), "height": fmt(h), "fill": fill}
        if rx:
            attrs["rx"] = fmt(rx)
        if opacity is not None:
            attrs["opacity"] = fmt(opacity)
        if stroke:
            attrs["stroke"] = stroke
            attrs["stroke-width"] = fmt(stroke_width or 1)
        return self.add(Element("rect", attrs))

    def circle(self, cx, cy, r, fill, opacity=None, stroke=None, stroke_width=None):
        attrs = {"cx": fmt(cx), "cy": fmt(cy), "r": fmt(r), "fill": fill}
        if opacity is not None:
            attrs["opacity"] = fmt(opacity)
        if stroke:
            attrs["stroke"] = stroke
            attrs["stroke-width"] = fmt(stroke_width or 1)
        return self.add(Element("circle", attrs))

    def ellipse(self, cx, cy, rx, ry, fill, opacity=None):
        attrs = {"cx": fmt(cx), "cy": fmt(cy), "rx": fmt(rx), "ry": fmt(ry), "fill": fill}
        if opacity is not None:
            attrs["opacity"] = fmt(opacity)
        return self.add(Element("ellipse", attrs))

    def path(self, d, fill, opacity=None, stroke=None, stroke_width=None, extra=None):
        attrs = {"d": round_path(d), "fill": fill}
        if opacity is not None:
            attrs["opacity"] = fmt(opacity)
        if stroke:
            attrs["stroke"] = stroke
            attrs["stroke-width"] = fmt(stroke_width or 1)
            attrs["stroke-linecap"] = "round"
            attrs["stroke-linejoin"] = "round"
        attrs.update(extra or {})
        return self.add(Element("path", attrs))

    def star(self, cx, cy, outer, fill, inner_ratio=0.5, points=5, rotate=0.0, opacity=None):
        """A star with `points` tips, the first pointing up (turned by `rotate` degrees)."""
        return self.path(star_path(cx, cy, outer, inner_ratio, points, rotate), fill, opacity=opacity)

    # -- emoji ----------------------------------------------------------------
    def _copy_emoji(self, root):
        ids = {}
        for element in root.iter():
            if element.get("id"):
                ids[element.get("id")] = self.new_id("e")
        group_children = []
        for child in root:
            copied = from_etree(copy.deepcopy(child), ids)
            if copied is None:
                continue
            if copied.tag == "defs":
                for definition in copied.children:
                    self.defs.add(definition)
                continue
            # Gradients outside <defs> still belong there.
            if copied.tag in ("linearGradient", "radialGradient"):
                self.defs.add(copied)
                continue
            group_children.append(copied)
        return group_children

    def emoji(self, library, stem, cx, cy, size, flip=False, rotate=0.0, opacity=None, shadow=False,
              fit="box"):
        """Places an emoji centred at (cx, cy).

        fit="box": its 32-unit box is `size` wide; fit="art": what it draws is
        `size` across its larger side and centred exactly on (cx, cy).
        Returns the placed art's bounds in picture units.
        """
        root = library.load(stem)
        view = view_box(root)
        box = max(view[2], view[3]) or EMOJI_BOX
        art = library.bounds(stem)
        if fit == "art":
            extent = max(art[2] - art[0], art[3] - art[1]) or box
            scale = size / extent
            ax, ay = (art[0] + art[2]) / 2, (art[1] + art[3]) / 2
        else:
            scale = size / box
            ax, ay = view[0] + view[2] / 2, view[1] + view[3] / 2
        sx = -scale if flip else scale
        if shadow:
            bottom = cy + (art[3] - ay) * scale
            half = (art[2] - art[0]) * scale / 2
            self.ellipse(cx, bottom, half * 0.8, max(half * 0.12, 1), "#000000", opacity=0.13)
        parts = [f"translate({fmt(cx)} {fmt(cy)})"]
        if rotate:
            parts.append(f"rotate({fmt(rotate)})")
        parts.append(f"scale({fmt4(sx)} {fmt4(scale)})")
        parts.append(f"translate({fmt(-ax)} {fmt(-ay)})")
        attrs = {"transform": " ".join(parts)}
        if root.attrib.get("fill"):
            attrs["fill"] = root.attrib["fill"]
        if opacity is not None:
            attrs["opacity"] = fmt(opacity)
        group = Element("g", attrs, self._copy_emoji(root))
        self.add(group)
        corners = [((art[0] - ax) * sx + cx, (art[1] - ay) * scale + cy),
                   ((art[2] - ax) * sx + cx, (art[3] - ay) * scale + cy)]
        return (min(corners[0][0], corners[1][0]), corners[0][1], max(corners[0][0], corners[1][0]), corners[1][1])

    def emoji_at(self, library, stem, cx, bottom, height=None, width=None, flip=False, opacity=None,
                 shadow=False, rotate=0.0):
        """Places an emoji so that its art stands on `bottom`, centred on cx, scaled to the given
        art height (or width). Returns the placed bounds."""
        art = library.bounds(stem)
        w, h = art[2] - art[0], art[3] - art[1]
        if height is not None:
            scale = height / h
        else:
            scale = width / w
        size = max(w, h) * scale
        cy = bottom - h * scale / 2
        return self.emoji(library, stem, cx, cy, size, flip=flip, opacity=opacity, shadow=shadow,
                          fit="art", rotate=rotate)

    def to_string(self):
        root = Element("svg", {"xmlns": "http://www.w3.org/2000/svg",
                               "viewBox": f"0 0 {fmt(self.width)} {fmt(self.height)}"})
        everything = [self.defs] + self.body
        if any(uses_xlink(e) for e in everything):
            root.attrs["xmlns:xlink"] = "http://www.w3.org/1999/xlink"
        if self.defs.children:
            root.add(self.defs)
        for element in self.body:
            root.add(element)
        return root.to_string() + "\n"

    def save(self, path):
        text = self.to_string()
        problems = check_svg_text(text)
        if problems:
            raise ValueError(f"{path}: " + "; ".join(problems))
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
        return len(text.encode("utf-8"))


def star_path(cx, cy, outer, inner_ratio=0.5, points=5, rotate=0.0):
    inner = outer * inner_ratio
    d = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(rotate - 90 + i * 180 / points)
        x, y = cx + radius * math.cos(angle), cy + radius * math.sin(angle)
        d.append(("M" if i == 0 else "L") + f"{fmt(x)} {fmt(y)}")
    return "".join(d) + "Z"


def rounded_star_path(cx, cy, outer, inner_ratio=0.5, points=5, round_by=0.18):
    """A star whose tips and valleys are softened with quadratic curves."""
    inner = outer * inner_ratio
    vertices = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(-90 + i * 180 / points)
        vertices.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    n = len(vertices)
    d = ""
    for i in range(n):
        px, py = vertices[i - 1]
        x, y = vertices[i]
        nx, ny = vertices[(i + 1) % n]
        k = round_by if i % 2 == 0 else round_by * 0.6
        ax, ay = x + (px - x) * k, y + (py - y) * k
        bx, by = x + (nx - x) * k, y + (ny - y) * k
        d += ("M" if i == 0 else "L") + f"{fmt(ax)} {fmt(ay)}Q{fmt(x)} {fmt(y)} {fmt(bx)} {fmt(by)}"
    return d + "Z"


# -- checking --------------------------------------------------------------------------------
def check_svg_text(text):
    """What in an SVG text the game's rasteriser would not draw, or draw wrongly; empty when fine."""
    problems = []
    try:
        root = ET.fromstring(text)
    except ET.ParseError as error:
        return [f"not well-formed XML: {error}"]
    ids = set()
    refs = set()
    if root.tag.split("}")[-1] != "svg":
        problems.append("root element is not <svg>")
    if not root.get("viewBox"):
        problems.append("no viewBox")
    if re.search(r"<!DOCTYPE|<\?xml-stylesheet|<!\[CDATA\[", text):
        problems.append("doctype, stylesheet or CDATA")
    for element in root.iter():
        tag = element.tag.split("}")[-1]
        if tag in FORBIDDEN_ELEMENTS:
            problems.append(f"forbidden <{tag}>")
        elif tag not in ALLOWED_ELEMENTS:
            problems.append(f"unexpected <{tag}>")
        if tag in ("linearGradient", "radialGradient") and element.get("gradientUnits") != "userSpaceOnUse":
            for key in ("x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"):
                value = element.get(key)
                if value is not None and not value.strip().endswith("%"):
                    problems.append(f"<{tag}> {key}={value!r} in box units without %, drawn as one unit")
        if element.text and element.text.strip():
            problems.append(f"text content in <{tag}>")
        for key, value in element.attrib.items():
            local = key.split("}")[-1]
            if local in ("style", "filter", "mask", "clip-path", "class"):
                problems.append(f"forbidden attribute {local} on <{tag}>")
            if local == "href" and tag not in ("linearGradient", "radialGradient"):
                problems.append(f"link on <{tag}>")
            if local == "id":
                if value in ids:
                    problems.append(f"duplicate id {value}")
                ids.add(value)
            if "data:" in value:
                problems.append(f"embedded data in {local}")
            refs.update(_URL.findall(value))
            if local == "href":
                refs.add(value.lstrip("#"))
    for ref in sorted(refs - ids):
        problems.append(f"reference to missing #{ref}")
    return sorted(set(problems))


def check_svg_file(path):
    with open(path, encoding="utf-8") as source:
        return check_svg_text(source.read())
