// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/BuildWordLevelPanelViewPresenter.h"

#include "Platform/Core/TypeRegistry.h"

// Takes over the fields of TilesLevelPanel unchanged and registers the panel by name; the class
// itself adds only its level kind.
void BuildWordLevelPanelViewPresenter::Describe(Platform::FieldList<BuildWordLevelPanelViewPresenter>& fields)
{
    fields.Inherit<TilesLevelPanel>();
}

STORY_COMPONENT(BuildWordLevelPanelViewPresenter, "BuildWordLevelPanelViewPresenter")
