// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/TileComponentViewPresenter.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"

// Moves a tile between the tray and a slot. Setup puts it in the tray with its text and callback,
// and Place gives it a slot number and ends its touches. The number decides both: 0 lets a touch
// reach onTouched, anything else blocks it. Changes of look go through Send.
void TileComponentViewPresenter::Describe(Platform::FieldList<TileComponentViewPresenter>& fields)
{
    fields.Field("button", &TileComponentViewPresenter::button)
        .Field("text", &TileComponentViewPresenter::text)
        .Field("animator", &TileComponentViewPresenter::animator);
}

void TileComponentViewPresenter::OnCreated()
{
    button->onClick.Bind(this, [this] {
        // Backs up SetInteractable: a touch that still arrives after Place does nothing.
        if (onTouched && slot == 0) {
            onTouched(*this);
        }
    });
}

void TileComponentViewPresenter::Setup(const std::string& value, std::function<void(TileComponentViewPresenter&)> touched)
{
    text->SetText(value);
    onTouched = std::move(touched);
    slot = 0;
    button->SetInteractable(true);
    Send(RESET_TRIGGER);
}

void TileComponentViewPresenter::Place(int number)
{
    // Has to be 1 or more, as 0 would mean the tray.
    slot = number;
    button->SetInteractable(false);
    Send(PLACED_TRIGGER);
}

void TileComponentViewPresenter::Shake() { Send(SHAKE_TRIGGER); }

const std::string& TileComponentViewPresenter::Text() const { return text->Text(); }

void TileComponentViewPresenter::Send(const char* trigger)
{
    // Clears triggers still waiting, so that Shake followed at once by Place leaves only "Placed"
    // set.
    for (const char* other : {SHAKE_TRIGGER, PLACED_TRIGGER, RESET_TRIGGER}) {
        animator->ResetTrigger(other);
    }
    animator->SetTrigger(trigger);
}

STORY_COMPONENT(TileComponentViewPresenter, "TileComponentViewPresenter")
