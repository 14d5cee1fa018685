// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Model/GameMode.h"
#include "Scripts/Model/ReaderProgress.h"
#include "Scripts/Model/User.h"
#include "Scripts/ViewPresenter/Components/ProgressBarComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Components/ProgressRetryCardComponentViewPresenter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One reader's progress, for the parents: stars and levels per collection
// with a bar per chapter, the average stars per kind of exercise and the
// hardest one, when the reader last played and how much this week, and the
// levels finished with at most one star as cards that open the level, and
// the letters and syllables of the first steps the reader knows.
class ProgressPanelViewPresenter : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<ProgressPanelViewPresenter>& fields);

    void Show(std::shared_ptr<User> reader);
    const std::shared_ptr<User>& Reader() const { return reader; }
    const std::vector<Platform::Ref<ProgressRetryCardComponentViewPresenter>>& RetryCards() const { return retryCards; }

protected:
    void OnCreated() override;
    void OnDisabled() override;

private:
    void ShowActivity();
    void ShowCollections(const ReaderProgress& figures);
    void ShowKinds(const ReaderProgress& figures);
    void ShowRetries(const ReaderProgress& figures);
    void ShowReading();
    void ShowLetters(const std::vector<CollectionContent>& content);
    std::vector<CollectionContent> LoadContent() const;
    ProgressBarComponentViewPresenter* AddBar(const std::string& templateId, Platform::SceneObject* parent);
    void Release();
    void OnCloseButton();
    void OnRetry(const RetryLevel& level);

    Platform::Ref<Platform::Button> closeButton;
    Platform::Ref<Platform::TextLabel> titleText;
    Platform::Ref<Platform::TextLabel> lastPlayedText;
    Platform::Ref<Platform::TextLabel> thisWeekText;
    // Whether the browser keeps the progress for good; hidden on a device's own folder.
    Platform::Ref<Platform::TextLabel> storageText;
    Platform::Ref<Platform::TextLabel> hardestText;
    Platform::Ref<Platform::TextLabel> readingText;
    Platform::Ref<Platform::SceneObject> collectionsContainer;
    Platform::Ref<Platform::SceneObject> kindsContainer;
    Platform::Ref<Platform::SceneObject> retryCardsContainer;
    Platform::Ref<Platform::SceneObject> noRetries;
    // The letters and syllables the reader knows, one in each cell, in the
    // language shown; the title and the grid show only when there is one.
    Platform::Ref<Platform::SceneObject> lettersTitle;
    Platform::Ref<Platform::SceneObject> lettersGrid;
    std::vector<Platform::Ref<Platform::TextLabel>> letterTexts;
    Platform::Ref<Platform::ScrollView> figuresScrollView;
    Platform::Ref<Platform::ScrollView> practiceScrollView;
    // Where a retry card leads: the parents' screen closes, the menu shows
    // under the level select, and the level opens over it.
    // The collection the menu opens: listed even before the reader has played it.
    GameMode menuCollection = GameMode::Bible;
    // At most this many retry cards, the first ones in content order.
    std::int32_t maxRetryCards = 12;

    std::shared_ptr<User> reader;
    std::vector<Platform::Ref<ProgressBarComponentViewPresenter>> bars;
    std::vector<Platform::Ref<ProgressRetryCardComponentViewPresenter>> retryCards;
};
