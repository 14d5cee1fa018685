// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/UserListElementComponentViewPresenter.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Platform/Localization/Localization.h"

// Runs one row of the profile list. Setup stores the profile and the two actions, and each button
// passes the row itself to its action, which can ask GetUser for the profile. Buttons and language
// listener are bound once in OnCreated, so a reused row needs only a new Setup.
void UserListElementComponentViewPresenter::Describe(Platform::FieldList<UserListElementComponentViewPresenter>& fields)
{
    fields.Field("selectButton", &UserListElementComponentViewPresenter::selectButton)
        .Field("removeButton", &UserListElementComponentViewPresenter::removeButton)
        .Field("nameText", &UserListElementComponentViewPresenter::nameText);
}

void UserListElementComponentViewPresenter::OnCreated()
{
    selectButton->onClick.Bind(this, &UserListElementComponentViewPresenter::OnSelectButton);
    removeButton->onClick.Bind(this, &UserListElementComponentViewPresenter::OnRemoveButton);
    // A default name is shown in the game's language, which may change under the list.
    Platform::Ref<UserListElementComponentViewPresenter> self(this);
    languageListener = Platform::Localization::AddLanguageChangedListener([self] {
        // A row that is not active is skipped here; its name is written by the next Setup or
        // RefreshName.
        if (self && self->IsActiveAndEnabled()) {
            self->RefreshName();
        }
    });
}

void UserListElementComponentViewPresenter::OnDestroyed() { Platform::Localization::RemoveLanguageChangedListener(languageListener); }

void UserListElementComponentViewPresenter::Setup(std::shared_ptr<User> shown, RowAction select, RowAction remove)
{
    user = std::move(shown);
    onSelect = std::move(select);
    onRemove = std::move(remove);
    RefreshName();
    // A reused row may still show the button from its last selection.
    ShowRemoveButton(false);
}

void UserListElementComponentViewPresenter::RefreshName()
{
    if (user) {
        nameText->SetText(UserProfiles::ShownName(*user));
    }
}

// Sets the button and the bold name from one flag; the list calls it to mark or unmark a row.
void UserListElementComponentViewPresenter::ToggleSelection(bool selected)
{
    ShowRemoveButton(selected);
    nameText->SetStyle(selected ? Platform::FontStyle::Bold : Platform::FontStyle::Normal);
}

void UserListElementComponentViewPresenter::ShowRemoveButton(bool shown)
{
    removeButton->Owner().SetActive(shown);
}

void UserListElementComponentViewPresenter::OnSelectButton()
{
    // Runs a copy, because the action may call Setup on this row and replace onSelect while it is
    // still running.
    if (RowAction callback = onSelect) {
        callback(*this);
    }
    // Comes after the action, so the touched row ends with its remove button shown even if the
    // action unmarked it on the way.
    ShowRemoveButton(true);
}

void UserListElementComponentViewPresenter::OnRemoveButton()
{
    // Copied for the same reason: removing a profile may lead to this row being set up again.
    if (RowAction callback = onRemove) {
        callback(*this);
    }
}

STORY_COMPONENT(UserListElementComponentViewPresenter, "UserListElementComponentViewPresenter")
