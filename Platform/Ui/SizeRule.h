// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/LayoutFault.h"

#include <string>
#include <vector>

namespace Platform {

class SceneObject;
class Screen;

// The smallest sizes a young child can use on a screen of known density:
// every touchable thing (button, toggle, text field) at least `touchMillimetres`
// on each side, and every shown text at least `textMillimetres` tall. A text's
// height is its font's em at the size it was drawn (pixel size times the
// label's drawn scale), which is about the height from the top of an "l" to
// the bottom of a "g". Sizes are taken from the last layout and drawing, so
// the screen must have been drawn first.
class SizeRule {
public:
    // what: "touch 7.1 x 9.5 mm (112 x 150 px)", "text 1.9 mm (30 px)"
    using Fault = LayoutFault;

    explicit SizeRule(float dotsPerInch, float touchMillimetres = 9.0f, float textMillimetres = 2.5f);

    // Every shown touchable and non-empty label under `root` (itself included) below the rule.
    std::vector<Fault> Check(const Screen& screen, const SceneObject& root) const;

    float Millimetres(float pixels) const;

private:
    void Visit(const Screen& screen, const SceneObject& object, std::vector<Fault>& faults) const;

    float dotsPerInch;
    float touchPixels;
    float textPixels;
};

}  // namespace Platform
