// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Json/JsonFwd.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/TextLabel.h"
#include "Platform/Ui/ToggleGroup.h"
#include "Platform/Ui/VirtualGrid.h"
#include "Scripts/Model/Chapter.h"
#include "Scripts/Model/GameMode.h"
#include "Scripts/Model/User.h"
#include "Scripts/ViewPresenter/Components/GameModePicture.h"
#include "Scripts/ViewPresenter/Components/LevelGridComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Components/LevelSelectTabComponentViewPresenter.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AssetsLoaderService;

// The chapters of the bound collection as a row of tabs and, for the chosen
// chapter, a scrolling grid of level cards with the reader's stars. A card
// opens the level panel; when a level ends, its card and the chapter's total
// are refreshed in place. The grid keeps cards only for the levels near its
// sight, so a long chapter opens and scrolls at the cost of a screenful.
// A chapter is built from the file once per set-up and shown again with the
// reader's current stars.
class LevelSelectPanelViewPresenter : public Platform::Behaviour, public Platform::VirtualGridSource {
public:
    static void Describe(Platform::FieldList<LevelSelectPanelViewPresenter>& fields);

    void Setup();

    const std::shared_ptr<Chapter>& CurrentChapter() const { return currentChapter; }
    const std::vector<Platform::Ref<LevelSelectTabComponentViewPresenter>>& Tabs() const
    {
        return levelSelectTabComponentViewPresenters;
    }
    // The card showing `level`, or null while its row is far from sight.
    LevelGridComponentViewPresenter* CardOf(const Level& level) const;
    // Shows chapter `chapter` and opens its level `level` as its card would;
    // false (nothing opened) when the set-up collection has no such level.
    bool OpenLevel(std::int32_t chapter, std::int32_t level);

    Platform::SceneObject* ShowItem(int index) override;
    void HideItem(int index, Platform::SceneObject& shown) override;

protected:
    void OnCreated() override;
    void OnDisabled() override;

private:
    void ReleaseTabsAndCards();
    void OnBackButton();
    void OnTabSelect(std::int32_t chapter);
    void OnLevelSelect(const std::shared_ptr<Level>& level);
    void OnLevelComplete(const std::shared_ptr<Level>& level);
    void Clean();
    std::shared_ptr<Chapter> ChapterFor(std::int32_t chapter);
    std::string GetLevelSelectTabComponentId();
    void ShowTotalStars();
    void ShowNoChapters(bool shown);
    void ShowTab(std::int32_t chapter);

    static Platform::Ref<AssetsLoaderService> assetsLoaderService();
    static GameMode gameMode();
    static std::shared_ptr<User> user();

    Platform::Ref<Platform::Button> backButton;
    Platform::Ref<Platform::TextLabel> totalStars;
    Platform::Ref<Platform::ToggleGroup> toggleGroup;
    // The row of tabs scrolls when it is wider than the screen; the chosen tab is always scrolled into sight.
    Platform::Ref<Platform::ScrollView> tabsScrollView;
    Platform::Ref<Platform::ScrollView> levelsGridScrollView;
    Platform::Ref<Platform::SceneObject> levelsGridComponentsContainer;
    Platform::Ref<Platform::VirtualGrid> levelsGrid;
    // Says so when a broken chapters file leaves the grid without a level.
    Platform::Ref<Platform::SceneObject> noChapters;
    Platform::Ref<GameModePicture> gameModePicture;
    // The chapters file read at the last Setup; none before. Held apart so
    // that this header needs only the document's declaration.
    std::shared_ptr<const Platform::Json> chaptersJson;
    std::shared_ptr<Chapter> currentChapter;
    // Chapters built since the last set-up, by number.
    std::map<std::int32_t, std::shared_ptr<Chapter>> builtChapters;
    std::map<const Level*, Platform::Ref<LevelGridComponentViewPresenter>> levelGridComponentViewPresenters;
    std::int32_t levelSelectTabComponentIndex = -1;
    std::vector<Platform::Ref<LevelSelectTabComponentViewPresenter>> levelSelectTabComponentViewPresenters;
};
