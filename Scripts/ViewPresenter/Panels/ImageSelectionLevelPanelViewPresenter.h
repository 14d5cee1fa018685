// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Model/ImageSelectionLevel.h"
#include "Scripts/ViewPresenter/Components/ImageSelectionOption.h"
#include "Scripts/ViewPresenter/Panels/SelectionLevelPanel.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Declares the panel for levels answered by touching a picture. A host files it under the kind
// that Kind returns and starts it through Play, which hands over to Setup; the handling of right
// and wrong answers comes from the base class.
class AssetsLoaderService;

// Plays an image selection level: read the text, touch the matching picture.
class ImageSelectionLevelPanelViewPresenter : public SelectionLevelPanel {
public:
    static void Describe(Platform::FieldList<ImageSelectionLevelPanelViewPresenter>& fields);

    void Setup(const std::shared_ptr<Level>& level, std::function<void(int)> onLevelFinished,
               const std::string& chapterAssetsPrefixPath);
    LevelType Kind() const override { return LevelType::ImageSelection; }
    void Play(const std::shared_ptr<Level>& level, Host host, const std::string& chapterAssetsPrefixPath) override
    {
        // Only the finish callback is passed on: this kind reports its result once, at the end,
        // and drops the host's onQuestionAnswer.
        Setup(level, std::move(host.onLevelFinished), chapterAssetsPrefixPath);
    }

    const std::vector<ImageSelectionOption>& Options() const { return imageSelectionOptions; }

private:
    static Platform::Ref<AssetsLoaderService> assetsLoaderService();

    Platform::Ref<Platform::TextLabel> storyText;
    // Filled through Describe; after a deal the front option is the one with the right answer.
    std::vector<ImageSelectionOption> imageSelectionOptions;
    // Null until Setup is given a level of the right type.
    std::shared_ptr<ImageSelectionLevel> level;
};
