// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/LevelKindPanels.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/SceneObject.h"
#include "Scripts/Model/LevelKinds.h"

#include <fmt/format.h>

// Keeps the list that leads from a level kind to the panel playing it. Register rebuilds the list
// from scratch, and For and HideAll only read it, so until Register has run For finds nothing and
// HideAll does nothing.
void LevelKindPanels::Register(const std::vector<Platform::Ref<LevelKindPanel>>& list)
{
    panels.clear();
    for (const Platform::Ref<LevelKindPanel>& panel : list) {
        const LevelType type = panel->Kind();
        // For searches the list as filled so far, so a match is a panel from earlier in this same
        // loop.
        if (LevelKindPanel* known = For(type)) {
            Platform::Log::Error(fmt::format("The level panels {0} and {1} both play the kind {2}; the first one is used",
                                             known->Owner().Name(), panel->Owner().Name(), LevelTypeName(type)));
            continue;
        }
        panels.emplace_back(type, panel);
    }
    for (const LevelKind& kind : LevelKinds::All()) {
        if (!For(kind.type)) {
            Platform::Log::Error(fmt::format("No level panel plays the kind {0}", kind.name));
        }
    }
}

LevelKindPanel* LevelKindPanels::For(LevelType type) const
{
    // Register files a kind at most once, so the first match is the only one.
    for (const auto& [kind, panel] : panels) {
        if (kind == type) {
            return panel.Get();
        }
    }
    return nullptr;
}

void LevelKindPanels::HideAll() const
{
    for (const auto& [kind, panel] : panels) {
        panel->Owner().SetActive(false);
    }
}
