// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Model/LevelAttempt.h"
#include "Scripts/Model/QuestionsLevel.h"
#include "Scripts/ViewPresenter/Components/InputGuard.h"
#include "Scripts/ViewPresenter/Components/TextSelectionOption.h"
#include "Scripts/ViewPresenter/Panels/LevelKindPanel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AssetsLoaderService;
namespace Shared::Audio {
class AudioService;
}

// Plays a questions level: the child reads a story, presses Done, then
// answers its questions one by one, one try each. The host hears after
// every answer how many were right so far, and once at the end the result.
class QuestionsLevelPanelViewPresenter : public LevelKindPanel {
public:
    static void Describe(Platform::FieldList<QuestionsLevelPanelViewPresenter>& fields);

    void Setup(const std::shared_ptr<Level>& level, std::function<void(int)> onLevelFinished,
               std::function<void(int)> onQuestionAnswer, const std::string& chapterAssetsPrefixPath);
    LevelType Kind() const override { return LevelType::Questions; }
    void Play(const std::shared_ptr<Level>& level, Host host, const std::string& chapterAssetsPrefixPath) override
    {
        Setup(level, std::move(host.onLevelFinished), std::move(host.onQuestionAnswer), chapterAssetsPrefixPath);
    }

    const std::vector<TextSelectionOption>& Options() const { return questionStateTextSelectionOptions; }
    // The question shown: how many were answered.
    std::int32_t QuestionIndex() const { return attempt.Touches(); }

private:
    void OnDoneButton();
    void SetupNextQuestion();
    void OnCorrectOption(const TextSelectionOption& option);
    void OnIncorrectOption(const TextSelectionOption& option);
    void OnQuestionAnswer(bool answeredCorrectly, const TextSelectionOption& option);
    void SetRightPanelBottomInset(float inset);

    static Platform::Ref<AssetsLoaderService> assetsLoaderService();
    static Platform::Ref<Shared::Audio::AudioService> audioService();

    Platform::Ref<Platform::ImageWidget> storyImage;
    Platform::Ref<Platform::TextLabel> titleText;
    Platform::Ref<Platform::TextLabel> storyText;
    Platform::Ref<Platform::SceneObject> questionsPanel;
    Platform::Ref<Platform::LayoutRect> rightPanel;
    Platform::Ref<Platform::ScrollView> storyScroll;
    Platform::Ref<Platform::Button> readingStateDoneButton;
    Platform::Ref<Platform::TextLabel> questionStateQuestionText;
    std::vector<TextSelectionOption> questionStateTextSelectionOptions;
    // How far the story's bottom edge rises to make room for the question
    // area while answering (set with the layout).
    float answeringBottomInset = 0.0f;
    Platform::Ref<InputGuard> inputGuard;
    // How long a right answer bounces before the next question, and how long
    // the right answer stays lit after a wrong one.
    float feedbackSeconds = 0.7f;
    float revealSeconds = 1.0f;
    std::shared_ptr<QuestionsLevel> level;
    std::function<void(int)> onLevelFinished;
    std::function<void(int)> onQuestionAnswer;
    LevelAttempt attempt{LevelScoring::RightAnswerEarnsAStar, 0};
};
