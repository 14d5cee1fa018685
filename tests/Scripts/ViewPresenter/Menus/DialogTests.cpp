// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Random.h"
#include "Scripts/Shared/Audio/AudioService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Panels/MessagePanelViewPresenter.h"
#include "tests/Scripts/ViewPresenter/Menus/MenusTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <limits>

using Shared::DependencyInjection::InstanceLocator;

namespace {

// Drives the adult check and the message panel through the game's main scene: requests, taps and
// typed text go in, and visible objects, label texts, started sounds and callback counts are
// checked. Launching, typing and answering the gate come from MenusTest, while this fixture adds
// shorter paths below the two dialogs and a list of sound names. Random draws are watched or
// replaced through static hooks, which must be set before the gate is requested because it draws
// its two numbers at that moment.
class DialogTest : public Testing::MenusTest {
protected:
    // The ids of the effects that started since the scene was loaded.
    std::vector<std::string> Effects()
    {
        std::vector<std::string> ids;
        if (auto audio = InstanceLocator::Get<Shared::Audio::AudioService>()) {
            for (auto& player : audio->Sfxs()) {
                // Entries can be null pointers, so each is tested before its name is read.
                if (player) {
                    ids.push_back(player->Name());
                }
            }
        }
        return ids;
    }
    std::string Gate(const std::string& part) { return std::string(GATE) + "/" + part; }
    std::string Message(const std::string& part) { return std::string(MESSAGE) + "/" + part; }
};

}  // namespace

// The table holds both sides of the 32-bit limit: 2147483647 is read as a number, while
// 2147483648, one more, gives no value instead of wrapping round. Blanks are accepted around the
// number but not inside it, so "23 3" gives no value.
TEST(AdultCheckAnswerTest, ReadsASignedDecimalNumberWithBlanksAround)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"233", 233}, {"  233\t", 233}, {"+233", 233}, {"-5", -5}, {"007", 7},
        {"", std::nullopt}, {"   ", std::nullopt}, {"abc", std::nullopt}, {"23 3", std::nullopt}, {"+", std::nullopt},
        {"--1", std::nullopt}, {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()}, {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt}, {"1e2", std::nullopt},
    };
    // The text is printed between quotes on failure, since an empty case and one made of blanks
    // would otherwise look alike.
    for (auto& c : cases) {
        EXPECT_EQ(AdultCheckPanelViewPresenter::ParseAnswer(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST_F(DialogTest, TheGateAsksForTheSumOfTwoDrawsAndARightAnswerOpensTheOptions)
{
    std::vector<std::pair<int, int>> bounds;
    // The observer notes the bounds of each draw and ignores the drawn value. It refers to a local
    // vector, so it is taken off again as soon as the tap is over.
    Platform::Random::SetObserver([&](int min, int max, int) { bounds.emplace_back(min, max); });
    Tap(std::string(MENU) + "/TopBar/OptionsButton");
    Platform::Random::SetObserver({});
    EXPECT_EQ(bounds, (std::vector<std::pair<int, int>>{{11, 199}, {11, 199}}));

    auto* gate = Get<AdultCheckPanelViewPresenter>(GATE);
    EXPECT_TRUE(Shown(Gate("GrayOverlay")));
    EXPECT_TRUE(Shown(Gate("CloseBackground")));
    // The numbers are random here, so the expected question is built from what the presenter
    // reports.
    EXPECT_EQ(TextOf(Gate("Panel/Description")), "To continue, answer: what is " + std::to_string(gate->FirstNumber()) +
                                                      " + " + std::to_string(gate->SecondNumber()) + "?");
    AnswerGate();
    EXPECT_TRUE(Shown(OPTIONS));
    EXPECT_FALSE(Shown(MENU));
    // Other effects may have started as well. The wrong answer below is stricter and demands its
    // sound alone.
    EXPECT_THAT(Effects(), ::testing::Contains("CorrectSFX"));
    EXPECT_FALSE(Shown(Gate("Panel")));
    EXPECT_FALSE(Shown(Gate("GrayOverlay")));
    EXPECT_EQ(Get<Platform::TextInputField>(Gate("Panel/AnswerField"))->Text(), "");
}

TEST_F(DialogTest, AWrongAnswerPlaysTheIncorrectSoundClosesTheGateAndLeavesTheMenu)
{
    Tap(std::string(MENU) + "/TopBar/OptionsButton");
    auto* gate = Get<AdultCheckPanelViewPresenter>(GATE);
    // One more than the sum can never be right: for 20 and 30 it answers 51.
    int wrong = gate->FirstNumber() + gate->SecondNumber() + 1;
    AnswerGate(std::to_string(wrong));
    EXPECT_THAT(Effects(), ::testing::ElementsAre("IncorrectSFX"));
    EXPECT_FALSE(Shown(Gate("Panel")));
    EXPECT_TRUE(Shown(MENU));
    EXPECT_FALSE(Shown(OPTIONS));
    EXPECT_EQ(Get<Platform::TextInputField>(Gate("Panel/AnswerField"))->Text(), "");

    // The field takes digits only; an empty answer is wrong too.
    Tap(std::string(MENU) + "/TopBar/OptionsButton");
    // None of these characters is taken, so the field is still empty when the respond button is
    // tapped.
    TypeInto(Gate("Panel/AnswerField"), "x+ ");
    EXPECT_EQ(Get<Platform::TextInputField>(Gate("Panel/AnswerField"))->Text(), "");
    Tap(Gate("Panel/RespondButton"));
    EXPECT_FALSE(Shown(OPTIONS));
    // The list still holds the sound of the first attempt, so two failures make a count of two. It
    // is kept in a variable because both iterators must come from the same vector.
    auto effects = Effects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "IncorrectSFX"), 2);
}

TEST_F(DialogTest, CancelAndTheOverlayRunTheFailureActionOnlyAndEachRequestDrawsAgain)
{
    auto* gate = Get<AdultCheckPanelViewPresenter>(GATE);
    int draws = 0;
    // Replaces chance with a counter on top of the lower bound. With the gate's bound of 11, the
    // first request gets 11 and 12 and the second 13 and 14, which the last checks rely on.
    Platform::Random::SetSource([&](int min, int) { return min + draws++; });
    for (bool overlay : {false, true}) {
        SCOPED_TRACE(overlay ? "a tap outside the box" : "cancel");
        int successes = 0;
        int failures = 0;
        gate->ShowAdultCheck([&] { ++successes; }, [&] { ++failures; });
        Step();
        if (overlay) {
            // This point lies outside the box, so the touch lands on the layer that closes the
            // gate.
            TapAt({540, 80});
        } else {
            Tap(Gate("Panel/CancelButton"));
        }
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(failures, 1);
        EXPECT_FALSE(Shown(Gate("Panel")));
        EXPECT_FALSE(Shown(Gate("CloseBackground")));
    }
    EXPECT_EQ(draws, 4);
    EXPECT_EQ(gate->FirstNumber(), 13);
    EXPECT_EQ(gate->SecondNumber(), 14);
}

TEST_F(DialogTest, TheMessagePanelClosesBeforeItsCallbackRunsInBothForms)
{
    auto panel = InstanceLocator::Get<MessagePanelViewPresenter>();
    ASSERT_TRUE(panel);
    std::vector<std::string> calls;
    // Makes a callback that logs its name and checks the panel at the moment it runs, which is how
    // the order of closing and calling is proved. The name is copied because the callback outlives
    // this call's parameter.
    auto record = [&](const char* name) {
        return [&, name] {
            calls.push_back(name);
            // Closed, and the labels emptied, before the callback.
            EXPECT_FALSE(Shown(Message("Panel")));
            EXPECT_FALSE(Shown(Message("GrayBackground")));
            EXPECT_FALSE(Shown(Message("CloseBackground")));
            EXPECT_EQ(TextOf(Message("Panel/Title")), "");
        };
    };

    panel->ShowMessage("", "Hello", record("ok"));
    Step();
    // The plain message replaces an empty title with "Notice"; the decision form further down
    // leaves it empty.
    EXPECT_EQ(TextOf(Message("Panel/Title")), "Notice");
    EXPECT_EQ(TextOf(Message("Panel/Description")), "Hello");
    EXPECT_TRUE(Shown(Message("CloseBackground")));
    EXPECT_TRUE(Shown(Message("Panel/OkButton")));
    EXPECT_FALSE(Shown(Message("Panel/AcceptButton")));
    Tap(Message("Panel/OkButton"));

    panel->ShowDecisionMessage("", "Sure?", record("accept"), record("cancel"));
    Step();
    EXPECT_EQ(TextOf(Message("Panel/Title")), "");
    EXPECT_FALSE(Shown(Message("CloseBackground")));
    EXPECT_FALSE(Shown(Message("Panel/OkButton")));
    Tap(Message("Panel/AcceptButton"));
    panel->ShowDecisionMessage("Title", "Sure?", record("accept"), record("cancel"));
    Step();
    EXPECT_EQ(TextOf(Message("Panel/Title")), "Title");
    Tap(Message("Panel/CancelButton"));
    // Three entries from four decision callbacks and one plain one show that each tap ran just the
    // callback of its own button.
    EXPECT_EQ(calls, (std::vector<std::string>{"ok", "accept", "cancel"}));

    // A decision without callbacks closes and runs nothing.
    panel->ShowDecisionMessage("T", "D", nullptr, nullptr);
    Step();
    Tap(Message("Panel/AcceptButton"));
    EXPECT_FALSE(Shown(Message("Panel")));
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(DialogTest, BothDialogsBindThemselvesOnceAndASecondCopyIsAnError)
{
    EXPECT_TRUE(InstanceLocator::Get<MessagePanelViewPresenter>());
    EXPECT_TRUE(InstanceLocator::Get<AdultCheckPanelViewPresenter>());
    // Emptied first, so that the error found afterwards must come from loading the second copy.
    log.Clear();
    Load(R"({ "template": "Screens/MessagePanel", "name": "Second" })");
    EXPECT_TRUE(log.HasError("already bound"));
    // The path is still that of the scene's own panel, so the failed binding did not replace the
    // first.
    EXPECT_EQ(InstanceLocator::Get<MessagePanelViewPresenter>()->Owner().Path(), MESSAGE);
}
