// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/SavedProgressMessages.h"

#include "Platform/Core/Fault.h"
#include "Platform/Localization/Localization.h"
#include "Scripts/Localizations/LocalizationTerms.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"
#include "Scripts/ViewPresenter/Panels/MessagePanelViewPresenter.h"

using Platform::Ref;
using Shared::DependencyInjection::InstanceLocator;
using Shared::Persistence::DatabaseService;

namespace {
// Turns the state of the database service into texts for the shared message panel. Both services
// are looked up at each call, and the database again inside the button callbacks, so nothing is
// held between calls. The read-only and not-saved notices are taken from the service, which
// decides whether there is one to tell; the unreadable message instead passes the parent's answer
// back as RetryLoad or StartFresh.
Ref<DatabaseService> databaseService() { return InstanceLocator::Get<DatabaseService>(); }
Ref<MessagePanelViewPresenter> messagePanel() { return InstanceLocator::Get<MessagePanelViewPresenter>(); }
std::string Term(std::string_view key) { return Platform::Localization::Term(std::string(key)); }

void Show(std::string_view description)
{
    if (auto panel = messagePanel(); STORY_PRESENT(panel)) {
        panel->ShowMessage("", Term(description), nullptr);
    }
}
}  // namespace

void SavedProgressMessages::ShowUnreadable()
{
    auto panel = messagePanel();
    auto database = databaseService();
    STORY_FAIL_NULL(panel);
    STORY_FAIL_NULL(database);
    // Captures nothing and looks the service up when it runs, since the message can stay open
    // after this method has returned.
    auto retry = [] {
        if (auto database = databaseService(); STORY_PRESENT(database)) {
            database->RetryLoad();
        }
    };
    // A file that another program holds locked is not broken: it is only
    // waited for (the service tries again by itself), never moved aside.
    if (database->LoadFailure() == Platform::PreferencesError::Reason::Busy) {
        panel->ShowMessage(Term(LocalizationTerms::SAVED_PROGRESS_UNREADABLE_TITLE), Term(LocalizationTerms::SAVED_PROGRESS_UNREADABLE),
                           retry);
        return;
    }
    // The title and text are looked up here, while the two button labels go in as term keys.
    panel->ShowDecisionMessage(
        Term(LocalizationTerms::SAVED_PROGRESS_UNREADABLE_TITLE), Term(LocalizationTerms::SAVED_PROGRESS_UNREADABLE),
        retry,
        [] {
            if (auto database = databaseService(); STORY_PRESENT(database)) {
                database->StartFresh();
            }
        },
        std::string(LocalizationTerms::SAVED_PROGRESS_TRY_AGAIN), std::string(LocalizationTerms::SAVED_PROGRESS_START_FRESH));
}

void SavedProgressMessages::CloseUnreadable()
{
    if (auto panel = messagePanel(); STORY_PRESENT(panel)) {
        panel->Close();
    }
}

void SavedProgressMessages::ShowIfReadOnly()
{
    auto database = databaseService();
    STORY_FAIL_NULL(database);
    // Taking the notice comes first: when there is none, the access state is not looked at and
    // nothing is shown.
    if (!database->TakeReadOnlyNotice()) {
        return;
    }
    if (database->StoreAccess() == Platform::Preferences::Access::InUse) {
        Show(LocalizationTerms::SAVED_PROGRESS_IN_USE);
    } else if (database->StoreAccess() != Platform::Preferences::Access::ReadWrite) {
        Show(LocalizationTerms::SAVED_PROGRESS_READ_ONLY);
    } else {
        // Reached with ReadWrite access: a notice was raised although the store is open for
        // writing, so neither text above fits.
        Show(LocalizationTerms::SAVED_PROGRESS_NOT_KEPT);
    }
}

void SavedProgressMessages::ShowIfNotSaved()
{
    auto database = databaseService();
    STORY_FAIL_NULL(database);
    if (database->TakeSaveFailureNotice()) {
        Show(LocalizationTerms::SAVED_PROGRESS_NOT_SAVED);
    }
}
