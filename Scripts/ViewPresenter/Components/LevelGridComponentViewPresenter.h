/*
 * Declares a card whose widgets come in through Describe and whose content comes in through Setup.
 * The level is shared with the caller, not copied, so RefreshProgress can redraw the stars from
 * its current progress without a new Setup.
 */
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
// a slot per star it can give and a filled star per star earned.
class LevelGridComponentViewPresenter : public Platform::Behaviour {
public:
    using SelectAction = std::function<void(const std::shared_ptr<Level>&)>;

    static void Describe(Platform::FieldList<LevelGridComponentViewPresenter>& fields);

    // Needs a level that is not null, since it is read at once; an empty `onSelect` is allowed and
    // makes touches do nothing.
    void Setup(std::shared_ptr<Level> level, SelectAction onSelect);
    void RefreshProgress();

    const std::shared_ptr<Level>& GetLevel() const { return level; }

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
    // Both lists are in star order: index 0 is the first star to be shown or filled.
    std::vector<Platform::Ref<Platform::SceneObject>> emptyStars;
    std::vector<Platform::Ref<Platform::SceneObject>> fullStars;
    // Null until the first Setup.
    std::shared_ptr<Level> level;
    SelectAction onSelect;
};
