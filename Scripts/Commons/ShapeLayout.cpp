// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/ShapeLayout.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/LayoutRect.h"
#include "Scripts/Commons/AspectRatio.h"

// Picks one of three sets of anchors and offsets by the screen's width-to-height ratio and applies
// it to the object's LayoutRect. Describe lists the fields by name; Evaluate runs on the first
// frame and on changes of the rectangle's size, and does its work only when the ratio has changed
// from the one last applied.
void ShapeLayout::Describe(Platform::FieldList<ShapeLayout>& fields)
{
    fields.Field("portraitAnchorMin", &ShapeLayout::portraitAnchorMin)
        .Field("portraitAnchorMax", &ShapeLayout::portraitAnchorMax)
        .Field("portraitOffsetMin", &ShapeLayout::portraitOffsetMin)
        .Field("portraitOffsetMax", &ShapeLayout::portraitOffsetMax)
        .Field("wideAnchorMin", &ShapeLayout::wideAnchorMin)
        .Field("wideAnchorMax", &ShapeLayout::wideAnchorMax)
        .Field("wideOffsetMin", &ShapeLayout::wideOffsetMin)
        .Field("wideOffsetMax", &ShapeLayout::wideOffsetMax)
        .Field("landscapeAnchorMin", &ShapeLayout::landscapeAnchorMin)
        .Field("landscapeAnchorMax", &ShapeLayout::landscapeAnchorMax)
        .Field("landscapeOffsetMin", &ShapeLayout::landscapeOffsetMin)
        .Field("landscapeOffsetMax", &ShapeLayout::landscapeOffsetMax)
        .Field("wideFrom", &ShapeLayout::wideFrom)
        .Field("landscapeFrom", &ShapeLayout::landscapeFrom);
}

void ShapeLayout::Evaluate()
{
    double ratio = AspectRatio::OfScreen();
    if (!AspectRatio::Changed(ratio, prevAspectRatio)) {
        return;
    }
    auto* rect = Owner().GetComponent<Platform::LayoutRect>();
    // Returning before prevAspectRatio is set lets a later call try again once there is a
    // LayoutRect.
    if (!rect) {
        return;
    }
    struct Placement {
        const Platform::Vec2& anchorMin;
        const Platform::Vec2& anchorMax;
        const Platform::Vec2& offsetMin;
        const Platform::Vec2& offsetMax;
    };
    // The sideways set is tested first, so it wins where both limits are met. With wideFrom 0.7
    // and landscapeFrom 1.0, a ratio of 0.5 takes the upright set, 0.75 the wide one and 1.6 the
    // sideways one.
    const Placement placement =
        ratio >= static_cast<double>(landscapeFrom)
            ? Placement{landscapeAnchorMin, landscapeAnchorMax, landscapeOffsetMin, landscapeOffsetMax}
        : ratio >= static_cast<double>(wideFrom) ? Placement{wideAnchorMin, wideAnchorMax, wideOffsetMin, wideOffsetMax}
                                                 : Placement{portraitAnchorMin, portraitAnchorMax, portraitOffsetMin, portraitOffsetMax};
    rect->SetAnchors(placement.anchorMin, placement.anchorMax);
    rect->SetOffsetMin(placement.offsetMin);
    rect->SetOffsetMax(placement.offsetMax);
    prevAspectRatio = ratio;
}

STORY_COMPONENT(ShapeLayout, "ShapeLayout")
