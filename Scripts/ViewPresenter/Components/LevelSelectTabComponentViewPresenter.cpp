// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/LevelSelectTabComponentViewPresenter.h"

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Scripts/Localizations/LocalizationTerms.h"
#include "Scripts/Model/GameMode.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"

#include <string>

// A chapter tab built on a toggle, with two labels holding the same text, of which one is shown at
// a time. Turning the toggle on, by touch or through Select(), reports the chapter number to the
// callback given to Setup. Turning it off only swaps the labels.
void LevelSelectTabComponentViewPresenter::Describe(Platform::FieldList<LevelSelectTabComponentViewPresenter>& fields)
{
    fields.Field("selectToggle", &LevelSelectTabComponentViewPresenter::selectToggle)
        .Field("chapterNumberText", &LevelSelectTabComponentViewPresenter::chapterNumberText)
        .Field("chapterNumberSelectedText", &LevelSelectTabComponentViewPresenter::chapterNumberSelectedText);
}

void LevelSelectTabComponentViewPresenter::OnCreated()
{
    selectToggle->onValueChanged.Bind(this, &LevelSelectTabComponentViewPresenter::OnSelect);
    // The toggle may already be on at creation, and no change event has told the labels so.
    ShowSelected(selectToggle->IsOn());
}

void LevelSelectTabComponentViewPresenter::Setup(std::int32_t number, SelectAction action)
{
    chapterNumber = number;
    onSelect = std::move(action);
    // The Bible's tabs name its two testaments; other collections count their chapters.
    std::string label;
    // The game mode is read here and not kept, so it must be bound before Setup. For the Bible,
    // number 1 gives the Old Testament and any other number the New.
    if (Shared::DependencyInjection::InstanceLocator::Get<GameMode>() == GameMode::Bible) {
        label = Platform::Localization::Term(
            std::string(chapterNumber == 1 ? LocalizationTerms::OLD_TESTAMENT : LocalizationTerms::NEW_TESTAMENT));
    } else {
        label = Platform::Localization::Format(std::string(LocalizationTerms::CHAPTER_TAB), chapterNumber);
    }
    chapterNumberText->SetText(label);
    chapterNumberSelectedText->SetText(label);
    ShowSelected(selectToggle->IsOn());
}

void LevelSelectTabComponentViewPresenter::Select()
{
    Platform::Toggle* toggle = selectToggle.Get();
    if (!toggle) {
        return;
    }
    // A toggle that is already on does not change below, so the callback is called directly. If it
    // is off, turning it on leads through OnSelect(), which makes the call instead.
    if (toggle->IsOn() && onSelect) {
        onSelect(chapterNumber);
    }
    toggle->SetIsOn(true);
}

void LevelSelectTabComponentViewPresenter::OnSelect(bool selected)
{
    ShowSelected(selected);
    if (selected && onSelect) {
        onSelect(chapterNumber);
    }
}

void LevelSelectTabComponentViewPresenter::ShowSelected(bool selected)
{
    chapterNumberText->SetShown(!selected);
    chapterNumberSelectedText->SetShown(selected);
}

STORY_COMPONENT(LevelSelectTabComponentViewPresenter, "LevelSelectTabComponentViewPresenter")
