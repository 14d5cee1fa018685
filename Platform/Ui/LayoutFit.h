// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/LayoutFault.h"

#include <vector>

namespace Platform {

class SceneObject;
class Screen;

// What a screen of any shape must get from its layout: every shown touchable
// lies on the screen (inside a scroll view, the part its viewport shows), and
// every shown text outside a scroll view fits its box (a scrolled text grows
// with its content). Taken from the last layout and drawing.
class LayoutFit {
public:
    static std::vector<LayoutFault> Check(const Screen& screen, const SceneObject& root);
};

}  // namespace Platform
