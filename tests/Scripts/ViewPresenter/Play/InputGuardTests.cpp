// SPDX-License-Identifier: GPL-3.0-or-later
// A child's quick double tap, two taps 120 ms apart through the input
// driver: the second must not skip what the first brought up, and a screen
// that is closing takes no touches.

#include "tests/Scripts/ViewPresenter/Play/PlayTestSupport.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

using Platform::SceneObject;

namespace {

constexpr const char* kLevel = "MainScene/Canvas/LevelPanel/Panel/";

class InputGuardTest : public Testing::PlayScreensTest {
protected:
    // Taps `first`, then what `second` names then, 120 ms after the first press, and lets everything settle.
    void DoubleTap(const std::string& first, const std::function<std::string()>& second)
    {
        auto error = driver->Tap(first);
        ASSERT_FALSE(error) << *error;
        Step(1, 0.12 - 2.0 / 60.0);  // the tap took two frames
        error = driver->Tap(second());
        ASSERT_FALSE(error) << *error;
        Settle();
    }
    std::string PathOf(const Platform::Button* button) { return button->Owner().Path(); }

    bool FinishShown() { return Find("LevelPanel/Panel/LevelFinishPanel")->ActiveInHierarchy(); }
    // Every answer the text level shows can still be touched: none was taken.
    bool AllTextAnswersOpen()
    {
        for (const TextSelectionOption& option : textPanel().Options()) {
            if (option.Button()->Owner().ActiveSelf() && !option.Button()->InteractableSelf()) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace

TEST_F(InputGuardTest, ADoubleTapOnAnAnswerAnswersOneQuestionOnly)
{
    OpenLevelSelect();
    PlayLevel(3);  // four questions
    Tap("LevelPanel/Panel/Content/QuestionsLevelPanel/RightPanel/DoneButton");
    const std::string right = PathOf(questionsPanel().Options()[0].Button());
    DoubleTap(right, [&] { return right; });
    EXPECT_EQ(questionsPanel().QuestionIndex(), 1);

    // Right after the next question appears, a tap is still held off; a moment later it counts.
    Settle();
    auto error = driver->Tap(PathOf(questionsPanel().Options()[0].Button()));
    ASSERT_FALSE(error);
    Settle();
    EXPECT_EQ(questionsPanel().QuestionIndex(), 2);
}

TEST_F(InputGuardTest, TheSecondTapOfNextOrRestartDoesNotAnswerTheLevelUnderTheCard)
{
    RecordBest(1, 1, 3);
    OpenLevelSelect();
    for (const char* button : {"RestartButton", "NextButton"}) {
        SCOPED_TRACE(button);
        PlayLevel(1);
        Tap(imagePanel().Options()[0].Button());
        ASSERT_TRUE(FinishShown());
        backend->played.clear();
        const std::string finish = std::string(kLevel) + "LevelFinishPanel/Panel/Card/Buttons/" + button;
        // The second tap aims at the new level's right answer, wherever the shuffle put it.
        const bool next = std::string(button) == "NextButton";
        DoubleTap(finish, [&] { return PathOf(next ? textPanel().Options()[0].Button() : imagePanel().Options()[0].Button()); });
        EXPECT_FALSE(FinishShown()) << "the new level was finished unseen";
        EXPECT_EQ(levelPanel().CurrentLevel()->Number(), next ? 2 : 1);
        if (next) {
            EXPECT_TRUE(AllTextAnswersOpen()) << "an answer of the new level was taken";
        }
        EXPECT_THAT(backend->played, ::testing::ElementsAre("ClickSFX"));
        Tap("LevelPanel/Panel/Header/BackButton");
        Step(30);
    }
}

TEST_F(InputGuardTest, ALevelThatIsClosingScoresNothing)
{
    OpenLevelSelect();
    PlayLevel(1);
    Settle();
    DoubleTap(std::string(kLevel) + "Header/BackButton", [&] { return PathOf(imagePanel().Options()[0].Button()); });
    EXPECT_EQ(imagePanel().Options()[0].Animator()->CurrentState(), "Idle") << "the right picture took the touch";
    Step(30);
    EXPECT_FALSE(Find("LevelPanel")->ActiveSelf());
    EXPECT_EQ(ProgressEntry(1, 1), nullptr);
    EXPECT_EQ(SavedStars(1, 1), -1);
}

TEST_F(InputGuardTest, ACardTouchedWhileTheLevelSelectClosesOpensNoLevel)
{
    OpenLevelSelect();
    Settle();
    // Cards are copies of one template: the path names the first, level 1's.
    ASSERT_EQ(engine().Find(Card(1)->Owner().Path()), &Card(1)->Owner());
    DoubleTap("MainScene/Canvas/LevelSelectPanel/Panel/Header/BackButton", [&] { return Card(1)->Owner().Path(); });
    Step(30);
    EXPECT_FALSE(Find("LevelSelectPanel")->ActiveSelf());
    EXPECT_FALSE(Find("LevelPanel")->ActiveSelf());
}
