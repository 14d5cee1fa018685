#include "Scripts/Commons/ShapeLayout.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/LayoutRect.h"
#include "Scripts/Commons/AspectRatio.h"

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
    if (!rect) {
        return;
    }
    if (ratio >= static_cast<double>(landscapeFrom)) {
        rect->SetAnchors(landscapeAnchorMin, landscapeAnchorMax);
        rect->SetOffsetMin(landscapeOffsetMin);
        rect->SetOffsetMax(landscapeOffsetMax);
    } else if (ratio >= static_cast<double>(wideFrom)) {
        rect->SetAnchors(wideAnchorMin, wideAnchorMax);
        rect->SetOffsetMin(wideOffsetMin);
        rect->SetOffsetMax(wideOffsetMax);
    } else {
        rect->SetAnchors(portraitAnchorMin, portraitAnchorMax);
        rect->SetOffsetMin(portraitOffsetMin);
        rect->SetOffsetMax(portraitOffsetMax);
    }
    prevAspectRatio = ratio;
}

STORY_COMPONENT(ShapeLayout, "ShapeLayout")
