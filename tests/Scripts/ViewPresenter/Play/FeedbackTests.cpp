// SPDX-License-Identifier: GPL-3.0-or-later
// What a child sees after an answer: a wrong option shakes and fades off, a
// right one bounces and glows before the finish card, a questions level
// lights the right answer after a wrong one, and a won star pops in.

#include "Platform/Ui/GroupOpacity.h"
#include "tests/Scripts/ViewPresenter/Play/PlayTestSupport.h"

#include <gmock/gmock.h>

using Platform::SceneObject;

namespace {

class FeedbackTest : public Testing::PlayScreensTest {
protected:
    bool FinishShown() { return Find("LevelPanel/Panel/LevelFinishPanel")->ActiveInHierarchy(); }

    // The look of an option: how far its face is moved, its face's and its glow's opacity.
    struct Look {
        float shift;
        float face;
        float glow;
    };
    static Look LookOf(const Platform::Button* button)
    {
        SceneObject& option = button->Owner();
        return {option.Find("Face")->Local().position.x, option.Find("Face")->GetComponent<Platform::GroupOpacity>()->Alpha(),
                option.Find("Glow")->GetComponent<Platform::GroupOpacity>()->Alpha()};
    }
    // The longest a face moves aside during the next `seconds`.
    float LargestShift(const Platform::Button* button, double seconds)
    {
        float largest = 0.0f;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            Step();
            largest = std::max(largest, std::abs(LookOf(button).shift));
        }
        return largest;
    }
};

}  // namespace

TEST_F(FeedbackTest, AWrongPictureShakesThenStaysClearlyOffUntilTheLevelStartsAgain)
{
    OpenLevelSelect();
    PlayLevel(1);
    Settle();
    const Platform::Button* wrong = imagePanel().Options()[1].Button();
    TapAtOnce(wrong->Owner());
    EXPECT_GT(LargestShift(wrong, 0.4), 15.0f) << "no shake";
    Settle();
    Step(60);
    Look off = LookOf(wrong);
    EXPECT_FLOAT_EQ(off.shift, 0.0f);
    EXPECT_LE(off.face, 0.3f);
    EXPECT_FALSE(wrong->InteractableSelf());
    EXPECT_THAT(LookOf(imagePanel().Options()[0].Button()).face, 1.0f) << "only the touched option fades";

    // A new play brings every option back.
    Tap(imagePanel().Options()[0].Button());
    Tap(&Presenter<Platform::Button>("LevelPanel/Panel/LevelFinishPanel/Panel/Card/Buttons/RestartButton"));
    Step(2);
    for (const ImageSelectionOption& option : imagePanel().Options()) {
        EXPECT_FLOAT_EQ(LookOf(option.Button()).face, 1.0f);
        EXPECT_FLOAT_EQ(LookOf(option.Button()).glow, 0.0f);
        EXPECT_TRUE(option.Button()->InteractableSelf());
    }
}

TEST_F(FeedbackTest, ARightPictureBouncesAndGlowsBeforeTheFinishCard)
{
    OpenLevelSelect();
    PlayLevel(1);
    Settle();
    const Platform::Button* right = imagePanel().Options()[0].Button();
    TapAtOnce(right->Owner());
    float largest = 1.0f;
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        largest = std::max(largest, right->Owner().Find("Face")->Local().scale.x);
    }
    EXPECT_GT(largest, 1.08f) << "no bounce";
    EXPECT_FLOAT_EQ(LookOf(right).glow, 1.0f);
    EXPECT_FALSE(FinishShown()) << "the finish card came before the bounce was seen";
    Settle();
    EXPECT_TRUE(FinishShown());
}

// The last wrong option ends a picture or words level at no stars before
// the right one can be touched: it is shown lit before the finish card.
TEST_F(FeedbackTest, AfterTheLastWrongOptionTheRightOneIsLitBeforeTheFinishCard)
{
    OpenLevelSelect();
    for (int level : {1, 2}) {  // pictures, then words; four options each
        SCOPED_TRACE(level);
        PlayLevel(level);
        Settle();
        auto button = [&](std::size_t i) {
            return level == 1 ? imagePanel().Options()[i].Button() : textPanel().Options()[i].Button();
        };
        auto animator = [&](std::size_t i) {
            return level == 1 ? imagePanel().Options()[i].Animator() : textPanel().Options()[i].Animator();
        };
        Tap(button(1));
        Tap(button(2));
        EXPECT_NE(animator(0)->CurrentState(), "Lit") << "lit while the play goes on";
        TapAtOnce(button(3)->Owner());
        Step(54);  // 0.9 s: the right option lit, no finish card yet
        EXPECT_EQ(animator(0)->CurrentState(), "Lit");
        EXPECT_FLOAT_EQ(LookOf(button(0)).glow, 1.0f);
        EXPECT_FALSE(FinishShown());
        Settle();
        ASSERT_TRUE(FinishShown());
        Tap("LevelPanel/Panel/LevelFinishPanel/Panel/Card/Buttons/LevelSelectButton");
        Step(30);
    }
}

TEST_F(FeedbackTest, AfterAWrongAnswerTheRightOneIsLitForAboutASecondAndTheStarStaysLost)
{
    OpenLevelSelect();
    PlayLevel(3);  // four questions
    Tap("LevelPanel/Panel/Content/QuestionsLevelPanel/RightPanel/DoneButton");
    auto& question = Presenter<Platform::TextLabel>("LevelPanel/Panel/Content/QuestionsLevelPanel/LeftPanel/QuestionsPanel/QuestionText");
    const std::string first = question.Text();
    const TextSelectionOption right = questionsPanel().Options()[0];
    TapAtOnce(questionsPanel().Options()[1].Button()->Owner());

    Step(54);  // 0.9 s: still the same question, its right answer lit
    EXPECT_EQ(question.Text(), first);
    EXPECT_EQ(right.Animator()->CurrentState(), "Lit");
    EXPECT_FLOAT_EQ(LookOf(right.Button()).glow, 1.0f);
    Step(12);  // 1.1 s: the next question, nothing lit
    EXPECT_NE(question.Text(), first);
    Step(2);
    for (const TextSelectionOption& option : questionsPanel().Options()) {
        if (option.Button()->Owner().ActiveInHierarchy()) {  // a question may use fewer buttons
            EXPECT_FLOAT_EQ(LookOf(option.Button()).glow, 0.0f);
        }
    }
    auto* firstStar = Find("LevelPanel/Panel/Header/StarRow/Star1/Full");
    EXPECT_FALSE(firstStar->ActiveSelf()) << "a wrong answer won a star";
}

TEST_F(FeedbackTest, ARightAnswerFillsItsStarWithAPop)
{
    OpenLevelSelect();
    PlayLevel(3);
    Tap("LevelPanel/Panel/Content/QuestionsLevelPanel/RightPanel/DoneButton");
    TapAtOnce(questionsPanel().Options()[0].Button()->Owner());
    SceneObject* star = Find("LevelPanel/Panel/Header/StarRow/Star1/Full");
    ASSERT_TRUE(star->ActiveSelf());
    float largest = 0.0f;
    for (int frame = 0; frame < 24; ++frame) {
        largest = std::max(largest, star->Local().scale.x);
        Step();
    }
    EXPECT_GT(largest, 1.1f) << "the star filled without a pop";
    EXPECT_FLOAT_EQ(star->Local().scale.x, 1.0f);
}
