// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Handle.h"
#include "Platform/Ui/DrawList.h"
#include "Platform/Ui/Geometry.h"
#include "Platform/Ui/KeyboardTarget.h"

#include <optional>
#include <vector>

namespace Platform {

class Screen;
class Selectable;

// Moves a focus ring between the widgets a finger could work now, for the
// keyboard. A widget takes part when it works (interactable) and a touch at
// the middle of its drawn rect would reach it: what a dialog covers, what a
// screen's input guard covers and what is scrolled out of sight take no
// part, so keys are ignored exactly where taps are.
//
// Reading order: rows from the top (a widget whose middle lies within the
// first widget of a row joins that row), left to right within a row. Tab
// and Right move forward, Shift+Tab and Left back (both wrap); Down and Up
// go to the nearest widget of the next or previous row. Moving on from the
// last widget in sight of a scroll view scrolls it first, so that what it
// hides can be reached. Enter and Space press the focused widget; with no
// ring shown Enter presses the default button (KeyShortcut); Escape presses
// the cancel button. A shortcut button counts when a touch anywhere on it
// would reach it. The ring shows from the first key that moves it until a
// pointer press.
class FocusNavigator {
public:
    explicit FocusNavigator(Screen& screen) : screen(screen) {}

    // True when the key was used.
    bool HandleKey(Key key);
    // After a text field took Enter: the default button, as a form sends;
    // after a dialog's answer field took Escape: the cancel button.
    bool PressDefault();
    bool PressCancel();
    // Focuses `widget` without showing the ring (a dialog focusing its field).
    void FocusOn(Selectable* widget);
    // Focuses `widget` the way the player is working: with the ring when a
    // key came last (a dialog opened by keyboard shows where Enter goes),
    // without it after a touch.
    void FocusForLastInput(Selectable* widget);
    // A pointer press: the ring hides, the pressed widget has the focus.
    void PointerPressed(Selectable* pressed);

    Selectable* Focused() const;
    bool RingShown() const { return ringShown; }
    // The widgets in reading order.
    std::vector<Selectable*> Reachable() const;
    // True when the widget works and a touch at its middle would reach it
    // (`anywhere`: at its middle or near one of its corners, as for a
    // dialog's dimming layer, whose middle the dialog covers).
    bool IsReachable(const Selectable& widget, bool anywhere = false) const;
    // The ring's commands (window pixels), none when no ring shows.
    void DrawRing(DrawList& list) const;

private:
    bool Move(int step);
    bool MoveRow(int step, bool scrolled = false);
    // Scrolls the scroll view around `from` on by about what it shows; false when it is at its end.
    bool ScrollOn(const Selectable& from, int step);
    bool PressShortcut(bool cancel);
    void Show(Selectable* widget);

    Screen& screen;
    Ref<Selectable> focused;
    bool ringShown = false;
    // A key came after the last pointer press.
    bool keysInUse = false;
};

}  // namespace Platform
