// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/SplitPanelViewPresenter.h"

#include "Platform/Core/TypeRegistry.h"
#include "Scripts/Commons/AspectRatio.h"

// Sets the anchors of two panels from the screen's aspect ratio. Evaluate runs at the first frame
// and at each size change, and does its work only when the ratio counts as changed from the one
// kept in prevAspectRatio.
void SplitPanelViewPresenter::Describe(Platform::FieldList<SplitPanelViewPresenter>& fields)
{
    fields.Field("panel1PercentPortrait", &SplitPanelViewPresenter::panel1PercentPortrait)
        .Field("panel1PercentLandscapeMobile", &SplitPanelViewPresenter::panel1PercentLandscapeMobile)
        .Field("panel1PercentLandscapeTablet", &SplitPanelViewPresenter::panel1PercentLandscapeTablet)
        .Field("panel1", &SplitPanelViewPresenter::panel1)
        .Field("panel2", &SplitPanelViewPresenter::panel2)
        .Field("inverse", &SplitPanelViewPresenter::inverse)
        .Field("adjustMargins", &SplitPanelViewPresenter::adjustMargins);
}

void SplitPanelViewPresenter::Evaluate()
{
    double ratio = AspectRatio::OfScreen();
    if (!AspectRatio::Changed(ratio, prevAspectRatio)) {
        return;
    }
    // A 3:4 screen (0.75) takes the portrait share, 4:3 (1.33) the tablet one and 16:9 (1.78) the
    // mobile one.
    float share = ratio < 1.0 ? panel1PercentPortrait : ratio < 1.4 ? panel1PercentLandscapeTablet : panel1PercentLandscapeMobile;
    // With inverse set, a wide screen gets rows and a tall one columns.
    bool columns = (ratio >= 1.0) != inverse;
    Platform::LayoutRect* first = panel1.Get();
    Platform::LayoutRect* second = panel2.Get();
    if (first && second) {
        if (columns) {
            // With a share of 0.3 the first panel spans x from 0 to 0.3 and the second from 0.3 to
            // 1; as rows, the first spans y from 0.7 to 1 and the second from 0 to 0.7.
            first->SetAnchors({0.0f, 0.0f}, {share, 1.0f});
            second->SetAnchors({share, 0.0f}, {1.0f, 1.0f});
            if (adjustMargins) {
                first->SetOffsetMin({80.0f, 0.0f});
                first->SetOffsetMax({-80.0f, 0.0f});
            }
        } else {
            first->SetAnchors({0.0f, 1.0f - share}, {1.0f, 1.0f});
            second->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f - share});
            if (adjustMargins) {
                // Takes back the side margins of 80 set for columns, which would otherwise stay
                // after the screen is turned.
                first->SetOffsetMin({0.0f, 0.0f});
                first->SetOffsetMax({0.0f, 0.0f});
            }
        }
    }
    prevAspectRatio = ratio;
}

STORY_COMPONENT(SplitPanelViewPresenter, "SplitPanelViewPresenter")
