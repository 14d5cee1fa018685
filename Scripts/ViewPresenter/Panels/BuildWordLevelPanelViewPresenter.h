// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/ViewPresenter/Panels/TilesLevelPanel.h"

// Plays a build-the-word level: a picture and its word's letters or syllables.
class BuildWordLevelPanelViewPresenter : public TilesLevelPanel {
public:
    static void Describe(Platform::FieldList<BuildWordLevelPanelViewPresenter>& fields);

    LevelType Kind() const override { return LevelType::BuildWord; }
};
