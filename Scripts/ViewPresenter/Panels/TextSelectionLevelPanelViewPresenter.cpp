#include "Scripts/ViewPresenter/Panels/TextSelectionLevelPanelViewPresenter.h"

#include "Scripts/Commons/Constants.h"
#include "Scripts/Shared/AssetsLoaderService.h"
#include "Scripts/Shared/Audio/AudioService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Extensions/ListExtensions.h"
#include "Scripts/ViewPresenter/Components/OptionFeedback.h"

#include <typeinfo>

using Shared::DependencyInjection::InstanceLocator;

void TextSelectionLevelPanelViewPresenter::Describe(Platform::FieldList<TextSelectionLevelPanelViewPresenter>& fields)
{
    fields.Field("storyImage", &TextSelectionLevelPanelViewPresenter::storyImage)
        .Field("textSelectionOptions", &TextSelectionLevelPanelViewPresenter::textSelectionOptions)
        .Field("inputGuard", &TextSelectionLevelPanelViewPresenter::inputGuard)
        .Field("feedbackSeconds", &TextSelectionLevelPanelViewPresenter::feedbackSeconds);
}

Platform::Ref<AssetsLoaderService> TextSelectionLevelPanelViewPresenter::assetsLoaderService()
{
    return InstanceLocator::Get<AssetsLoaderService>();
}

Platform::Ref<Shared::Audio::AudioService> TextSelectionLevelPanelViewPresenter::audioService()
{
    return InstanceLocator::Get<Shared::Audio::AudioService>();
}

void TextSelectionLevelPanelViewPresenter::Setup(const std::shared_ptr<Level>& newLevel, std::function<void(int)> finished,
                                                 const std::string& chapterAssetsPrefixPath)
{
    level = std::dynamic_pointer_cast<TextSelectionLevel>(newLevel);
    if (!level) {
        throw std::bad_cast();
    }
    onLevelFinished = std::move(finished);
    amountStars = level->GetAmountStars();
    std::optional<Platform::PictureResource> picture;
    auto loader = assetsLoaderService();
    if (loader && level->ImagePath()) {
        picture = loader->LoadFromResources<Platform::PictureResource>(chapterAssetsPrefixPath + "/" + *level->ImagePath());
    }
    storyImage->SetPicture(picture ? picture->path : std::string());
    // The buttons stay where they are; only which one gets which answer changes.
    ListExtensions::Shuffle(textSelectionOptions);
    const std::vector<std::string>& responses = level->Responses();
    const std::size_t count = responses.size();
    for (std::size_t i = 0; i < textSelectionOptions.size(); ++i) {
        const TextSelectionOption& option = textSelectionOptions[i];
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
        if (Platform::TextLabel* text = option.Text()) {
            text->SetText(responses[i]);
        }
    }
}

void TextSelectionLevelPanelViewPresenter::OnIncorrectOption(const TextSelectionOption& option)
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

void TextSelectionLevelPanelViewPresenter::OnCorrectOption(const TextSelectionOption& option)
{
    OptionFeedback::Show(option.Animator(), OptionFeedback::RIGHT_TRIGGER);
    FinishAfterFeedback(amountStars);
}

// The shake or the bounce plays out, untouchable, before the host hears the result.
void TextSelectionLevelPanelViewPresenter::FinishAfterFeedback(int stars)
{
    inputGuard->BlockFor(feedbackSeconds, [this, stars] {
        if (IsActiveAndEnabled() && onLevelFinished) {
            onLevelFinished(stars);
        }
    });
}

STORY_COMPONENT(TextSelectionLevelPanelViewPresenter, "TextSelectionLevelPanelViewPresenter")
