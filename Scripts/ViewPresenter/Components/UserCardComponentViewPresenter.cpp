// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/UserCardComponentViewPresenter.h"

#include "Platform/Core/TypeRegistry.h"
#include "Scripts/ViewPresenter/Components/ProfilePicture.h"
#include "Scripts/Commons/UserProfiles.h"

// Shows a reader's name and picture on a card and hands the profile to the caller's action on a
// tap. The click is bound once in OnCreated, while Setup can run again for a reused card: the tap
// reads user and onSelect only when it happens.
void UserCardComponentViewPresenter::Describe(Platform::FieldList<UserCardComponentViewPresenter>& fields)
{
    fields.Field("nameText", &UserCardComponentViewPresenter::nameText)
        .Field("userImage", &UserCardComponentViewPresenter::userImage)
        .Field("defaultUserImage", &UserCardComponentViewPresenter::defaultUserImage)
        .Field("selectButton", &UserCardComponentViewPresenter::selectButton);
}

void UserCardComponentViewPresenter::OnCreated()
{
    selectButton->onClick.Bind(this, &UserCardComponentViewPresenter::OnSelectButton);
}

void UserCardComponentViewPresenter::Setup(std::shared_ptr<User> chosen, SelectAction select)
{
    user = std::move(chosen);
    onSelect = std::move(select);
    // Without a profile the name and picture stay as they were, though user and onSelect are
    // already replaced.
    if (!user) {
        return;
    }
    nameText->SetText(UserProfiles::ShownName(*user));
    ProfilePicture::Show(*userImage, *user, defaultUserImage);
}

void UserCardComponentViewPresenter::OnSelectButton()
{
    // Calling an empty std::function would throw.
    if (onSelect) {
        onSelect(user);
    }
}

STORY_COMPONENT(UserCardComponentViewPresenter, "UserCardComponentViewPresenter")
