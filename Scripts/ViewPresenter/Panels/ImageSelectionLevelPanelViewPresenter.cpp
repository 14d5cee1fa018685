#include "Scripts/ViewPresenter/Panels/ImageSelectionLevelPanelViewPresenter.h"

#include "Scripts/Commons/Constants.h"
#include "Scripts/Shared/AssetsLoaderService.h"
#include "Scripts/Shared/Audio/AudioService.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Extensions/ListExtensions.h"
#include "Scripts/ViewPresenter/Components/OptionFeedback.h"

#include <typeinfo>

using Shared::DependencyInjection::InstanceLocator;

void ImageSelectionLevelPanelViewPresenter::Describe(Platform::FieldList<ImageSelectionLevelPanelViewPresenter>& fields)
{
    fields.Field("storyText", &ImageSelectionLevelPanelViewPresenter::storyText)
        .Field("imageSelectionOptions", &ImageSelectionLevelPanelViewPresenter::imageSelectionOptions)
        .Field("inputGuard", &ImageSelectionLevelPanelViewPresenter::inputGuard)
        .Field("feedbackSeconds", &ImageSelectionLevelPanelViewPresenter::feedbackSeconds);
}

Platform::Ref<AssetsLoaderService> ImageSelectionLevelPanelViewPresenter::assetsLoaderService()
{
    return InstanceLocator::Get<AssetsLoaderService>();
}

Platform::Ref<Shared::Audio::AudioService> ImageSelectionLevelPanelViewPresenter::audioService()
{
    return InstanceLocator::Get<Shared::Audio::AudioService>();
}

void ImageSelectionLevelPanelViewPresenter::Setup(const std::shared_ptr<Level>& newLevel, std::function<void(int)> finished,
                                                  const std::string& chapterAssetsPrefixPath)
{
    level = std::dynamic_pointer_cast<ImageSelectionLevel>(newLevel);
    if (!level) {
        throw std::bad_cast();
    }
    onLevelFinished = std::move(finished);
    amountStars = level->GetAmountStars();
    storyText->SetText(level->Story());
    if (auto reader = Shared::DependencyInjection::InstanceLocator::Get<Shared::Audio::ReadAloudService>()) {
        reader->ReadIfAutomatic(*storyText.Get());
    }
    // The buttons stay where they are; only which one gets which picture changes.
    ListExtensions::Shuffle(imageSelectionOptions);
    const std::vector<std::string>& paths = level->ImagesPaths();
    const std::size_t count = paths.size();
    auto loader = assetsLoaderService();
    for (std::size_t i = 0; i < imageSelectionOptions.size(); ++i) {
        const ImageSelectionOption& option = imageSelectionOptions[i];
        // A button this level does not use is hidden, so it can neither show nor answer
        // what an earlier level gave it.
        if (Platform::Button* button = option.Button()) {
            button->Owner().SetActive(i < count);
        }
        if (i >= count) {
            continue;
        }
        if (Platform::Button* button = option.Button()) {
            button->onClick.RemoveAllListeners();
            button->SetInteractable(true);
            OptionFeedback::Show(option.Animator(), OptionFeedback::RESET_TRIGGER);
            if (i == 0) {
                button->onClick.Bind(this, [this, option] { OnCorrectOption(option); });
            } else {
                button->onClick.Bind(this, [this, option] { OnIncorrectOption(option); });
            }
        }
        if (Platform::ImageWidget* image = option.Image()) {
            std::optional<Platform::PictureResource> picture;
            if (loader) {
                picture = loader->LoadFromResources<Platform::PictureResource>(chapterAssetsPrefixPath + "/" + paths[i]);
            }
            image->SetPicture(picture ? picture->path : std::string());
        }
    }
}

void ImageSelectionLevelPanelViewPresenter::OnIncorrectOption(const ImageSelectionOption& option)
{
    amountStars -= 1;
    if (Platform::Button* button = option.Button()) {
        button->SetInteractable(false);
    }
    OptionFeedback::Show(option.Animator(), OptionFeedback::WRONG_TRIGGER);
    if (amountStars != 0) {
        if (auto audio = audioService()) {
            audio->TriggerSFX(Constants::AUDIO_INCORRECT_SFX_ID, 1);
        }
    } else {
        FinishAfterFeedback(0);
    }
}

void ImageSelectionLevelPanelViewPresenter::OnCorrectOption(const ImageSelectionOption& option)
{
    OptionFeedback::Show(option.Animator(), OptionFeedback::RIGHT_TRIGGER);
    FinishAfterFeedback(amountStars);
}

// The shake or the bounce plays out, untouchable, before the host hears the result.
void ImageSelectionLevelPanelViewPresenter::FinishAfterFeedback(int stars)
{
    inputGuard->BlockFor(feedbackSeconds, [this, stars] {
        if (IsActiveAndEnabled() && onLevelFinished) {
            onLevelFinished(stars);
        }
    });
}

STORY_COMPONENT(ImageSelectionLevelPanelViewPresenter, "ImageSelectionLevelPanelViewPresenter")
