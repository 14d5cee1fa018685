// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/ProfilePicture.h"

#include "Platform/Core/Fault.h"
#include "Scripts/Commons/ResourcePaths.h"
#include "Scripts/Shared/AssetsLoaderService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"

namespace {
// Chooses a reader profile's picture for a widget: Show tries the avatar, the user's own picture
// or the default, and ShowAvatar loads an avatar through the loader found here. ShowAvatar touches
// the widget only once the picture is loaded, and its result tells Show whether to fall back.
Platform::Ref<AssetsLoaderService> assetsLoaderService()
{
    return Shared::DependencyInjection::InstanceLocator::Get<AssetsLoaderService>();
}
}  // namespace

bool ProfilePicture::ShowAvatar(Platform::ImageWidget& widget, int avatarIndex)
{
    auto loader = assetsLoaderService();
    STORY_FAIL_NULL_V(loader, false);
    auto picture = loader->LoadFromResources<Platform::PictureResource>(ResourcePaths::Avatar(avatarIndex));
    if (!picture) {
        return false;
    }
    widget.SetPicture(picture->path);
    return true;
}

void ProfilePicture::Show(Platform::ImageWidget& widget, const User& user, const std::string& defaultPicture)
{
    if (user.AvatarIndex >= 0) {
        // An index of 0 or more rules out user.Picture altogether: if that avatar cannot be
        // loaded, the default is shown, not the photo.
        if (!ShowAvatar(widget, user.AvatarIndex)) {
            widget.SetPicture(defaultPicture);
        }
    } else if (user.Picture) {
        widget.SetPicture(*user.Picture);
    } else {
        widget.SetPicture(defaultPicture);
    }
}
