// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

// A headless walk through every screen and dialog of the main scene, the way
// a reader or a parent reaches them (taps at the widgets, the sum typed into
// the parents' gate), in each of the shapes a reader's screen may have: a
// tall phone upright and held sideways, a laptop, a desktop and two portrait
// tablets. Each stop is written as "<shape>-<stop>.png" into the folder, for
// people checking the look, and measured against the size rule (touchables
// at least 9 mm, text at least 2.5 mm) where the shape's density is known.
// Every walk starts on a fresh data folder of its own, so a player's saved
// progress is never touched.
class Tour {
public:
    // 0 when every stop was reached, written and measured within the rule;
    // otherwise 1, after naming in `errors` the stop that failed and every
    // object below the rule (the other shapes are still walked).
    static int Run(const std::filesystem::path& folder, std::ostream& out, std::ostream& errors);

    struct Size {
        int width;
        int height;
    };
    // The same walk in one shape: one of the shapes above by its size, with
    // its name and density; any other as "<width>x<height>-<stop>.png", of no
    // known density (what lies off the screen or out of its box, not the size rule).
    static int Run(const std::filesystem::path& folder, std::ostream& out, std::ostream& errors, Size only);
};
