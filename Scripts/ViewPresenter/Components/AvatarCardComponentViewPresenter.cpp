// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/AvatarCardComponentViewPresenter.h"

#include "Platform/Core/TypeRegistry.h"
#include "Scripts/ViewPresenter/Components/ProfilePicture.h"

// One selectable avatar picture: Setup stores the index and the callback and shows the picture,
// and a tap on the button hands the index back. The button is bound once, on creation, so a later
// Setup changes what a tap reports without binding again.
void AvatarCardComponentViewPresenter::Describe(Platform::FieldList<AvatarCardComponentViewPresenter>& fields)
{
    fields.Field("avatarImage", &AvatarCardComponentViewPresenter::avatarImage)
        .Field("selectButton", &AvatarCardComponentViewPresenter::selectButton);
}

void AvatarCardComponentViewPresenter::OnCreated()
{
    selectButton->onClick.Bind(this, &AvatarCardComponentViewPresenter::OnSelectButton);
}

void AvatarCardComponentViewPresenter::Setup(int index, SelectAction select)
{
    avatarIndex = index;
    onSelect = std::move(select);
    ProfilePicture::ShowAvatar(*avatarImage, avatarIndex);
}

void AvatarCardComponentViewPresenter::OnSelectButton()
{
    // A copy is called, so onSelect may be replaced while it runs.
    if (SelectAction callback = onSelect) {
        callback(avatarIndex);
    }
}

STORY_COMPONENT(AvatarCardComponentViewPresenter, "AvatarCardComponentViewPresenter")
