// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Ui/LayoutRect.h"

// Places two panels side by side (columns) or one above the other (rows)
// by the screen's shape, the first taking its share of the space.
class SplitPanelViewPresenter : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<SplitPanelViewPresenter>& fields);
    void Evaluate();

protected:
    void OnFirstFrame() override { Evaluate(); }
    void OnRectSizeChanged() override { Evaluate(); }

private:
    float panel1PercentPortrait = 0.5f;
    float panel1PercentLandscapeMobile = 0.5f;
    float panel1PercentLandscapeTablet = 0.5f;
    Platform::Ref<Platform::LayoutRect> panel1;
    Platform::Ref<Platform::LayoutRect> panel2;
    bool inverse = false;
    bool adjustMargins = false;
    double prevAspectRatio = 0.0;
};
