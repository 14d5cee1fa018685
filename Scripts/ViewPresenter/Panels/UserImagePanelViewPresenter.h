// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ImageWidget.h"
#include "Scripts/Model/User.h"
#include "Scripts/ViewPresenter/Components/AvatarCardComponentViewPresenter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The pop-up in which a parent picks a reader's picture: a large preview,
// the grid of the shipped avatars, save and cancel. Save changes the
// profile in place and hands it back to the caller, which saves the list.
// The photo side is kept for profiles whose picture is a photo; this build
// has no camera or photo library, so its two buttons say so in a message.
class UserImagePanelViewPresenter : public Platform::Behaviour {
public:
    using ChangeAction = std::function<void(const std::shared_ptr<User>&)>;

    // Fills the shown panel for `user`.
    void Show(std::shared_ptr<User> user, ChangeAction onUserImageChange);

    int PreviewedAvatar() const { return avatarIndex; }

    static void Describe(Platform::FieldList<UserImagePanelViewPresenter>& fields);

protected:
    void OnCreated() override;
    void OnDisabled() override;

private:
    void OnClose();
    void OnChange();
    void OnSave();
    void OnAvatarSelect(int avatar);
    void OnChangeAvatarClose();
    void OnChangePhotoClose();
    void OnTakePhoto();
    void OnUseExisting();
    void ReleaseCards();

    Platform::Ref<Platform::Button> grayOverlayBackgroundButton;
    std::string defaultUserImage;
    Platform::Ref<Platform::ImageWidget> userImage;
    Platform::Ref<Platform::Button> cancelButton;
    Platform::Ref<Platform::Button> changeButton;
    Platform::Ref<Platform::Button> saveButton;
    Platform::Ref<Platform::SceneObject> changePhotoPanel;
    Platform::Ref<Platform::Button> changePhotoGrayOverlayBackgroundButton;
    Platform::Ref<Platform::Button> takePhotoButton;
    Platform::Ref<Platform::Button> useExistingButton;
    Platform::Ref<Platform::SceneObject> changeAvatarPanel;
    Platform::Ref<Platform::Button> changeAvatarGrayOverlayBackgroundButton;
    Platform::Ref<Platform::SceneObject> avatarsContainer;

    std::shared_ptr<User> user;
    ChangeAction onUserImageChange;
    std::optional<std::string> imagePath;
    std::int32_t avatarIndex = -1;
    std::vector<Platform::Ref<AvatarCardComponentViewPresenter>> avatarCardComponentViewPresenters;
};
