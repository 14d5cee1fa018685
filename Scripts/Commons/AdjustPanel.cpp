/*
 * Sets one panel's vertical offsets by whether the screen is taller than wide, and leaves them
 * alone while the aspect ratio holds.
 */
#include "Scripts/Commons/AdjustPanel.h"

#include "Platform/Core/TypeRegistry.h"
#include "Scripts/Commons/AspectRatio.h"

void AdjustPanel::Describe(Platform::FieldList<AdjustPanel>& fields) { fields.Field("panel1", &AdjustPanel::panel1); }

void AdjustPanel::Evaluate()
{
    double ratio = AspectRatio::OfScreen();
    // The stored ratio starts at 0.0, so a first real reading gets through.
    if (!AspectRatio::Changed(ratio, prevAspectRatio)) {
        return;
    }
    if (ratio < 1.0) {
        panel1->SetOffsetMin({0.0f, -27.0f});
        panel1->SetOffsetMax({0.0f, -80.0f});
    } else {
        panel1->SetOffsetMin({0.0f, 50.0f});
        panel1->SetOffsetMax({0.0f, -70.0f});
    }
    prevAspectRatio = ratio;
}

STORY_COMPONENT(AdjustPanel, "AdjustPanel")
