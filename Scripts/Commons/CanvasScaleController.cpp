// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/CanvasScaleController.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/CanvasScaler.h"
#include "Scripts/Commons/AspectRatio.h"

// Picks one of five match factors from the screen's rounded aspect ratio and sets it on the canvas
// scaler of the same object. The first frame and rect size changes both run Evaluate, which fills
// in missing ultra-wide factors before it asks FactorFor for the band. The last ratio is kept, so
// an unchanged shape sets nothing again.
void CanvasScaleController::Describe(Platform::FieldList<CanvasScaleController>& fields)
{
    fields.Field("aspectRatioPortrait", &CanvasScaleController::aspectRatioPortrait)
        .Field("aspectRatioLandscapeTablet", &CanvasScaleController::aspectRatioLandscapeTablet)
        .Field("aspectRationLandscapeMobile", &CanvasScaleController::aspectRationLandscapeMobile)
        .Field("aspectRatioPortraitUltraWide", &CanvasScaleController::aspectRatioPortraitUltraWide)
        .Field("aspectRationLandscapeMobileUltraWide", &CanvasScaleController::aspectRationLandscapeMobileUltraWide);
}

float CanvasScaleController::FactorFor(double ratio) const
{
    // The first match wins and each upper bound is exclusive: 1080x2400 gives 0.45 (portrait
    // ultra-wide), exactly 1.0 is landscape tablet, 1920x1080 gives 1.78 (landscape mobile) and
    // exactly 2.0 is already ultra-wide.
    if (ratio < 0.5) {
        return aspectRatioPortraitUltraWide;
    }
    if (ratio < 1.0) {
        return aspectRatioPortrait;
    }
    if (ratio < 1.4) {
        return aspectRatioLandscapeTablet;
    }
    if (ratio < 2.0) {
        return aspectRationLandscapeMobile;
    }
    return aspectRationLandscapeMobileUltraWide;
}

void CanvasScaleController::Evaluate()
{
    // Zero counts as not set and borrows the plain factor; this must happen before FactorFor reads
    // the field.
    if (aspectRatioPortraitUltraWide == 0.0f) {
        aspectRatioPortraitUltraWide = aspectRatioPortrait;
    }
    if (aspectRationLandscapeMobileUltraWide == 0.0f) {
        aspectRationLandscapeMobileUltraWide = aspectRationLandscapeMobile;
    }
    double ratio = AspectRatio::OfScreen();
    if (!AspectRatio::Changed(ratio, prevAspectRatio)) {
        return;
    }
    if (auto* scaler = Owner().GetComponent<Platform::CanvasScaler>()) {
        scaler->SetMatchWidthOrHeight(FactorFor(ratio));
    }
    prevAspectRatio = ratio;
}

STORY_COMPONENT(CanvasScaleController, "CanvasScaleController")
