// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/DrawList.h"
#include "Platform/Ui/TextMetrics.h"

#include <optional>
#include <string>

namespace Platform {

// What the window layer does for the interface: draws a frame's list of
// commands and shows it, measures text with the real fonts, tells picture
// sizes, switches the system's text input on and off, saves screenshots.
class UiBackend : public TextMetrics {
public:
    // Draws `list` on a cleared `width` x `height` frame and shows it.
    virtual void Draw(const DrawList& list, int width, int height) = 0;
    // The natural size of a picture file (its view box for an SVG), or nothing when it cannot be read.
    virtual std::optional<Vec2> PictureSize(const std::string& file) = 0;
    // What an edited field takes: a phone shows a keypad for digits.
    enum class TextKind { Text, Digits };
    // On while a text field is being edited; `area` (window pixels) is where the text is.
    virtual void SetTextInput(bool active, const Rect& area, TextKind kind) = 0;
    // The edited field was placed elsewhere (a layout after it took the
    // focus): a window layer that lays something over it follows it.
    virtual void MoveTextInput(const Rect& area) { (void)area; }
    // Writes the last drawn frame as a PNG file.
    virtual bool SaveScreenshot(const std::string& file) = 0;
};

}  // namespace Platform
