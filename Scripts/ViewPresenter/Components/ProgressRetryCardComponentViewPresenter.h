// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Model/ReaderProgress.h"

#include <functional>
#include <string>
#include <vector>

// A small card of a level that wants another try (a pooled copy): its
// picture, where it is, and its stars; a tap opens the level.
class ProgressRetryCardComponentViewPresenter : public Platform::Behaviour {
public:
    using OpenAction = std::function<void(const RetryLevel&)>;

    static void Describe(Platform::FieldList<ProgressRetryCardComponentViewPresenter>& fields);

    // `collection` is the collection's name in the game's language: chapters
    // and levels are numbered within a collection, so the card names it first.
    // `picture` is the level's picture path, or empty for the card's own.
    void Setup(const RetryLevel& level, const std::string& collection, const std::string& picture, OpenAction onOpen);
    const RetryLevel& Level() const { return level; }

protected:
    void OnCreated() override;

private:
    void OnOpenButton();

    Platform::Ref<Platform::Button> openButton;
    Platform::Ref<Platform::ImageWidget> levelImage;
    Platform::Ref<Platform::TextLabel> captionText;
    std::vector<Platform::Ref<Platform::SceneObject>> emptyStars;
    std::vector<Platform::Ref<Platform::SceneObject>> fullStars;
    std::string defaultPicture;
    RetryLevel level;
    OpenAction onOpen;
};
