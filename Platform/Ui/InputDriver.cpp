// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/InputDriver.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/Screen.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace Platform {

namespace {
// Plays taps, drags, typing and key presses into a Screen and calls the step callback after each
// event, so that a frame runs before the next event is sent. Find walks a path one part at a time
// with Pick. Tap and Drag then go through Locate, which brings the layout up to date and yields
// the object's middle in window pixels, and they convert their offsets from layout units with the
// object's unit scale. A failure is returned as text before any event has been sent.
std::string Missing(const std::string& path) { return "no object at \"" + path + "\""; }

// "Card#3" is the third active "Card"; a plain name is the first of that name.
SceneObject* Pick(const std::vector<std::unique_ptr<SceneObject>>& siblings, const std::string& part)
{
    std::string name = part;
    long index = 0;
    std::size_t hash = part.rfind('#');
    // Only one to five digits after the last # count as an index, which also keeps std::stol in
    // range. Otherwise the whole part is the name, so "Card#" and "Card#x" are looked up
    // literally.
    if (hash != std::string::npos && hash + 1 < part.size() &&
        part.find_first_not_of("0123456789", hash + 1) == std::string::npos && part.size() - hash <= 6) {
        name = part.substr(0, hash);
        index = std::stol(part.substr(hash + 1));
        // Zero means "no index" in the loop below, so an explicit "#0" has to be refused here.
        if (index < 1) {
            return nullptr;
        }
    }
    for (auto& sibling : siblings) {
        // Objects already waiting to be destroyed are passed over and take no number.
        if (sibling->Name() != name || sibling->IsDestroyRequested()) {
            continue;
        }
        if (index == 0) {
            return sibling.get();
        }
        // Inactive siblings do not lower the index, because the test stops before the decrement.
        // For "Card#2" among an active, an inactive and an active card, the index goes from 2 to
        // 1, stays, and reaches 0 at the third.
        if (sibling->ActiveSelf() && --index == 0) {
            return sibling.get();
        }
    }
    return nullptr;
}
}  // namespace

// The screen is held by reference and must outlive the driver. The step is called without a check,
// and calling an empty std::function throws.
InputDriver::InputDriver(Screen& screen, std::function<void()> step) : screen(screen), step(std::move(step)) {}

SceneObject* InputDriver::Find(const std::string& path) const
{
    SceneObject* at = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further slash the end is the path's size, so the next start lies beyond it and
        // the loop finishes. Empty parts are skipped: "/A//B" finds the same object as "A/B".
        std::size_t end = std::min(path.find('/', start), path.size());
        std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            // Going above a root, or starting with "..", ends the search with null.
            at = at ? at->Parent() : nullptr;
        } else {
            // Until a first name has been found there is no parent, so the search begins among the
            // engine's roots.
            at = Pick(at ? at->Children() : screen.GetEngine().Roots(), part);
        }
        if (!at) {
            return nullptr;
        }
    }
    return at;
}

bool InputDriver::Shown(const std::string& path) const
{
    SceneObject* object = Find(path);
    return object && object->ActiveInHierarchy();
}

std::optional<std::string> InputDriver::Locate(const SceneObject& object, const std::string& path, Vec2& middle) const
{
    if (!object.ActiveInHierarchy()) {
        return "\"" + path + "\" is not active";
    }
    // Objects made since the last frame get their place first.
    screen.UpdateLayout();
    auto rect = screen.WindowRectOf(object);
    if (!rect) {
        return "\"" + path + "\" is not on the screen";
    }
    middle = rect->Center();
    return std::nullopt;
}

std::optional<std::string> InputDriver::Tap(const std::string& path, Vec2 offset, int pointerId)
{
    SceneObject* object = Find(path);
    return object ? TapNamed(*object, path, offset, pointerId) : Missing(path);
}

std::optional<std::string> InputDriver::Tap(const SceneObject& object, Vec2 offset, int pointerId)
{
    return TapNamed(object, object.Path(), offset, pointerId);
}

std::optional<std::string> InputDriver::TapNamed(const SceneObject& object, const std::string& path, Vec2 offset, int pointerId)
{
    Vec2 middle;
    if (auto error = Locate(object, path, middle)) {
        return error;
    }
    float scale = screen.UnitScaleOf(object);
    // Units are y up; window pixels are y down.
    TapAt({middle.x + offset.x * scale, middle.y - offset.y * scale}, pointerId);
    return std::nullopt;
}

void InputDriver::TapAt(Vec2 point, int pointerId)
{
    screen.PointerDown(pointerId, point);
    step();
    screen.PointerUp(pointerId, point);
    step();
}

std::optional<std::string> InputDriver::Drag(const std::string& path, Vec2 units, int pointerId, int moves)
{
    SceneObject* object = Find(path);
    if (!object) {
        return Missing(path);
    }
    Vec2 middle;
    if (auto error = Locate(*object, path, middle)) {
        return error;
    }
    float scale = screen.UnitScaleOf(*object);
    // Units are y up; window pixels are y down.
    Vec2 pixels{units.x * scale, -units.y * scale};
    // At least one move keeps the division below valid and makes the pointer reach its goal.
    moves = std::max(1, moves);
    screen.PointerDown(pointerId, middle);
    step();
    Vec2 at = middle;
    for (int i = 1; i <= moves; ++i) {
        // Each point is worked out from the start, so rounding errors do not add up, and the last
        // one has t = 1. A drag of 80 pixels in 8 moves advances 10 pixels at a time.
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

void InputDriver::Settle(int most)
{
    // The first frame runs without asking NeedsFrame, even when `most` is below 1. The limit ends
    // the loop when something, such as an endless animation, keeps asking for frames.
    for (int i = 0; i < std::max(1, most) && (i == 0 || screen.GetEngine().NeedsFrame()); ++i) {
        step();
    }
}

std::optional<Key> InputDriver::KeyNamed(const std::string& name)
{
    std::string upper = name;
    // The unsigned char parameter matters: std::toupper has undefined behaviour for negative
    // values other than EOF, which a plain char can hold.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static const std::pair<const char*, Key> names[] = {
        {"ENTER", Key::Enter}, {"RETURN", Key::Enter}, {"BACKSPACE", Key::Backspace}, {"DELETE", Key::Delete},
        {"LEFT", Key::Left},   {"RIGHT", Key::Right},  {"HOME", Key::Home},           {"END", Key::End},
        {"ESCAPE", Key::Escape}, {"TAB", Key::Tab},    {"SHIFT+TAB", Key::BackTab}, {"UP", Key::Up},
        {"DOWN", Key::Down},   {"SPACE", Key::Space},  {"F11", Key::FullScreen},
    };
    // The names are compared whole after upper-casing, so "Shift+Tab" matches, while a name with
    // stray spaces gives no key.
    for (auto& [keyName, key] : names) {
        if (upper == keyName) {
            return key;
        }
    }
    return std::nullopt;
}

}  // namespace Platform
