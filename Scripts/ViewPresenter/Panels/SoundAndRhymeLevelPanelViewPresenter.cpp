// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/SoundAndRhymeLevelPanelViewPresenter.h"

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Scripts/Localizations/LocalizationTerms.h"
#include "Scripts/Shared/AssetsLoaderService.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Components/OptionButtons.h"

#include <typeinfo>

using Shared::DependencyInjection::InstanceLocator;

// Lays out one question with its pictures and routes the answers to the scoring in the base class.
// Play checks the level, starts the attempt, fills the question and key picture, deals the options
// and only then has the question read aloud where that is automatic. The level is kept as a
// member, so the paths taken from it by reference stay valid while the options are dealt.
void SoundAndRhymeLevelPanelViewPresenter::Describe(Platform::FieldList<SoundAndRhymeLevelPanelViewPresenter>& fields)
{
    fields.Inherit<SelectionLevelPanel>()
        .Field("questionText", &SoundAndRhymeLevelPanelViewPresenter::questionText)
        .Field("keyPicture", &SoundAndRhymeLevelPanelViewPresenter::keyPicture)
        .Field("options", &SoundAndRhymeLevelPanelViewPresenter::options);
}

void SoundAndRhymeLevelPanelViewPresenter::Play(const std::shared_ptr<Level>& newLevel, Host host, const std::string& chapterAssetsPrefixPath)
{
    level = std::dynamic_pointer_cast<SoundAndRhymeLevel>(newLevel);
    // A null level and one of another type both end here, before the attempt or a widget is
    // touched.
    if (!level) {
        throw std::bad_cast();
    }
    Begin(*level, std::move(host.onLevelFinished));
    const auto term = level->GetTask() == SoundAndRhymeLevel::Task::Rhyme ? LocalizationTerms::LEVEL_SOUND_RHYME_INSTRUCTION
                                                                          : LocalizationTerms::LEVEL_SOUND_START_INSTRUCTION;
    questionText->SetText(Platform::Localization::Format(std::string(term), level->Word().value_or(std::string())));
    auto loader = InstanceLocator::Get<AssetsLoaderService>();
    // Gives an empty path when there is no loader or no such picture, so SetPicture still replaces
    // what the level before had set. With the prefix "ch1" and the name "cat" it looks for
    // "ch1/cat".
    auto load = [&](const std::string& name) {
        std::optional<Platform::PictureResource> picture;
        if (loader) {
            picture = loader->LoadFromResources<Platform::PictureResource>(chapterAssetsPrefixPath + "/" + name);
        }
        return picture ? picture->path : std::string();
    };
    keyPicture->SetPicture(level->ImagePath() ? load(*level->ImagePath()) : std::string());

    auto reader = InstanceLocator::Get<Shared::Audio::ReadAloudService>();
    const bool voice = reader && reader->HasVoice();
    const std::vector<std::string>& paths = level->ImagesPaths();
    // The touch callback outlives this call and so captures only this; the filling one uses Play's
    // locals by reference and may run only while Play does. Names needs an entry for each path, as
    // both are read at the same i.
    OptionButtons::Deal(
        options, paths.size(), this,
        [this](const NamedPictureOption& option, bool right) {
            if (right) {
                OnCorrectOption(option.Animator());
            } else {
                // The deal puts the right answer on the first option.
                OnIncorrectOption(*option.Button(), option.Animator(), options.front().Animator());
            }
        },
        [&](const NamedPictureOption& option, std::size_t i) {
            option.Image()->SetPicture(load(paths[i]));
            option.Name()->SetText(level->Names()[i]);
            Platform::Button& speaker = *option.Speaker();
            speaker.Owner().SetActive(voice && !level->Names()[i].empty());
            // The option widgets serve level after level, so without this each play would add a
            // listener and one touch would speak several times.
            speaker.onClick.RemoveAllListeners();
            Platform::TextLabel* name = option.Name();
            speaker.onClick.Bind(this, [name] {
                if (auto service = InstanceLocator::Get<Shared::Audio::ReadAloudService>()) {
                    service->Say(*name);
                }
            });
        });
    if (reader) {
        reader->ReadIfAutomatic(*questionText.Get());
    }
}

STORY_COMPONENT(SoundAndRhymeLevelPanelViewPresenter, "SoundAndRhymeLevelPanelViewPresenter")
