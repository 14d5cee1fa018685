// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Math.h"
#include "Platform/Ui/KeyboardTarget.h"

#include <functional>
#include <optional>
#include <string>

namespace Platform {

class Screen;
class SceneObject;

// Works the interface the way a finger and a keyboard do, through the
// screen's input queue, for tests, scripts and the tour: objects are given
// by their path in the scene ("Demo/Panel/Button") or by themselves. `step`
// runs one frame (the caller moves its clock). Operations return an error
// text when the object is missing, inactive or not on the screen.
//
// A path names one object per part, from a root. A part "Name#N" is the
// Nth active object of that name among its siblings, counted from 1 in
// drawing order (the pooled copies of a card share their name, and a
// plain "Name" is the first of them, shown or not). ".." is the parent.
class InputDriver {
public:
    InputDriver(Screen& screen, std::function<void()> step);

    // The object at a path from a root, or null.
    SceneObject* Find(const std::string& path) const;
    // Active in the hierarchy.
    bool Shown(const std::string& path) const;

    // A press and a release at the middle of the object, moved by `offset`
    // layout units (y up), a frame after each.
    std::optional<std::string> Tap(const std::string& path, Vec2 offset = {}, int pointerId = 0);
    std::optional<std::string> Tap(const SceneObject& object, Vec2 offset = {}, int pointerId = 0);
    // A press and a release at a window point (pixels from the top-left corner).
    void TapAt(Vec2 point, int pointerId = 0);
    // Presses at the middle of the object and moves by `units` layout units
    // (y up) in `moves` equal steps, a frame after each, then releases.
    std::optional<std::string> Drag(const std::string& path, Vec2 units, int pointerId = 0, int moves = 8);
    void Type(const std::string& text);
    void Press(Key key);
    void Frames(int count);
    // Runs frames until nothing asks for another one (at most `most`; at least one).
    void Settle(int most = 600);

    static std::optional<Key> KeyNamed(const std::string& name);

private:
    // The object's middle in window pixels, or an error text that names
    // the object by `path`, as the caller gave it.
    std::optional<std::string> Locate(const SceneObject& object, const std::string& path, Vec2& middle) const;
    std::optional<std::string> TapNamed(const SceneObject& object, const std::string& path, Vec2 offset, int pointerId);

    Screen& screen;
    std::function<void()> step;
};

}  // namespace Platform
