// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Math.h"

#include <algorithm>

namespace Platform {

// Small vector arithmetic for layout code (named, so that it never clashes
// with operators the core may add to Vec2 later).
inline Vec2 Plus(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 Minus(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 Times(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec2 Times(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
inline Vec2 Divided(Vec2 a, Vec2 b) { return {b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f}; }
inline Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
inline float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
inline void Set(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
inline bool Near(float a, float b, float tolerance = 1e-3f) { return a - b <= tolerance && b - a <= tolerance; }
inline bool Near(Vec2 a, Vec2 b, float tolerance = 1e-3f) { return Near(a.x, b.x, tolerance) && Near(a.y, b.y, tolerance); }
inline Color Multiplied(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// An axis-aligned rectangle: a corner and a size. In layout space the corner
// is the lower-left one (y grows upwards); in window pixels it is the
// upper-left one (y grows downwards).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect FromCorners(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool IsEmpty() const { return width <= 0.0f || height <= 0.0f; }
    bool Contains(Vec2 point) const { return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height; }
    bool Overlaps(const Rect& other) const { return !Intersect(other).IsEmpty(); }
    Rect Intersect(const Rect& other) const
    {
        Vec2 low{std::max(x, other.x), std::max(y, other.y)};
        Vec2 high{std::min(x + width, other.x + other.width), std::min(y + height, other.y + other.height)};
        return {low.x, low.y, std::max(0.0f, high.x - low.x), std::max(0.0f, high.y - low.y)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Where an object's rectangle is: its rectangle in its own units (the
// origin is its pivot), and how its units map to screen pixels (y up):
// screen = origin + local * scale. `unitScale` is the canvas's pixels per
// unit without the objects' own scaling, the size pictures and text are
// rasterised at.
struct LayoutFrame {
    Rect local;
    Vec2 origin;
    Vec2 scale{1.0f, 1.0f};
    float unitScale = 1.0f;

    Vec2 ToScreen(Vec2 point) const { return Plus(origin, Times(point, scale)); }
    Vec2 FromScreen(Vec2 point) const { return Divided(Minus(point, origin), scale); }
    Rect ScreenRect() const { return Rect::FromCorners(ToScreen(local.Min()), ToScreen(local.Max())); }
};

}  // namespace Platform
