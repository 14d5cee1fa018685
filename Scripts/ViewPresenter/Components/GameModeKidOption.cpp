// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/GameModeKidOption.h"

#include "Platform/Core/TypeRegistry.h"

// Lists the two fields of a kid picture record: its game mode and its pictures.
void GameModeKidOption::Describe(Platform::FieldList<GameModeKidOption>& fields)
{
    fields.Field("gameMode", &GameModeKidOption::gameMode).Field("kidImages", &GameModeKidOption::kidImages);
}
