// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/TextSelectionLevelPanelViewPresenter.h"

#include "Platform/Core/Fault.h"
#include "Platform/Core/TypeRegistry.h"
#include "Scripts/Shared/AssetsLoaderService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Components/OptionButtons.h"

#include <typeinfo>

using Shared::DependencyInjection::InstanceLocator;

// Shows a picture with texts to choose from and passes each touch to the base class for scoring.
// Setup prepares a play in a fixed order: it checks the level, starts the attempt through Begin,
// loads the picture and deals the responses onto the options. The level member keeps the responses
// alive while they are dealt.
void TextSelectionLevelPanelViewPresenter::Describe(Platform::FieldList<TextSelectionLevelPanelViewPresenter>& fields)
{
    fields.Inherit<SelectionLevelPanel>()
        .Field("storyImage", &TextSelectionLevelPanelViewPresenter::storyImage)
        .Field("textSelectionOptions", &TextSelectionLevelPanelViewPresenter::textSelectionOptions);
}

Platform::Ref<AssetsLoaderService> TextSelectionLevelPanelViewPresenter::assetsLoaderService()
{
    return InstanceLocator::Get<AssetsLoaderService>();
}

void TextSelectionLevelPanelViewPresenter::Setup(const std::shared_ptr<Level>& newLevel, std::function<void(int)> finished,
                                                 const std::string& chapterAssetsPrefixPath)
{
    level = std::dynamic_pointer_cast<TextSelectionLevel>(newLevel);
    // The cast gives null for a null level as well as for one of another type; both throw before
    // the attempt starts.
    if (!level) {
        throw std::bad_cast();
    }
    Begin(*level, std::move(finished));
    std::optional<Platform::PictureResource> picture;
    auto loader = assetsLoaderService();
    // The path is tested first, so the loader's presence is checked only when there is a picture
    // to load.
    if (level->ImagePath() && STORY_PRESENT(loader)) {
        picture = loader->LoadFromResources<Platform::PictureResource>(chapterAssetsPrefixPath + "/" + *level->ImagePath());
    }
    // Set even without a picture: the empty path keeps the image of the level before from staying
    // under new texts.
    storyImage->SetPicture(picture ? picture->path : std::string());
    const std::vector<std::string>& responses = level->Responses();
    OptionButtons::Deal(
        textSelectionOptions, responses.size(), this,
        [this](const TextSelectionOption& option, bool right) {
            if (right) {
                OnCorrectOption(option.Animator());
            } else {
                // The deal puts the right answer on the first option.
                OnIncorrectOption(*option.Button(), option.Animator(), textSelectionOptions.front().Animator());
            }
        },
        [&](const TextSelectionOption& option, std::size_t i) { option.Text()->SetText(responses[i]); });
}

STORY_COMPONENT(TextSelectionLevelPanelViewPresenter, "TextSelectionLevelPanelViewPresenter")
