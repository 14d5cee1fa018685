// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"

// Sets the width-or-height match factor of the canvas scaler on its object
// by the band of the screen's rounded aspect ratio.
class CanvasScaleController : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<CanvasScaleController>& fields);
    // The factor for a rounded ratio (after the ultra-wide fields were filled in).
    float FactorFor(double ratio) const;
    void Evaluate();

protected:
    void OnFirstFrame() override { Evaluate(); }
    void OnRectSizeChanged() override { Evaluate(); }

private:
    float aspectRatioPortrait = 0.0f;
    float aspectRatioLandscapeTablet = 0.0f;
    float aspectRationLandscapeMobile = 0.0f;
    float aspectRatioPortraitUltraWide = 0.0f;
    float aspectRationLandscapeMobileUltraWide = 0.0f;
    double prevAspectRatio = 0.0;
};
