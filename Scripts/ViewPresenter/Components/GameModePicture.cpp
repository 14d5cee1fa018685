// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/GameModePicture.h"

#include "Platform/Core/TypeRegistry.h"

// Picks the picture for a game mode from an authored list and puts it in the image.
void GameModePicture::Describe(Platform::FieldList<GameModePicture>& fields)
{
    fields.Field("image", &GameModePicture::image).Field("pictures", &GameModePicture::pictures);
}

void GameModePicture::Show(GameMode mode)
{
    for (const GameModePictureOption& option : pictures) {
        if (option.GameMode() == mode) {
            image->SetPicture(option.Picture());
            // The first match wins, so a second entry for the same mode is not used.
            return;
        }
    }
}

STORY_COMPONENT(GameModePicture, "GameModePicture")
