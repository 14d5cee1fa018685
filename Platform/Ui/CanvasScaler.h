// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Math.h"

namespace Platform {

// How a root canvas turns layout units into screen pixels: the interface is
// designed at `referenceResolution` and scaled to the screen by its width
// (match 0), its height (match 1) or a blend of the two in between. The
// blend is taken on a logarithmic scale, so that a screen twice as wide and
// half as high as the reference keeps the scale at 1 when match is 0.5.
class CanvasScaler : public Behaviour {
public:
    static void Describe(FieldList<CanvasScaler>& fields);

    // Pixels per layout unit for a screen size; 1 for an empty screen or reference.
    static float ScaleFactor(Vec2 screenSize, Vec2 reference, float match);

    Vec2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vec2 value);
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value);

private:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
};

}  // namespace Platform
