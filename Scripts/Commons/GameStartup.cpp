#include "Scripts/Commons/GameStartup.h"

#include "Platform/Localization/Localization.h"
#include "Scripts/Commons/Constants.h"

void GameStartup::Apply() { Platform::Localization::SetLanguages(Constants::LANGUAGES, Constants::LANGUAGE_ENGLISH); }
