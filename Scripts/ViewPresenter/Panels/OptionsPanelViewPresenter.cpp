// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/OptionsPanelViewPresenter.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/Fault.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/ScreenStack.h"
#include "Platform/Ui/ScrollView.h"
#include "Scripts/Commons/AppSettings.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/Localizations/LocalizationTerms.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Extensions/IntExtensions.h"
#include "Scripts/Shared/Pooling/SceneObjectHelpers.h"
#include "Scripts/ViewPresenter/Components/ProfilePicture.h"
#include "Scripts/ViewPresenter/Panels/CreditsPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/LanguageSelectPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/MenuPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/MessagePanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/ProgressPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/RateAppPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/SavedProgressMessages.h"
#include "Scripts/ViewPresenter/Panels/UserImagePanelViewPresenter.h"

#include <algorithm>

using Platform::Ref;
using Platform::SceneObject;
using Shared::DependencyInjection::InstanceLocator;

namespace {
// Lets a parent manage the reader profiles through a row per profile and a card for the selected
// one. Enabling the screen builds the rows from the shared users list and selects the first;
// disabling it switches the rows off and forgets them. The selected user and its row are the state
// that the card's handlers share, and renaming, choosing a picture and opening the progress page
// first check that the user is still in the list. Changes go straight into the list's own User
// objects and are then saved through UserProfiles, so no copy has to be written back.
Ref<MessagePanelViewPresenter> messagePanel() { return InstanceLocator::Get<MessagePanelViewPresenter>(); }
std::shared_ptr<Users> users() { return UserProfiles::List(); }

// The profile's place in the users list, or -1.
int IndexOf(const std::shared_ptr<User>& user)
{
    auto list = users();
    if (!list || !user) {
        return -1;
    }
    // Compares the pointers, not the contents: two readers with the same name stay distinct, and
    // an equal copy of a profile is not found.
    auto found = std::find(list->begin(), list->end(), user);
    return found == list->end() ? -1 : static_cast<int>(found - list->begin());
}

Platform::ImageWidget* ImageOf(const Ref<Platform::Button>& button)
{
    return button ? button->Owner().GetComponentInChildren<Platform::ImageWidget>(true) : nullptr;
}

template <class T>
void OnClick(const Ref<Platform::Button>& button, T* receiver, void (T::*handler)())
{
    button->onClick.Bind(receiver, handler);
}
}  // namespace

void OptionsPanelViewPresenter::Describe(Platform::FieldList<OptionsPanelViewPresenter>& fields)
{
    fields.Field("backButton", &OptionsPanelViewPresenter::backButton)
        .Field("addUserButton", &OptionsPanelViewPresenter::addUserButton)
        .Field("usersListContainer", &OptionsPanelViewPresenter::usersListContainer)
        .Field("emptyUserListElement", &OptionsPanelViewPresenter::emptyUserListElement)
        .Field("addUsersIndication", &OptionsPanelViewPresenter::addUsersIndication)
        .Field("defaultUserImage", &OptionsPanelViewPresenter::defaultUserImage)
        .Field("userImageButton", &OptionsPanelViewPresenter::userImageButton)
        .Field("userNameInputField", &OptionsPanelViewPresenter::userNameInputField)
        .Field("userReaderNoText", &OptionsPanelViewPresenter::userReaderNoText)
        .Field("languageButton", &OptionsPanelViewPresenter::languageButton)
        .Field("rateButton", &OptionsPanelViewPresenter::rateButton)
        .Field("crossPromotionButton", &OptionsPanelViewPresenter::crossPromotionButton)
        .Field("creditsButton", &OptionsPanelViewPresenter::creditsButton)
        .Field("progressButton", &OptionsPanelViewPresenter::progressButton)
        .Field("readersFilesPanel", &OptionsPanelViewPresenter::readersFilesPanel);
}

void OptionsPanelViewPresenter::OnCreated()
{
    userListElementViewPresenters.clear();
    OnClick(backButton, this, &OptionsPanelViewPresenter::OnBackButton);
    OnClick(addUserButton, this, &OptionsPanelViewPresenter::OnAddUserButton);
    OnClick(userImageButton, this, &OptionsPanelViewPresenter::OnUserImageButton);
    userNameInputField->onEndEdit.Bind(this, &OptionsPanelViewPresenter::OnUserNameEdit);
    OnClick(languageButton, this, &OptionsPanelViewPresenter::OnLanguageButton);
    OnClick(rateButton, this, &OptionsPanelViewPresenter::OnRateButton);
    OnClick(crossPromotionButton, this, &OptionsPanelViewPresenter::OnCrossPromotionButton);
    OnClick(creditsButton, this, &OptionsPanelViewPresenter::OnCreditsButton);
    OnClick(progressButton, this, &OptionsPanelViewPresenter::OnProgressButton);
    readersFilesPanel->Setup([this] { RefreshUsers(); });
    // A default name in the name field follows the game's language (the rows follow it themselves).
    Platform::Ref<OptionsPanelViewPresenter> self(this);
    // The listener holds a Ref and tests it before use, and OnDestroyed removes it by the id kept
    // here. A focused field is left alone, so that a language change can't overwrite a name being
    // typed. A hidden screen needs no update, since OnEnabled fills the field again.
    languageListener = Platform::Localization::AddLanguageChangedListener([self] {
        if (self && self->IsActiveAndEnabled() && self->HasSelectedUser() && !self->userNameInputField->IsFocused()) {
            self->userNameInputField->SetText(UserProfiles::ShownName(*self->selectedUser));
        }
    });
}

void OptionsPanelViewPresenter::OnDestroyed() { Platform::Localization::RemoveLanguageChangedListener(languageListener); }

void OptionsPanelViewPresenter::OnEnabled()
{
    // Buttons whose address this build lacks are hidden, not dead.
    rateButton->Owner().SetActive(RateAppPanelViewPresenter::HasAnyAction());
    crossPromotionButton->Owner().SetActive(!AppSettings::Text("APPS_PAGE_URL").empty());
    auto list = users();
    SetHintShown(!list || list->empty());
    // With no rows to select, nothing below would touch the card, and it would go on showing the
    // reader from the last time.
    if (!list || list->empty()) {
        ShowNoReader();
    }
    if (list) {
        const std::size_t count = list->size();
        for (std::size_t i = 0; i < count; ++i) {
            Row* row = AddRow((*list)[i]);
            // Selecting the first row also fills the card. An earlier selection is not kept, so a
            // refresh always goes back to the first reader in the list.
            if (row && i == 0) {
                OnUserSelect(*row);
            }
        }
    }
    // The rows were just added to the container, so the element is moved behind them again;
    // OnAddUserButton does the same after its new row.
    emptyUserListElement->SetAsLastSibling();
}

void OptionsPanelViewPresenter::OnDisabled()
{
    // The rows come from the pooling helper and are switched off rather than destroyed. The vector
    // must be emptied as well, or the next OnEnabled would append its rows to the old ones.
    for (auto& row : userListElementViewPresenters) {
        if (row) {
            row->Owner().SetActive(false);
        }
    }
    userListElementViewPresenters.clear();
}

void OptionsPanelViewPresenter::RefreshUsers()
{
    // Calls the two handlers directly, which rebuilds the rows without switching the screen itself
    // off and on.
    OnDisabled();
    OnEnabled();
}

OptionsPanelViewPresenter::Row* OptionsPanelViewPresenter::AddRow(const std::shared_ptr<User>& user)
{
    SceneObject* copy =
        Shared::Pooling::SceneObjectHelpers::Instantiate(Constants::POOLED_OBJECT_USER_LIST_ELEMENT_COMPONENT, usersListContainer.Get());
    auto* row = copy->GetComponent<Row>();
    // A template without the row component gives null, and such a copy never joins the list of
    // rows. Callers have to test the result before they select it.
    if (!row) {
        return nullptr;
    }
    // Both callbacks hand back the row itself, so one pair of handlers serves each row and reads
    // the profile from it through GetUser.
    row->Setup(user, [this](Row& selected) { OnUserSelect(selected); }, [this](Row& removed) { OnUserRemove(removed); });
    userListElementViewPresenters.emplace_back(row);
    return row;
}

void OptionsPanelViewPresenter::OnUserSelect(Row& row)
{
    selectedUser = row.GetUser();
    // Clearing the mark on each row before setting one keeps a single row selected without having
    // to know which one it was before.
    for (auto& each : userListElementViewPresenters) {
        if (each) {
            each->ToggleSelection(false);
        }
    }
    if (selectedUser) {
        ShowUserImage(*selectedUser);
        userNameInputField->SetText(UserProfiles::ShownName(*selectedUser));
    }
    // The number is the reader's place in the list counted from one: index 4 passes 5, and a
    // profile that is not in the list has index -1 and passes 0. It is not stored with the
    // profile, so removing a reader lowers the number of those after it.
    userReaderNoText->SetText(Shared::Extensions::IntExtensions::ToFixedLengthString(IndexOf(selectedUser) + 1, 3, '0'));
    row.ToggleSelection(true);
    selectedUserListElementComponentViewPresenter = &row;
    SetCardInteractable(true);
}

void OptionsPanelViewPresenter::ShowNoReader()
{
    selectedUser = nullptr;
    selectedUserListElementComponentViewPresenter = nullptr;
    // A throwaway profile that never enters the users list; it only carries the avatar index -1 to
    // the picture code, so that the card needs no separate path for nobody.
    User nobody;
    nobody.AvatarIndex = -1;
    ShowUserImage(nobody);
    userNameInputField->SetText("");
    userReaderNoText->SetText("");
    SetCardInteractable(false);
}

void OptionsPanelViewPresenter::SetCardInteractable(bool interactable)
{
    userImageButton->SetInteractable(interactable);
    userNameInputField->SetInteractable(interactable);
    progressButton->SetInteractable(interactable);
}

void OptionsPanelViewPresenter::ShowUserImage(const User& user)
{
    if (auto* image = ImageOf(userImageButton)) {
        ProfilePicture::Show(*image, user, defaultUserImage);
    }
}

void OptionsPanelViewPresenter::OnAddUserButton()
{
    auto user = UserProfiles::Create();
    // No profile was made, so the list, the hint and the selection stay as they are.
    if (!user) {
        ShowCannotAddReader();
        return;
    }
    SetHintShown(false);
    Row* row = AddRow(user);
    // Done before the scrolling below, so that the order of the rows is settled when the list
    // moves to its end.
    emptyUserListElement->SetAsLastSibling();
    if (row) {
        OnUserSelect(*row);
    }
    // The new row is the last one: scroll the list to its end so it shows.
    if (auto* list = usersListContainer ? usersListContainer->GetComponentInParent<Platform::ScrollView>() : nullptr) {
        // Scrolling still under way is stopped first, or it could carry the list away from the end
        // again. Position 0 is the bottom and 1 the top.
        list->StopMovement();
        list->SetVerticalNormalizedPosition(0.0f);
    }
    SavedProgressMessages::ShowIfNotSaved();
}

void OptionsPanelViewPresenter::ShowCannotAddReader()
{
    auto list = users();
    auto panel = messagePanel();
    // Speaks up only when the list has reached MAX_READERS; if a profile could not be made for
    // another reason, this message would be untrue and is not shown. The empty title selects the
    // box's standard one, and the null callback makes OK just close it.
    if (list && list->size() >= UserProfiles::MAX_READERS && STORY_PRESENT(panel)) {
        panel->ShowMessage("", Platform::Localization::Format(std::string(LocalizationTerms::OPTIONS_TOO_MANY_READERS),
                                                              std::to_string(UserProfiles::MAX_READERS)),
                           nullptr);
    }
}

void OptionsPanelViewPresenter::OnUserRemove(Row& row)
{
    auto panel = messagePanel();
    STORY_FAIL_NULL(panel);
    const auto& user = row.GetUser();
    if (!user) {
        return;
    }
    std::string title = Platform::Localization::Term(std::string(LocalizationTerms::OPTIONS_REMOVE_USER_CONFIRMATION_TITLE));
    std::string text = Platform::Localization::Format(std::string(LocalizationTerms::OPTIONS_REMOVE_USER_CONFIRMATION), UserProfiles::ShownName(*user));
    // The answer comes later, when a button is pressed, and by then the row or this screen may be
    // gone. The callback therefore holds Refs and tests them, here for the screen and in
    // RemoveUser for the row.
    Ref<Row> removed(&row);
    Ref<OptionsPanelViewPresenter> self(this);
    // The null cancel callback means that a no only closes the box, and the two empty terms keep
    // the usual button labels.
    panel->ShowDecisionMessage(
        title, text,
        [self, removed] {
            if (self) {
                self->RemoveUser(removed);
            }
        },
        nullptr, "", "", MessagePanelViewPresenter::Answer::Cancel);
}

void OptionsPanelViewPresenter::RemoveUser(const Ref<Row>& row)
{
    if (!row) {
        return;
    }
    // Its own shared_ptr, taken while the row still has the profile, keeps the User alive until
    // the removal is finished, even after the row and the list have let go of it.
    std::shared_ptr<User> user = row->GetUser();
    row->Owner().SetActive(false);
    // The row leaves the vector before the next selection, so front() below can't be the removed
    // one.
    std::erase(userListElementViewPresenters, row);
    // Must come before the new selection, because OnUserSelect works out the number from the list:
    // with readers A, B and C and A removed, B has to get 1, not 2.
    UserProfiles::Remove(user);
    SavedProgressMessages::ShowIfNotSaved();
    if (userListElementViewPresenters.empty()) {
        SetHintShown(true);
        ShowNoReader();
    } else if (auto& first = userListElementViewPresenters.front()) {
        OnUserSelect(*first);
    }
}

void OptionsPanelViewPresenter::OnUserNameEdit(const std::string& userName)
{
    if (!HasSelectedUser()) {
        return;
    }
    // The row was set up with this same User object, so writing the name here and asking the row
    // to refresh is enough; no new row is needed.
    selectedUser->Name = UserProfiles::CleanName(userName);
    if (auto& row = selectedUserListElementComponentViewPresenter) {
        row->RefreshName();
    }
    UserProfiles::Save();
    SavedProgressMessages::ShowIfNotSaved();
}

void OptionsPanelViewPresenter::OnUserImageButton()
{
    if (!HasSelectedUser()) {
        return;
    }
    Ref<OptionsPanelViewPresenter> self(this);
    // Captured by value, so the picture panel keeps working on the reader that was selected when
    // it was opened, whatever is selected later.
    std::shared_ptr<User> user = selectedUser;
    Screens().Push<UserImagePanelViewPresenter>([self, user](UserImagePanelViewPresenter& panel) {
        panel.Show(user, [self](const std::shared_ptr<User>& changed) {
            if (self) {
                self->OnUserImageChange(changed);
            }
        });
    });
}

void OptionsPanelViewPresenter::OnUserImageChange(const std::shared_ptr<User>& user)
{
    if (!user) {
        return;
    }
    ShowUserImage(*user);
    // The profile is the list's own record, changed in place: saving the list keeps it.
    UserProfiles::Save();
    SavedProgressMessages::ShowIfNotSaved();
}

Platform::ScreenStack& OptionsPanelViewPresenter::Screens() const { return Platform::ScreenStack::Of(Owner()); }

void OptionsPanelViewPresenter::OnBackButton()
{
    Screens().Replace<MenuPanelViewPresenter>(Owner());
}

void OptionsPanelViewPresenter::OnLanguageButton()
{
    Screens().Push<LanguageSelectPanelViewPresenter>();
}

void OptionsPanelViewPresenter::OnRateButton()
{
    Screens().Push<RateAppPanelViewPresenter>([](RateAppPanelViewPresenter& panel) { panel.Setup(); });
}

// OnEnabled hides this button when the address setting is empty, so the handler does not test it
// again.
void OptionsPanelViewPresenter::OnCrossPromotionButton() { Platform::Application::OpenUrl(AppSettings::Text("APPS_PAGE_URL")); }

void OptionsPanelViewPresenter::OnCreditsButton()
{
    Screens().Push<CreditsPanelViewPresenter>();
}

// The progress of the reader whose card is shown.
void OptionsPanelViewPresenter::OnProgressButton()
{
    if (HasSelectedUser()) {
        Screens().Push<ProgressPanelViewPresenter>([user = selectedUser](ProgressPanelViewPresenter& panel) { panel.Show(user); });
    }
}

bool OptionsPanelViewPresenter::HasSelectedUser() const { return IndexOf(selectedUser) >= 0; }

void OptionsPanelViewPresenter::SetHintShown(bool shown)
{
    addUsersIndication->SetActive(shown);
}

STORY_COMPONENT(OptionsPanelViewPresenter, "OptionsPanelViewPresenter")
