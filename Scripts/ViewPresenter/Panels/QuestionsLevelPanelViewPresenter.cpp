// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/QuestionsLevelPanelViewPresenter.h"

#include "Platform/Core/Fault.h"
#include "Platform/Core/TypeRegistry.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Shared/AssetsLoaderService.h"
#include "Scripts/Shared/Audio/AudioService.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Components/OptionButtons.h"
#include "Scripts/ViewPresenter/Components/OptionFeedback.h"

#include <typeinfo>

using Shared::DependencyInjection::InstanceLocator;

// Runs a questions level in two phases, reading and then answering. Setup fills in the story and
// resets what an earlier level left on the panel; the Done button opens the question area, and
// SetupNextQuestion deals the options for one question. A touched option ends in OnQuestionAnswer,
// which scores it, tells the host, shows feedback and, after a pause, deals again or reports the
// end. The attempt is the shared state: its count of touches picks the question, so an answer has
// to be recorded before the next deal.
void QuestionsLevelPanelViewPresenter::Describe(Platform::FieldList<QuestionsLevelPanelViewPresenter>& fields)
{
    fields.Field("storyImage", &QuestionsLevelPanelViewPresenter::storyImage)
        .Field("titleText", &QuestionsLevelPanelViewPresenter::titleText)
        .Field("storyText", &QuestionsLevelPanelViewPresenter::storyText)
        .Field("questionsPanel", &QuestionsLevelPanelViewPresenter::questionsPanel)
        .Field("rightPanel", &QuestionsLevelPanelViewPresenter::rightPanel)
        .Field("storyScroll", &QuestionsLevelPanelViewPresenter::storyScroll)
        .Field("readingStateDoneButton", &QuestionsLevelPanelViewPresenter::readingStateDoneButton)
        .Field("questionStateQuestionText", &QuestionsLevelPanelViewPresenter::questionStateQuestionText)
        .Field("questionStateTextSelectionOptions", &QuestionsLevelPanelViewPresenter::questionStateTextSelectionOptions)
        .Field("answeringBottomInset", &QuestionsLevelPanelViewPresenter::answeringBottomInset)
        .Field("inputGuard", &QuestionsLevelPanelViewPresenter::inputGuard)
        .Field("feedbackSeconds", &QuestionsLevelPanelViewPresenter::feedbackSeconds)
        .Field("revealSeconds", &QuestionsLevelPanelViewPresenter::revealSeconds);
}

// Looked up on each call instead of being kept in a field; the result may be absent, so callers
// test it with STORY_PRESENT before using it. The same goes for audioService().
Platform::Ref<AssetsLoaderService> QuestionsLevelPanelViewPresenter::assetsLoaderService()
{
    return InstanceLocator::Get<AssetsLoaderService>();
}

Platform::Ref<Shared::Audio::AudioService> QuestionsLevelPanelViewPresenter::audioService()
{
    return InstanceLocator::Get<Shared::Audio::AudioService>();
}

void QuestionsLevelPanelViewPresenter::Setup(const std::shared_ptr<Level>& newLevel, std::function<void(int)> finished,
                                             std::function<void(int)> answered, const std::string& chapterAssetsPrefixPath)
{
    // A level of another kind, or a null one, makes the cast come back empty and ends in the
    // throw, before the callbacks, the attempt or any widget are touched.
    level = std::dynamic_pointer_cast<QuestionsLevel>(newLevel);
    if (!level) {
        throw std::bad_cast();
    }
    onLevelFinished = std::move(finished);
    onQuestionAnswer = std::move(answered);
    // A fresh attempt for each Setup, because the same panel can play one level after another and
    // the question index is read from this counter.
    attempt = LevelAttempt(*level);
    std::optional<Platform::PictureResource> picture;
    auto loader = assetsLoaderService();
    // Three things can leave the picture empty: a level without an image path, an absent loader,
    // or a resource that is not found. The widget is then given an empty path, so it does not keep
    // the picture of the level before.
    if (level->ImagePath() && STORY_PRESENT(loader)) {
        picture = loader->LoadFromResources<Platform::PictureResource>(chapterAssetsPrefixPath + "/" + *level->ImagePath());
    }
    storyImage->SetPicture(picture ? picture->path : std::string());
    titleText->SetText(level->Title());
    storyText->SetText(level->Story());
    // The reader is handed the label and not the string, so the story text has to be set before
    // this point.
    if (auto reader = Shared::DependencyInjection::InstanceLocator::Get<Shared::Audio::ReadAloudService>(); STORY_PRESENT(reader)) {
        reader->ReadIfAutomatic(*storyText.Get());
    }
    // From here on Setup undoes what OnDoneButton did for an earlier level: the questions are
    // hidden, the story area gets its full height back and the Done button returns.
    questionsPanel->SetActive(false);
    SetRightPanelBottomInset(0.0f);
    storyScroll->SetVerticalNormalizedPosition(1.0f);
    readingStateDoneButton->Owner().SetActive(true);
    readingStateDoneButton->SetInteractable(true);
    // The listener of an earlier Setup goes first; otherwise bindings could pile up and one press
    // would deal a question more than once.
    readingStateDoneButton->onClick.RemoveAllListeners();
    readingStateDoneButton->onClick.Bind(this, &QuestionsLevelPanelViewPresenter::OnDoneButton);
}

void QuestionsLevelPanelViewPresenter::SetRightPanelBottomInset(float inset)
{
    // Only the bottom edge moves; the horizontal offset is read back and kept, so the layout's own
    // value survives.
    Platform::Vec2 offset = rightPanel->OffsetMin();
    rightPanel->SetOffsetMin({offset.x, inset});
}

void QuestionsLevelPanelViewPresenter::OnDoneButton()
{
    SetRightPanelBottomInset(answeringBottomInset);
    // Done has done its work once the questions show: a dimmed button left
    // there would only be a thing to touch that does nothing.
    readingStateDoneButton->Owner().SetActive(false);
    questionsPanel->SetActive(true);
    SetupNextQuestion();
}

void QuestionsLevelPanelViewPresenter::SetupNextQuestion()
{
    // With three questions the index runs 0, 1, 2. A further deal would make at() throw
    // std::out_of_range, so OnQuestionAnswer deals again only while the attempt is not finished.
    const LevelQuestion& question = level->Questions().at(static_cast<std::size_t>(attempt.Touches()));
    questionStateQuestionText->SetText(question.Question());
    if (auto reader = Shared::DependencyInjection::InstanceLocator::Get<Shared::Audio::ReadAloudService>(); STORY_PRESENT(reader)) {
        reader->ReadIfAutomatic(*questionStateQuestionText.Get());
    }
    const std::vector<std::string>& responses = question.Responses();
    // The touch callback is used after this function has returned and so captures only this. The
    // labelling callback borrows the local responses by reference, so it must run within the call
    // to Deal.
    OptionButtons::Deal(
        questionStateTextSelectionOptions, responses.size(), this,
        [this](const TextSelectionOption& option, bool right) {
            if (right) {
                OnCorrectOption(option);
            } else {
                OnIncorrectOption(option);
            }
        },
        [&](const TextSelectionOption& option, std::size_t i) { option.Text()->SetText(responses[i]); });
    // A new question is seen before it can be answered.
    inputGuard->Hold();
}

void QuestionsLevelPanelViewPresenter::OnCorrectOption(const TextSelectionOption& option) { OnQuestionAnswer(true, option); }

void QuestionsLevelPanelViewPresenter::OnIncorrectOption(const TextSelectionOption& option) { OnQuestionAnswer(false, option); }

void QuestionsLevelPanelViewPresenter::OnQuestionAnswer(bool answeredCorrectly, const TextSelectionOption& option)
{
    if (answeredCorrectly) {
        attempt.TouchRight();
    } else {
        attempt.TouchWrong();
    }
    // Told after the attempt is updated, so the count includes this answer: right, wrong, right
    // gives the host 1, 1, 2.
    if (onQuestionAnswer) {
        onQuestionAnswer(attempt.Stars());
    }
    // Taken once, after scoring, and copied into the delayed step below. The last answer plays no
    // sound here.
    const bool last = attempt.Finished();
    if (!last) {
        if (auto audio = audioService(); STORY_PRESENT(audio)) {
            audio->TriggerSFX(answeredCorrectly ? Constants::AUDIO_CORRECT_SFX_ID : Constants::AUDIO_INCORRECT_SFX_ID, 1);
        }
    }
    // A right answer bounces; after a wrong one the right answer (the first
    // record since the shuffle) is lit, so the child sees what it was.
    if (answeredCorrectly) {
        OptionFeedback::Show(option.Animator(), OptionFeedback::RIGHT_TRIGGER);
    } else {
        OptionFeedback::Show(option.Animator(), OptionFeedback::WRONG_TRIGGER);
        OptionFeedback::Show(questionStateTextSelectionOptions.front().Animator(), OptionFeedback::LIT_TRIGGER);
    }
    // Input stays blocked during the feedback, so a second touch cannot score the same question
    // again. With the default values the pause is 0.7 seconds after a right answer and 1 second
    // after a wrong one.
    inputGuard->BlockFor(answeredCorrectly ? feedbackSeconds : revealSeconds, [this, last] {
        // The panel may have been hidden during the pause; then no question is dealt or read aloud
        // on it, and the host is not told of an end.
        if (!IsActiveAndEnabled()) {
            return;
        }
        if (!last) {
            SetupNextQuestion();
        } else if (onLevelFinished) {
            onLevelFinished(attempt.Stars());
        }
    });
}

STORY_COMPONENT(QuestionsLevelPanelViewPresenter, "QuestionsLevelPanelViewPresenter")
