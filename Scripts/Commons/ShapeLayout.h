// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Ui/Geometry.h"

// Gives its object's rectangle its anchors and edges by the screen's shape:
// one set on an upright phone, one on a screen wide enough to share a line
// between two rows of buttons (from `wideFrom`, a width-to-height ratio; an
// upright tablet may be), and one on a sideways screen (from
// `landscapeFrom`). The values are the screen file's; the edges are offsets
// from the anchors, as a stretched rectangle has them. Without a wideFrom
// below landscapeFrom there are only the upright and the sideways sets.
class ShapeLayout : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<ShapeLayout>& fields);
    void Evaluate();

protected:
    void OnFirstFrame() override { Evaluate(); }
    void OnRectSizeChanged() override { Evaluate(); }

private:
    Platform::Vec2 portraitAnchorMin{0.0f, 0.0f};
    Platform::Vec2 portraitAnchorMax{1.0f, 1.0f};
    Platform::Vec2 portraitOffsetMin{0.0f, 0.0f};
    Platform::Vec2 portraitOffsetMax{0.0f, 0.0f};
    Platform::Vec2 wideAnchorMin{0.0f, 0.0f};
    Platform::Vec2 wideAnchorMax{1.0f, 1.0f};
    Platform::Vec2 wideOffsetMin{0.0f, 0.0f};
    Platform::Vec2 wideOffsetMax{0.0f, 0.0f};
    Platform::Vec2 landscapeAnchorMin{0.0f, 0.0f};
    Platform::Vec2 landscapeAnchorMax{1.0f, 1.0f};
    Platform::Vec2 landscapeOffsetMin{0.0f, 0.0f};
    Platform::Vec2 landscapeOffsetMax{0.0f, 0.0f};
    float wideFrom = 1.0f;
    float landscapeFrom = 1.0f;
    double prevAspectRatio = 0.0;
};
