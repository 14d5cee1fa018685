// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Scripts/Model/GameMode.h"

#include <functional>

// One collection of the game mode select panel: a tap hands its game mode
// to the panel, which binds it and opens the level select.
class GameModeSelectItemViewPresenter : public Platform::Behaviour {
public:
    GameMode Mode() const { return gameMode; }

    static void Describe(Platform::FieldList<GameModeSelectItemViewPresenter>& fields);
    void Setup(std::function<void(GameMode)> onSelect);

protected:
    void OnCreated() override;

private:
    void OnSelectButton();

    GameMode gameMode = GameMode::Bible;
    Platform::Ref<Platform::Button> selectButton;
    std::function<void(GameMode)> onSelect;
};
