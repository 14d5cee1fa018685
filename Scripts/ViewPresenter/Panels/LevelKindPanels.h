// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Handle.h"
#include "Scripts/Model/LevelType.h"
#include "Scripts/ViewPresenter/Panels/LevelKindPanel.h"

#include <utility>
#include <vector>

// Which hosted panel plays each kind of level. Every kind of the model's
// table needs exactly one: a kind left without a panel, or a second panel
// for one kind, is a wiring fault of the screen and is logged as an error.
class LevelKindPanels {
public:
    // Files each panel under the kind it plays.
    void Register(const std::vector<Platform::Ref<LevelKindPanel>>& panels);
    // The panel of a kind; null when none plays it.
    LevelKindPanel* For(LevelType type) const;
    // Sets every panel's object inactive.
    void HideAll() const;

private:
    std::vector<std::pair<LevelType, Platform::Ref<LevelKindPanel>>> panels;
};
