// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/ImageWidget.h"
#include "Scripts/Model/User.h"

#include <string>

// How a reader profile's picture is shown, the same on the menu's cards, the
// options' card and the picture chooser.
class ProfilePicture {
public:
    ProfilePicture() = delete;

    // Avatar n's picture when it exists; otherwise the widget keeps its picture.
    static bool ShowAvatar(Platform::ImageWidget& widget, int avatarIndex);
    // The avatar; else the photo chosen in this run; else `defaultPicture`,
    // also when the avatar's picture is missing or the saved photo cannot be
    // shown: a pooled widget must not keep another profile's picture.
    static void Show(Platform::ImageWidget& widget, const User& user, const std::string& defaultPicture);
};
