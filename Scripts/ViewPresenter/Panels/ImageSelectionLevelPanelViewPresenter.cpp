// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/ImageSelectionLevelPanelViewPresenter.h"

#include "Platform/Core/Fault.h"
#include "Platform/Core/TypeRegistry.h"
#include "Scripts/Shared/AssetsLoaderService.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Components/OptionButtons.h"

#include <typeinfo>

using Shared::DependencyInjection::InstanceLocator;

// Plays one level in which a text is shown and a picture is picked. Setup checks the level's type,
// starts the play through the inherited Begin, shows the story, has it read out if that is
// automatic, and deals the pictures to the options. A later tap comes back through the answer
// callback to OnCorrectOption or OnIncorrectOption.
void ImageSelectionLevelPanelViewPresenter::Describe(Platform::FieldList<ImageSelectionLevelPanelViewPresenter>& fields)
{
    fields.Inherit<SelectionLevelPanel>()
        .Field("storyText", &ImageSelectionLevelPanelViewPresenter::storyText)
        .Field("imageSelectionOptions", &ImageSelectionLevelPanelViewPresenter::imageSelectionOptions);
}

Platform::Ref<AssetsLoaderService> ImageSelectionLevelPanelViewPresenter::assetsLoaderService()
{
    return InstanceLocator::Get<AssetsLoaderService>();
}

void ImageSelectionLevelPanelViewPresenter::Setup(const std::shared_ptr<Level>& newLevel, std::function<void(int)> finished,
                                                  const std::string& chapterAssetsPrefixPath)
{
    // A null level or one of another type gives null here, and the throw comes before Begin, so no
    // play starts; the level held before is already dropped by then.
    level = std::dynamic_pointer_cast<ImageSelectionLevel>(newLevel);
    if (!level) {
        throw std::bad_cast();
    }
    Begin(*level, std::move(finished));
    storyText->SetText(level->Story());
    if (auto reader = InstanceLocator::Get<Shared::Audio::ReadAloudService>(); STORY_PRESENT(reader)) {
        // The reader is given the label, not the string, so the text has to be set first.
        reader->ReadIfAutomatic(*storyText.Get());
    }
    const std::vector<std::string>& paths = level->ImagesPaths();
    auto loader = assetsLoaderService();
    // The answer callback captures only this, since taps come after Setup has returned. The
    // picture callback borrows paths, the loader and the prefix by reference, so it must run
    // within this call.
    OptionButtons::Deal(
        imageSelectionOptions, paths.size(), this,
        [this](const ImageSelectionOption& option, bool right) {
            if (right) {
                OnCorrectOption(option.Animator());
            } else {
                // The deal puts the right answer on the first option.
                OnIncorrectOption(*option.Button(), option.Animator(), imageSelectionOptions.front().Animator());
            }
        },
        [&](const ImageSelectionOption& option, std::size_t i) {
            std::optional<Platform::PictureResource> picture;
            if (STORY_PRESENT(loader)) {
                picture = loader->LoadFromResources<Platform::PictureResource>(chapterAssetsPrefixPath + "/" + paths[i]);
            }
            // The picture is set even without a loader or a found resource, then with an empty
            // path.
            option.Image()->SetPicture(picture ? picture->path : std::string());
        });
}

STORY_COMPONENT(ImageSelectionLevelPanelViewPresenter, "ImageSelectionLevelPanelViewPresenter")
