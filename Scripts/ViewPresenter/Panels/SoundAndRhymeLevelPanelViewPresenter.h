// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Model/SoundAndRhymeLevel.h"
#include "Scripts/ViewPresenter/Components/NamedPictureOption.h"
#include "Scripts/ViewPresenter/Panels/SelectionLevelPanel.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Plays a first-sound or rhyme level: the question with the key word and
// its picture, and pictures to choose from; each picture's speaker says its
// word (whatever the read-aloud setting: a child who does not know the
// picture's word cannot answer), and is there only where a voice can speak.
class SoundAndRhymeLevelPanelViewPresenter : public SelectionLevelPanel {
public:
    static void Describe(Platform::FieldList<SoundAndRhymeLevelPanelViewPresenter>& fields);

    LevelType Kind() const override { return LevelType::SoundAndRhyme; }
    void Play(const std::shared_ptr<Level>& level, Host host, const std::string& chapterAssetsPrefixPath) override;

    const std::vector<NamedPictureOption>& Options() const { return options; }

private:
    Platform::Ref<Platform::TextLabel> questionText;
    Platform::Ref<Platform::ImageWidget> keyPicture;
    std::vector<NamedPictureOption> options;
    std::shared_ptr<SoundAndRhymeLevel> level;
};
