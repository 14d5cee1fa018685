// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/GameModePictureOption.h"

#include "Platform/Core/TypeRegistry.h"

// Lists the two fields of a picture record: its game mode and its picture.
void GameModePictureOption::Describe(Platform::FieldList<GameModePictureOption>& fields)
{
    fields.Field("gameMode", &GameModePictureOption::gameMode).Field("picture", &GameModePictureOption::picture);
}
