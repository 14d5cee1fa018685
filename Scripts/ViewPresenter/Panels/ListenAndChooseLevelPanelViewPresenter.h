// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Model/ListenAndChooseLevel.h"
#include "Scripts/ViewPresenter/Components/ImageSelectionOption.h"
#include "Scripts/ViewPresenter/Components/TextSelectionOption.h"
#include "Scripts/ViewPresenter/Panels/SelectionLevelPanel.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Plays a listening level: the voice says a sound, a syllable or a word as
// the level opens, whatever the read-aloud setting (nothing else tells what
// to touch), and again at each touch of the big speaker; the child touches
// the letter, syllable, word or picture heard. What is said is never shown:
// its label stays hidden, and only the voice reads it.
class ListenAndChooseLevelPanelViewPresenter : public SelectionLevelPanel {
public:
    static void Describe(Platform::FieldList<ListenAndChooseLevelPanelViewPresenter>& fields);

    void Setup(const std::shared_ptr<Level>& level, std::function<void(int)> onLevelFinished,
               const std::string& chapterAssetsPrefixPath);
    LevelType Kind() const override { return LevelType::ListenAndChoose; }
    void Play(const std::shared_ptr<Level>& level, Host host, const std::string& chapterAssetsPrefixPath) override
    {
        Setup(level, std::move(host.onLevelFinished), chapterAssetsPrefixPath);
    }

    const std::vector<TextSelectionOption>& TextOptions() const { return textOptions; }
    const std::vector<ImageSelectionOption>& PictureOptions() const { return pictureOptions; }

protected:
    void OnCreated() override;

private:
    void Say();

    Platform::Ref<Platform::Button> speakerButton;
    // Holds what the voice says; its object is never shown.
    Platform::Ref<Platform::TextLabel> sayText;
    Platform::Ref<Platform::SceneObject> textOptionsPanel;
    Platform::Ref<Platform::SceneObject> pictureOptionsPanel;
    std::vector<TextSelectionOption> textOptions;
    std::vector<ImageSelectionOption> pictureOptions;
    std::shared_ptr<ListenAndChooseLevel> level;
};
