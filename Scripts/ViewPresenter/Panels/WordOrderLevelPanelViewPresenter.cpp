// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/WordOrderLevelPanelViewPresenter.h"

#include "Platform/Core/TypeRegistry.h"

// Adds no fields of its own: the description passes on those of TilesLevelPanel, where the play
// itself is declared.
void WordOrderLevelPanelViewPresenter::Describe(Platform::FieldList<WordOrderLevelPanelViewPresenter>& fields)
{
    fields.Inherit<TilesLevelPanel>();
}

STORY_COMPONENT(WordOrderLevelPanelViewPresenter, "WordOrderLevelPanelViewPresenter")
