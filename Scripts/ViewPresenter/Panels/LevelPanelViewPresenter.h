// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Animation/AnimationController.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/Button.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/Model/Chapter.h"
#include "Scripts/Model/GameMode.h"
#include "Scripts/Model/Level.h"
#include "Scripts/ViewPresenter/Components/InputGuard.h"
#include "Scripts/ViewPresenter/Components/SpeakerButtonViewPresenter.h"
#include "Scripts/ViewPresenter/Components/StarComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/LevelFinishPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/LevelKindPanel.h"
#include "Scripts/ViewPresenter/Panels/LevelKindPanels.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Shared::Audio {
class AudioService;
}

// The screen on which one level is played. It hands the level to the panel
// that plays its kind (its hosted panels, one for each kind) and, when that panel reports the result, plays the end sound,
// announces a passed level, keeps a better result in the reader's profile,
// tells the opener, and shows the finish card.
class LevelPanelViewPresenter : public Platform::Behaviour {
public:
    using LevelAction = std::function<void(const std::shared_ptr<Level>&)>;

    static void Describe(Platform::FieldList<LevelPanelViewPresenter>& fields);

    // Shows `level` on the open panel; `onLevelComplete` hears of each end of it.
    void Setup(std::shared_ptr<Chapter> chapter, std::shared_ptr<Level> level, LevelAction onLevelComplete);

    const std::shared_ptr<Level>& CurrentLevel() const { return level; }

protected:
    void OnCreated() override;
    void OnDisabled() override;

private:
    void OnBackButton();
    void OnLevelFinished(int amountStars);
    void OnQuestionAnswer(int amountStars);
    void OnRestartLevel();
    void OnLevelSelect();
    void OnNextLevel();
    void Clean();
    void Close();
    std::string ChapterAssetsPrefixPath() const;
    std::shared_ptr<Level> NextPlayableLevel() const;

    static Platform::Ref<Shared::Audio::AudioService> audioService();
    static GameMode gameMode();
    static std::shared_ptr<User> user();

    Platform::Ref<Platform::Button> backButton;
    Platform::Ref<InputGuard> inputGuard;
    std::vector<Platform::Ref<StarComponentViewPresenter>> starComponentViewPresenters;
    std::vector<Platform::Ref<LevelKindPanel>> levelKindPanels;
    LevelKindPanels panelsByKind;
    Platform::Ref<LevelFinishPanelViewPresenter> levelFinishPanelViewPresenter;
    std::vector<Platform::Ref<SpeakerButtonViewPresenter>> speakerButtons;
    std::shared_ptr<Chapter> chapter;
    std::shared_ptr<Level> level;
    LevelAction onLevelComplete;
};
