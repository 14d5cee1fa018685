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
// screen's input queue, for tests and scripts: objects are found by their
// path in the scene ("Demo/Panel/Button"). `step` runs one frame (the caller
// moves its clock). Operations return an error text when the object is
// missing, inactive or not on the screen.
class InputDriver {
public:
    InputDriver(Screen& screen, std::function<void()> step);

    // A press and a release at the middle of the object, a frame after each.
    std::optional<std::string> Tap(const std::string& path, int pointerId = 0);
    // Presses at the middle of the object and moves by `units` layout units
    // (y up) in `moves` equal steps, a frame after each, then releases.
    std::optional<std::string> Drag(const std::string& path, Vec2 units, int pointerId = 0, int moves = 8);
    void Type(const std::string& text);
    void Press(Key key);
    void Frames(int count);

    // The object's middle in window pixels, or an error text.
    std::optional<std::string> Locate(const std::string& path, Vec2& middle, SceneObject*& object) const;
    static std::optional<Key> KeyNamed(const std::string& name);

private:
    Screen& screen;
    std::function<void()> step;
};

}  // namespace Platform
