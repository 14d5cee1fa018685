// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/ImageWidget.h"
#include "Scripts/Model/TextSelectionLevel.h"
#include "Scripts/ViewPresenter/Components/TextSelectionOption.h"
#include "Scripts/ViewPresenter/Panels/SelectionLevelPanel.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Takes a play request from the host through Play, which unpacks the callback and leaves the work
// to Setup, and keeps the level being played together with its option widgets.
class AssetsLoaderService;

// Plays a text selection level: look at the picture, touch the text that describes it.
class TextSelectionLevelPanelViewPresenter : public SelectionLevelPanel {
public:
    static void Describe(Platform::FieldList<TextSelectionLevelPanelViewPresenter>& fields);

    // Throws std::bad_cast when the level is null or not a TextSelectionLevel. Each further call
    // starts a new play on the same widgets.
    void Setup(const std::shared_ptr<Level>& level, std::function<void(int)> onLevelFinished,
               const std::string& chapterAssetsPrefixPath);
    LevelType Kind() const override { return LevelType::TextSelection; }
    void Play(const std::shared_ptr<Level>& level, Host host, const std::string& chapterAssetsPrefixPath) override
    {
        // The host is this method's own copy, so its callback can be moved out.
        Setup(level, std::move(host.onLevelFinished), chapterAssetsPrefixPath);
    }

    // Once a level is dealt, the first entry is the right answer, wherever it appears on the
    // screen.
    const std::vector<TextSelectionOption>& Options() const { return textSelectionOptions; }

private:
    static Platform::Ref<AssetsLoaderService> assetsLoaderService();

    Platform::Ref<Platform::ImageWidget> storyImage;
    std::vector<TextSelectionOption> textSelectionOptions;
    std::shared_ptr<TextSelectionLevel> level;
};
