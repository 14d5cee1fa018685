// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/TextLabel.h"

#include <string>

// One bar of the progress page (a pooled copy): a caption, the figure it
// stands for, an optional second line, and a fill across its track as long
// as the share.
class ProgressBarComponentViewPresenter : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<ProgressBarComponentViewPresenter>& fields);

    // `share` is brought inside 0 to 1.
    void Setup(const std::string& caption, const std::string& value, const std::string& detail, float share);
    float Share() const { return share; }

private:
    Platform::Ref<Platform::TextLabel> captionText;
    Platform::Ref<Platform::TextLabel> valueText;
    // Left empty ("") in the bars that have no second line.
    Platform::Ref<Platform::TextLabel> detailText;
    Platform::Ref<Platform::LayoutRect> fill;
    float share = 0.0f;
};
