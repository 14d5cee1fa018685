// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/UserImagePanelViewPresenter.h"

#include "Platform/Core/Fault.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Ui/ScreenStack.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Shared/Audio/AudioService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Pooling/SceneObjectHelpers.h"
#include "Scripts/ViewPresenter/Components/ProfilePicture.h"
#include "Scripts/ViewPresenter/Panels/MessagePanelViewPresenter.h"

#include "Scripts/Localizations/LocalizationTerms.h"

#include <string_view>

using Platform::Ref;
using Platform::SceneObject;
using Shared::DependencyInjection::InstanceLocator;

namespace {
// What the photo buttons answer where the device has no camera or photo library.
constexpr std::string_view CAMERA_NOT_AVAILABLE_TERM = LocalizationTerms::USER_IMAGE_PHOTO_NOT_AVAILABLE;
// Same term as the camera's, so both photo buttons show one text as long as the two constants
// agree.
constexpr std::string_view PHOTOS_NOT_AVAILABLE_TERM = LocalizationTerms::USER_IMAGE_PHOTO_NOT_AVAILABLE;

Ref<Shared::Audio::AudioService> audioService() { return InstanceLocator::Get<Shared::Audio::AudioService>(); }
Ref<MessagePanelViewPresenter> messagePanel() { return InstanceLocator::Get<MessagePanelViewPresenter>(); }

// The service is looked up at each call instead of being kept, so this panel holds no reference to
// it.
void PlaySound(const std::string& id)
{
    if (auto audio = audioService(); STORY_PRESENT(audio)) {
        audio->TriggerSFX(id, 1);
    }
}

// An unset reference is skipped, so the closing paths can hide a sub-panel without checking that
// it was assigned.
void SetShown(const Ref<SceneObject>& object, bool shown)
{
    if (object) {
        object->SetActive(shown);
    }
}

// T is deduced from both the receiver and the handler, so the two must name the same class. The
// button is used unchecked, unlike the object in SetShown, so each one passed here has to be
// assigned.
template <class T>
void OnClick(const Ref<Platform::Button>& button, T* receiver, void (T::*handler)())
{
    button->onClick.Bind(receiver, handler);
}
}  // namespace

void UserImagePanelViewPresenter::Describe(Platform::FieldList<UserImagePanelViewPresenter>& fields)
{
    fields.Field("grayOverlayBackgroundButton", &UserImagePanelViewPresenter::grayOverlayBackgroundButton)
        .Field("defaultUserImage", &UserImagePanelViewPresenter::defaultUserImage)
        .Field("userImage", &UserImagePanelViewPresenter::userImage)
        .Field("cancelButton", &UserImagePanelViewPresenter::cancelButton)
        .Field("changeButton", &UserImagePanelViewPresenter::changeButton)
        .Field("saveButton", &UserImagePanelViewPresenter::saveButton)
        .Field("changePhotoPanel", &UserImagePanelViewPresenter::changePhotoPanel)
        .Field("changePhotoGrayOverlayBackgroundButton", &UserImagePanelViewPresenter::changePhotoGrayOverlayBackgroundButton)
        .Field("takePhotoButton", &UserImagePanelViewPresenter::takePhotoButton)
        .Field("useExistingButton", &UserImagePanelViewPresenter::useExistingButton)
        .Field("changeAvatarPanel", &UserImagePanelViewPresenter::changeAvatarPanel)
        .Field("changeAvatarGrayOverlayBackgroundButton", &UserImagePanelViewPresenter::changeAvatarGrayOverlayBackgroundButton)
        .Field("avatarsContainer", &UserImagePanelViewPresenter::avatarsContainer);
}

void UserImagePanelViewPresenter::OnCreated()
{
    avatarCardComponentViewPresenters.clear();
    // The overlay and the cancel button share a handler that never touches the profile, so leaving
    // either way drops the previewed choice.
    OnClick(grayOverlayBackgroundButton, this, &UserImagePanelViewPresenter::OnClose);
    OnClick(cancelButton, this, &UserImagePanelViewPresenter::OnClose);
    OnClick(changeButton, this, &UserImagePanelViewPresenter::OnChange);
    OnClick(saveButton, this, &UserImagePanelViewPresenter::OnSave);
    OnClick(changePhotoGrayOverlayBackgroundButton, this, &UserImagePanelViewPresenter::OnChangePhotoClose);
    OnClick(changeAvatarGrayOverlayBackgroundButton, this, &UserImagePanelViewPresenter::OnChangeAvatarClose);
    OnClick(takePhotoButton, this, &UserImagePanelViewPresenter::OnTakePhoto);
    OnClick(useExistingButton, this, &UserImagePanelViewPresenter::OnUseExisting);
}

void UserImagePanelViewPresenter::Show(std::shared_ptr<User> shown, ChangeAction onChange)
{
    // Cleared before the new profile is read, so nothing carries over from the last one: if avatar
    // 7 was previewed and the next profile has AvatarIndex -1, the index stays -1 and OnSave will
    // not give that profile avatar 7.
    avatarIndex = -1;
    imagePath.reset();
    user = std::move(shown);
    onUserImageChange = std::move(onChange);
    if (user && user->AvatarIndex >= 0) {
        avatarIndex = user->AvatarIndex;
    }
    // Without a user the preview keeps the picture it had.
    if (user) {
        ProfilePicture::Show(*userImage, *user, defaultUserImage);
    }
}

void UserImagePanelViewPresenter::OnChange()
{
    // A photo profile could only reach the photo side, which this build
    // cannot serve (no camera, no photo library): it chooses an avatar too.
    PlaySound(Constants::AUDIO_CLICK_SFX_ID);
    SetShown(changeAvatarPanel, true);
    // Avatar numbers run from 0 to AVATARS_COUNT - 1, which is why 0 is a real choice and -1 can
    // stand for none.
    for (int n = 0; n < Constants::AVATARS_COUNT; ++n) {
        SceneObject* copy =
            Shared::Pooling::SceneObjectHelpers::Instantiate(Constants::POOLED_OBJECT_AVATAR_CARD_COMPONENT, avatarsContainer.Get());
        if (auto* card = copy->GetComponent<AvatarCardComponentViewPresenter>()) {
            // The callback holds a bare pointer to this panel. Picking an avatar leads through
            // OnAvatarSelect to ReleaseCards, so a card can be switched off as a result of its own
            // callback.
            card->Setup(n, [this](int avatar) { OnAvatarSelect(avatar); });
            avatarCardComponentViewPresenters.emplace_back(card);
        }
    }
    // Only x goes back to 0, undoing any sideways shift of the container; y and z keep their
    // values.
    Platform::Vec3 position = avatarsContainer->Local().position;
    position.x = 0.0f;
    avatarsContainer->SetLocalPosition(position);
}

// Changes the preview and the pending index only. The profile itself is written in OnSave, so a
// pick can still be cancelled.
void UserImagePanelViewPresenter::OnAvatarSelect(int avatar)
{
    avatarIndex = avatar;
    ProfilePicture::ShowAvatar(*userImage, avatarIndex);
    OnChangeAvatarClose();
}

// Cards are switched off, not destroyed, and then forgotten. Emptying the list makes a second call
// do nothing, which matters because closing the avatar grid and disabling the panel both come
// here.
void UserImagePanelViewPresenter::ReleaseCards()
{
    for (auto& card : avatarCardComponentViewPresenters) {
        if (card) {
            card->Owner().SetActive(false);
        }
    }
    avatarCardComponentViewPresenters.clear();
}

void UserImagePanelViewPresenter::OnChangeAvatarClose()
{
    ReleaseCards();
    SetShown(changeAvatarPanel, false);
}

void UserImagePanelViewPresenter::OnChangePhotoClose() { SetShown(changePhotoPanel, false); }

// Shows a message and nothing more: the pending avatar, the image path and the preview stay as
// they are.
void UserImagePanelViewPresenter::OnTakePhoto()
{
    if (auto panel = messagePanel(); STORY_PRESENT(panel)) {
        panel->ShowMessage("", Platform::Localization::Term(std::string(CAMERA_NOT_AVAILABLE_TERM)), nullptr);
    }
}

void UserImagePanelViewPresenter::OnUseExisting()
{
    if (auto panel = messagePanel(); STORY_PRESENT(panel)) {
        panel->ShowMessage("", Platform::Localization::Term(std::string(PHOTOS_NOT_AVAILABLE_TERM)), nullptr);
    }
}

void UserImagePanelViewPresenter::OnSave()
{
    if (user) {
        // A chosen avatar wins over a photo path: with avatarIndex 3 the profile gets AvatarIndex
        // 3 and its ImagePath is left alone. With -1 and no path, the profile is not changed at
        // all.
        if (avatarIndex >= 0) {
            user->AvatarIndex = avatarIndex;
        } else if (imagePath) {
            // A photo chosen here; without one the saved photo stays as it was.
            user->ImagePath = *imagePath;
            user->Picture = userImage->Picture();
        }
    }
    // Called through a copy, so the function stays alive even if the callback calls Show and
    // replaces the member. It runs even when nothing was changed, and gets a null pointer if there
    // is no user; an empty callback is skipped.
    if (ChangeAction callback = onUserImageChange) {
        callback(user);
    }
    OnClose();
}

// Only pops the panel from the screen stack; the cards and sub-panels are put away in OnDisabled.
void UserImagePanelViewPresenter::OnClose() { Platform::ScreenStack::Of(Owner()).Pop(Owner()); }

// Leaves both sub-panels hidden and no cards held, so the panel does not come back with an old
// grid open. The user and callback stay set until the next Show replaces them.
void UserImagePanelViewPresenter::OnDisabled()
{
    ReleaseCards();
    SetShown(changeAvatarPanel, false);
    SetShown(changePhotoPanel, false);
}

STORY_COMPONENT(UserImagePanelViewPresenter, "UserImagePanelViewPresenter")
