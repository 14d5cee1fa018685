#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Scripts/Model/GameMode.h"

// One collection of the game mode select panel: a tap binds its game mode
// and opens the level select for the reader already chosen.
class GameModeSelectItemViewPresenter : public Platform::Behaviour {
public:
    GameMode Mode() const { return gameMode; }

    static void Describe(Platform::FieldList<GameModeSelectItemViewPresenter>& fields);

protected:
    void OnCreated() override;

private:
    void OnSelectButton();

    GameMode gameMode = GameMode::Bible;
    Platform::Ref<Platform::Button> selectButton;
    Platform::Ref<Platform::SceneObject> gameModeSelectScreen;
    Platform::Ref<Platform::SceneObject> levelSelectScreen;
};
