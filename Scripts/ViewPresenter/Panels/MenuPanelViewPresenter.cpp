// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/MenuPanelViewPresenter.h"

#include "Platform/Core/Fault.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/ScreenStack.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/Model/GameMode.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Events/EventDispatcher.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"
#include "Scripts/Shared/Pooling/SceneObjectHelpers.h"
#include "Scripts/ViewPresenter/Panels/AdultCheckPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/LevelSelectPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/OptionsPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/SavedProgressMessages.h"

using Platform::Ref;
using Platform::SceneObject;
using Shared::DependencyInjection::InstanceLocator;
using Shared::Events::EventDispatcher;
using Shared::Persistence::DatabaseService;
using LoadedEvent = Shared::Persistence::OnDatabaseLoadedEvent;

namespace {
// Shows the stored readers as cards and leads on to the chapters or, past an adult check, to the
// options. Nothing is built until the database has loaded: OnFirstFrame asks for its state, and
// OnDatabaseLoadedEvent either reports unreadable data or runs the first Setup. That Setup sets
// initialised, and from then on OnEnabled rebuilds the cards which OnDisabled gave up. Choosing a
// card fixes the reader and the game mode before the level selection opens.
Ref<DatabaseService> databaseService() { return InstanceLocator::Get<DatabaseService>(); }

// Accepts an empty reference and then does nothing, so a picture or text that is not set is simply
// skipped.
void SetShown(const Ref<SceneObject>& object, bool shown)
{
    if (object) {
        object->SetActive(shown);
    }
}
}  // namespace

void MenuPanelViewPresenter::Describe(Platform::FieldList<MenuPanelViewPresenter>& fields)
{
    fields.Field("generalIllustration", &MenuPanelViewPresenter::generalIllustration)
        .Field("bibleIllustration", &MenuPanelViewPresenter::bibleIllustration)
        .Field("generalTexts", &MenuPanelViewPresenter::generalTexts)
        .Field("bibleTexts", &MenuPanelViewPresenter::bibleTexts)
        .Field("usersContainer", &MenuPanelViewPresenter::usersContainer)
        .Field("optionsButton", &MenuPanelViewPresenter::optionsButton)
        .Field("addUsersIndication", &MenuPanelViewPresenter::addUsersIndication);
}

void MenuPanelViewPresenter::OnCreated()
{
    userCardViewPresenters.clear();
    // Keeps OnEnabled from building cards before the load result is known.
    initialised = false;
    SetShown(generalIllustration, false);
    SetShown(bibleIllustration, true);
    SetShown(generalTexts, false);
    SetShown(bibleTexts, true);
    optionsButton->onClick.Bind(this, &MenuPanelViewPresenter::OnOptionsButton);
    if (auto* hintButton = addUsersIndication->GetComponentInChildren<Platform::Button>(true)) {
        hintButton->onClick.Bind(this, &MenuPanelViewPresenter::OnAddUsersIndication);
    }
}

void MenuPanelViewPresenter::OnFirstFrame()
{
    auto database = databaseService();
    STORY_FAIL_NULL(database);
    // A database that is already loaded needs no subscription; the handler is called directly with
    // success.
    if (database->IsLoaded()) {
        OnDatabaseLoadedEvent(LoadedEvent(true));
    } else {
        EventDispatcher<LoadedEvent>::Subscribe(this, &MenuPanelViewPresenter::OnDatabaseLoadedEvent);
        // A failure from before the subscription would not be announced to this panel, so it is
        // handed to the handler here. The subscription stays, and a later successful load is still
        // heard.
        if (database->LoadFailure()) {
            OnDatabaseLoadedEvent(LoadedEvent(false));
        }
    }
}

// Handles the result of a load, whether announced or passed on by OnFirstFrame. It can run more
// than once: a failure returns before unsubscribing, and only success ends the subscription and
// builds the cards.
void MenuPanelViewPresenter::OnDatabaseLoadedEvent(const LoadedEvent& event)
{
    // No reader is shown, made or saved until the saved ones have been read.
    if (!event.Value) {
        SetShown(addUsersIndication, false);  // no reader may be added over the unread ones
        unreadableShown = true;
        SavedProgressMessages::ShowUnreadable();
        return;
    }
    EventDispatcher<LoadedEvent>::Unsubscribe(this, &MenuPanelViewPresenter::OnDatabaseLoadedEvent);
    // Closes the message only if this panel put it up after an earlier failure.
    if (unreadableShown) {
        unreadableShown = false;
        SavedProgressMessages::CloseUnreadable();  // read by a later try, the question is settled
    }
    Setup();
    SavedProgressMessages::ShowIfReadOnly();
}

void MenuPanelViewPresenter::OnEnabled()
{
    // The first Setup belongs to the load handler. Later enablings read the profile list again, so
    // readers added or changed in the meantime appear.
    if (initialised) {
        Setup();
    }
}

void MenuPanelViewPresenter::OnDisabled()
{
    EventDispatcher<LoadedEvent>::Unsubscribe(this, &MenuPanelViewPresenter::OnDatabaseLoadedEvent);
    for (auto& card : userCardViewPresenters) {
        if (card) {
            card->Owner().SetActive(false);
        }
    }
    userCardViewPresenters.clear();
}

// Builds a card for each listed profile, and shows the hint to add readers when the list is
// missing or empty. It adds to the card list without emptying it, so it relies on OnDisabled
// having cleared the earlier cards.
void MenuPanelViewPresenter::Setup()
{
    // Starts the looks over, so a profile keeps its look as long as its place in the list stays
    // the same.
    userCardComponentIndex = -1;
    // Loading or creating profiles happens once, in the first Setup; rebuilding the cards later
    // only lists them.
    if (!initialised) {
        UserProfiles::LoadOrCreate();
    }
    auto users = UserProfiles::List();
    SetShown(addUsersIndication, !users || users->empty());
    if (users) {
        for (const auto& profile : *users) {
            SceneObject* copy = Shared::Pooling::SceneObjectHelpers::Instantiate(GetUserCardComponentId(), usersContainer.Get());
            auto* card = copy->GetComponent<UserCardComponentViewPresenter>();
            if (!card) {
                continue;
            }
            card->Setup(profile, [this](const std::shared_ptr<User>& user) { OnUserSelect(user); });
            userCardViewPresenters.emplace_back(card);
        }
    }
    initialised = true;
}

// Deals the four card looks in turn. The index is raised from -1 before use, so the first profile
// gets position 0, the fourth 3, and the fifth 4 % 4 = 0, the first look again.
std::string MenuPanelViewPresenter::GetUserCardComponentId()
{
    static const std::string* const looks[] = {
        &Constants::POOLED_OBJECT_USER_CARD_1_COMPONENT,
        &Constants::POOLED_OBJECT_USER_CARD_2_COMPONENT,
        &Constants::POOLED_OBJECT_USER_CARD_3_COMPONENT,
        &Constants::POOLED_OBJECT_USER_CARD_4_COMPONENT,
    };
    ++userCardComponentIndex;
    return *looks[userCardComponentIndex % 4];
}

void MenuPanelViewPresenter::OnOptionsButton()
{
    auto gate = InstanceLocator::Get<AdultCheckPanelViewPresenter>();
    STORY_FAIL_NULL(gate);
    // The adult check answers later, when this panel may be gone, so the callback holds a handle
    // and tests it before using the owner.
    Ref<MenuPanelViewPresenter> self(this);
    gate->ShowAdultCheck(
        [self] {
            if (!self) {
                return;
            }
            // The options take the menu's place on the stack, while OnUserSelect puts the level
            // selection on top of it.
            Platform::ScreenStack::Of(self->Owner()).Replace<OptionsPanelViewPresenter>(self->Owner());
        },
        nullptr);
}

// Readers are added behind the same adult check as the options, so the hint takes the same way.
void MenuPanelViewPresenter::OnAddUsersIndication() { OnOptionsButton(); }

void MenuPanelViewPresenter::OnUserSelect(const std::shared_ptr<User>& user)
{
    // Reader and game mode must be settled before the push: the level selection's Setup uses the
    // mode to find its chapters file, and its chapters take their stars from the bound reader.
    UserProfiles::Choose(user);
    InstanceLocator::Bind<GameMode>(GameMode::Bible, true);
    Platform::ScreenStack::Of(Owner()).Push<LevelSelectPanelViewPresenter>([](LevelSelectPanelViewPresenter& levelSelect) { levelSelect.Setup(); });
}

STORY_COMPONENT(MenuPanelViewPresenter, "MenuPanelViewPresenter")
