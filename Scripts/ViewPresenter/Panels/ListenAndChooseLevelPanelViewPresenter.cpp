// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/ListenAndChooseLevelPanelViewPresenter.h"

#include "Platform/Core/TypeRegistry.h"
#include "Scripts/Shared/AssetsLoaderService.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Components/OptionButtons.h"

#include <typeinfo>

using Shared::DependencyInjection::InstanceLocator;

// Sets up a listening question with either text or picture options and has its text read aloud.
// Setup checks the level's type, fills the hidden label, shows one of the two option panels and
// deals the answers to its buttons. A touch then goes to the right or wrong answer handling of
// SelectionLevelPanel. The label is the link to the voice: Say reads whatever it holds, so it must
// be filled before Say is called.
void ListenAndChooseLevelPanelViewPresenter::Describe(Platform::FieldList<ListenAndChooseLevelPanelViewPresenter>& fields)
{
    fields.Inherit<SelectionLevelPanel>()
        .Field("speakerButton", &ListenAndChooseLevelPanelViewPresenter::speakerButton)
        .Field("sayText", &ListenAndChooseLevelPanelViewPresenter::sayText)
        .Field("textOptionsPanel", &ListenAndChooseLevelPanelViewPresenter::textOptionsPanel)
        .Field("pictureOptionsPanel", &ListenAndChooseLevelPanelViewPresenter::pictureOptionsPanel)
        .Field("textOptions", &ListenAndChooseLevelPanelViewPresenter::textOptions)
        .Field("pictureOptions", &ListenAndChooseLevelPanelViewPresenter::pictureOptions);
}

void ListenAndChooseLevelPanelViewPresenter::OnCreated()
{
    speakerButton->onClick.Bind(this, &ListenAndChooseLevelPanelViewPresenter::Say);
}

// Serves both the speaker button and the end of Setup. Without a read-aloud service it does
// nothing.
void ListenAndChooseLevelPanelViewPresenter::Say()
{
    if (auto reader = InstanceLocator::Get<Shared::Audio::ReadAloudService>()) {
        reader->Say(*sayText.Get());
    }
}

void ListenAndChooseLevelPanelViewPresenter::Setup(const std::shared_ptr<Level>& newLevel, std::function<void(int)> finished,
                                                   const std::string& chapterAssetsPrefixPath)
{
    // A null level and a level of another type both give null here, so both end in bad_cast before
    // any label or option is changed.
    level = std::dynamic_pointer_cast<ListenAndChooseLevel>(newLevel);
    if (!level) {
        throw std::bad_cast();
    }
    Begin(*level, std::move(finished));
    // A level with no text to say still overwrites the label, so the previous level's text is not
    // read again.
    sayText->SetText(level->Say().value_or(std::string()));
    const bool pictures = level->ShowsPictures();
    // The two panels get opposite values, so exactly one of them is switched on, even when the
    // level before was of the other sort.
    textOptionsPanel->SetActive(!pictures);
    pictureOptionsPanel->SetActive(pictures);
    if (pictures) {
        const std::vector<std::string>& paths = level->ImagesPaths();
        auto loader = InstanceLocator::Get<AssetsLoaderService>();
        // The answer callback runs on a later touch and captures only the panel. The filling
        // callback captures locals of Setup by reference, so it may only be used during the deal.
        OptionButtons::Deal(
            pictureOptions, paths.size(), this,
            [this](const ImageSelectionOption& option, bool right) {
                if (right) {
                    OnCorrectOption(option.Animator());
                } else {
                    // The deal puts the right answer on the first option.
                    OnIncorrectOption(*option.Button(), option.Animator(), pictureOptions.front().Animator());
                }
            },
            [&](const ImageSelectionOption& option, std::size_t i) {
                std::optional<Platform::PictureResource> picture;
                if (loader) {
                    // Image paths are relative to the chapter: prefix "a/b" and image "c" load
                    // "a/b/c".
                    picture = loader->LoadFromResources<Platform::PictureResource>(chapterAssetsPrefixPath + "/" + paths[i]);
                }
                // A picture that could not be loaded clears the image, so a reused option does not
                // keep the one from an earlier level.
                option.Image()->SetPicture(picture ? picture->path : std::string());
            });
    } else {
        const std::vector<std::string>& responses = level->Responses();
        OptionButtons::Deal(
            textOptions, responses.size(), this,
            [this](const TextSelectionOption& option, bool right) {
                if (right) {
                    OnCorrectOption(option.Animator());
                } else {
                    // Takes the touched button and its animator as well as the animator of the
                    // right answer, which is the first option here too.
                    OnIncorrectOption(*option.Button(), option.Animator(), textOptions.front().Animator());
                }
            },
            [&](const TextSelectionOption& option, std::size_t i) { option.Text()->SetText(responses[i]); });
    }
    // Comes last, when the label holds this level's text and the options are in place.
    Say();
}

STORY_COMPONENT(ListenAndChooseLevelPanelViewPresenter, "ListenAndChooseLevelPanelViewPresenter")
