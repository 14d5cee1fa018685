// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/ProgressBarComponentViewPresenter.h"

#include "Platform/Core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

// Shows one bar: Setup writes the three texts and turns a ratio into the fill's width through its
// anchors, keeping the bounded share for later reads. The handles are used without a test, so they
// must be filled before Setup is called.
void ProgressBarComponentViewPresenter::Describe(Platform::FieldList<ProgressBarComponentViewPresenter>& fields)
{
    fields.Field("captionText", &ProgressBarComponentViewPresenter::captionText)
        .Field("valueText", &ProgressBarComponentViewPresenter::valueText)
        .Field("detailText", &ProgressBarComponentViewPresenter::detailText)
        .Field("fill", &ProgressBarComponentViewPresenter::fill);
}

void ProgressBarComponentViewPresenter::Setup(const std::string& caption, const std::string& value, const std::string& detail, float ratio)
{
    // Clamping would let NaN through, so a ratio that is not finite, such as 0/0 from an empty
    // count, becomes 0 first. Infinity also gives 0, not a full bar; 1.3 gives 1, and 0.4 stays as
    // it is.
    share = std::isfinite(ratio) ? std::clamp(ratio, 0.0f, 1.0f) : 0.0f;
    captionText->SetText(caption);
    valueText->SetText(value);
    detailText->SetText(detail);
    // The fill spans the track from its left edge to the share of its width.
    fill->SetAnchors({0.0f, 0.0f}, {share, 1.0f});
    // At 0 both anchors lie on the left edge, so the fill is switched off. Setting it each time
    // gives a reused bar its fill back.
    fill->Owner().SetActive(share > 0.0f);
}

STORY_COMPONENT(ProgressBarComponentViewPresenter, "ProgressBarComponentViewPresenter")
