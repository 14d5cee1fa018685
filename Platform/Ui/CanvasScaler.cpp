// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/CanvasScaler.h"

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/LayoutRect.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// Turns a screen size into one scale by blending the width and height ratios as powers of two.
// Both setters store their value first and then report the change to the layout.
void CanvasScaler::Describe(FieldList<CanvasScaler>& fields)
{
    fields.Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ScaleFactor(Vec2 screenSize, Vec2 reference, float match)
{
    // Keeps zero out of the divisions and logarithms below.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) {
        return 1.0f;
    }
    float t = std::clamp(match, 0.0f, 1.0f);
    float byWidth = std::log2(screenSize.x / reference.x);
    float byHeight = std::log2(screenSize.y / reference.y);
    // With reference 1080 x 1920, screen 2160 x 1920 and match 0.5, the logarithms are 1 and 0,
    // giving 2^0.5, about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * t);
}

void CanvasScaler::SetReferenceResolution(Vec2 value)
{
    referenceResolution = value;
    LayoutRect::NoteChange(this);
}

void CanvasScaler::SetMatchWidthOrHeight(float value)
{
    matchWidthOrHeight = value;
    LayoutRect::NoteChange(this);
}

}  // namespace Platform

STORY_COMPONENT(Platform::CanvasScaler, "CanvasScaler")
