// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/Geometry.h"

#include <string>

namespace Platform {

// `BackTab` is Tab with Shift held; `FullScreen` is the full-screen key (F11).
enum class Key { Enter, Backspace, Delete, Left, Right, Home, End, Escape, Tab, BackTab, Up, Down, Space, FullScreen };

// A component that takes the keyboard while it has the screen's focus.
class KeyboardTarget {
public:
    virtual ~KeyboardTarget() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
    virtual void OnKey(Key key) = 0;
    virtual void OnFocusGained() {}
    // `quietly`: the target is going away (disabled), nothing is announced.
    virtual void OnFocusLost(bool quietly) = 0;
    // Where the edited text is, in window pixels (for the system's input method).
    virtual Rect FocusArea() const = 0;
    // Whether only digits are taken (a phone then shows its number keypad).
    virtual bool TakesDigitsOnly() const { return false; }
};

}  // namespace Platform
