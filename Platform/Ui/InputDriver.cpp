#include "Platform/Ui/InputDriver.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/Screen.h"

#include <algorithm>
#include <cctype>

namespace Platform {

InputDriver::InputDriver(Screen& screen, std::function<void()> step) : screen(screen), step(std::move(step)) {}

std::optional<std::string> InputDriver::Locate(const std::string& path, Vec2& middle, SceneObject*& object) const
{
    object = screen.GetEngine().Find(path);
    if (!object) {
        return "no object at \"" + path + "\"";
    }
    if (!object->ActiveInHierarchy()) {
        return "\"" + path + "\" is not active";
    }
    // Objects made since the last frame get their place first.
    screen.UpdateLayout();
    auto rect = screen.WindowRectOf(*object);
    if (!rect) {
        return "\"" + path + "\" is not on the screen";
    }
    middle = rect->Center();
    return std::nullopt;
}

std::optional<std::string> InputDriver::Tap(const std::string& path, int pointerId)
{
    Vec2 middle;
    SceneObject* object = nullptr;
    if (auto error = Locate(path, middle, object)) {
        return error;
    }
    screen.PointerDown(pointerId, middle);
    step();
    screen.PointerUp(pointerId, middle);
    step();
    return std::nullopt;
}

std::optional<std::string> InputDriver::Drag(const std::string& path, Vec2 units, int pointerId, int moves)
{
    Vec2 middle;
    SceneObject* object = nullptr;
    if (auto error = Locate(path, middle, object)) {
        return error;
    }
    float scale = screen.UnitScaleOf(*object);
    // Units are y up; window pixels are y down.
    Vec2 pixels{units.x * scale, -units.y * scale};
    moves = std::max(1, moves);
    screen.PointerDown(pointerId, middle);
    step();
    Vec2 at = middle;
    for (int i = 1; i <= moves; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(moves);
        at = {middle.x + pixels.x * t, middle.y + pixels.y * t};
        screen.PointerMove(pointerId, at);
        step();
    }
    screen.PointerUp(pointerId, at);
    step();
    return std::nullopt;
}

void InputDriver::Type(const std::string& text)
{
    screen.TextTyped(text);
    step();
}

void InputDriver::Press(Key key)
{
    screen.KeyPressed(key);
    step();
}

void InputDriver::Frames(int count)
{
    for (int i = 0; i < count; ++i) {
        step();
    }
}

std::optional<Key> InputDriver::KeyNamed(const std::string& name)
{
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static const std::pair<const char*, Key> names[] = {
        {"ENTER", Key::Enter}, {"RETURN", Key::Enter}, {"BACKSPACE", Key::Backspace}, {"DELETE", Key::Delete},
        {"LEFT", Key::Left},   {"RIGHT", Key::Right},  {"HOME", Key::Home},           {"END", Key::End},
        {"ESCAPE", Key::Escape}, {"TAB", Key::Tab},
    };
    for (auto& [keyName, key] : names) {
        if (upper == keyName) {
            return key;
        }
    }
    return std::nullopt;
}

}  // namespace Platform
