// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/ViewPresenter/Panels/TilesLevelPanel.h"

// Plays a put-the-words-in-order level: a picture and a short sentence's words.
class WordOrderLevelPanelViewPresenter : public TilesLevelPanel {
public:
    static void Describe(Platform::FieldList<WordOrderLevelPanelViewPresenter>& fields);

    LevelType Kind() const override { return LevelType::WordOrder; }
};
