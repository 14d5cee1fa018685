// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/GroupOpacity.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Events/OnLevelPassedDispatcheable.h"
#include "Scripts/Model/GameMode.h"
#include "Scripts/Model/Level.h"

#include <functional>
#include <memory>
#include <vector>

class AssetsLoaderService;

// One level card of the level select grid: the level's picture, its number,
// a slot per star it can give and a filled star per star earned. A level
// that cannot be played here (it is only heard, and no voice can speak)
// shows why in a picture and words in place of its stars, and stays closed.
class LevelGridComponentViewPresenter : public Platform::Behaviour {
public:
    using SelectAction = std::function<void(const std::shared_ptr<Level>&)>;

    static void Describe(Platform::FieldList<LevelGridComponentViewPresenter>& fields);

    // Needs a level that is not null, since it is read at once; an empty `onSelect` is allowed and
    // makes touches do nothing.
    void Setup(std::shared_ptr<Level> level, SelectAction onSelect);
    void RefreshProgress();

    const std::shared_ptr<Level>& GetLevel() const { return level; }
    // Closed: its level cannot be played here (see PlayableLevel).
    bool Closed() const { return closed; }

protected:
    void OnCreated() override;
    void OnDisabled() override;

private:
    // Bound to the button once, in OnCreated; it reads `onSelect` at each touch, so a later Setup
    // needs no new binding.
    void OnLevelSelect();
    void OnLevelPassed(const OnLevelPassedDispatcheable& event);

    static Platform::Ref<AssetsLoaderService> assetsLoaderService();
    static GameMode gameMode();

    Platform::Ref<Platform::GroupOpacity> canvasGroup;
    Platform::Ref<Platform::Button> levelSelectButton;
    Platform::Ref<Platform::ImageWidget> levelImage;
    Platform::Ref<Platform::TextLabel> levelNumber;
    std::vector<Platform::Ref<Platform::SceneObject>> emptyStars;
    std::vector<Platform::Ref<Platform::SceneObject>> fullStars;
    Platform::Ref<Platform::SceneObject> starsRow;
    Platform::Ref<Platform::SceneObject> noVoiceNotice;
    std::shared_ptr<Level> level;
    bool closed = false;
    SelectAction onSelect;
};
