// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/GameStartup.h"

#include "Platform/Localization/Localization.h"
#include "Platform/Process/ProcessState.h"
#include "Scripts/Commons/AppSettings.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Commons/ReviewManager.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"

// Fills the process-wide state the game starts from: the platform's language list with its
// fallback, and the review page settings in Constants. Reset clears earlier state and then goes
// through Apply as well.
void GameStartup::Apply()
{
    Platform::Localization::SetLanguages(Constants::LANGUAGES, Constants::LANGUAGE_ENGLISH);
    Constants::URL_IOS_REVIEW_KIVO = AppSettings::Text("URL_IOS_REVIEW_KIVO");
    Constants::URL_IOS_REVIEW_KIVO_BIBLE = AppSettings::Text("URL_IOS_REVIEW_KIVO_BIBLE");
}

void GameStartup::Reset()
{
    Platform::ProcessState::Reset();
    Shared::DependencyInjection::InstanceLocator::UnbindAll();
    ReviewManager::SetFactory({});
    // Last, so that what it sets up outlives the resets above.
    Apply();
}
