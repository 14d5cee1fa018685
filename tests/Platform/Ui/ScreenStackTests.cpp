// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/ScreenStack.h"
#include "Platform/Ui/ScreenTransition.h"
#include "tests/Support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// A screen that counts its set-ups and runs `duringFrame` once, from inside its own frame update.
class StackedTestScreen : public Behaviour {
public:
    // Empty because the scene data sets no fields here; the tests reach the members directly in
    // code.
    static void Describe(FieldList<StackedTestScreen>&) {}
    int setups = 0;
    std::function<void()> duringFrame;

protected:
    void OnFrame() override
    {
        if (auto work = std::move(duringFrame)) {
            // A moved-from std::function has an unspecified state, so it is cleared explicitly.
            // This happens before the call, so work that sets a new duringFrame keeps it for the
            // next frame.
            duringFrame = nullptr;
            work();
        }
    }
};
// The stack looks screens up by component type, so each screen object in the scene needs a type of
// its own, even though all behave alike.
class MenuScreen : public StackedTestScreen {};
class OptionsScreen : public StackedTestScreen {};
class PopupScreen : public StackedTestScreen {};
class UnlistedScreen : public StackedTestScreen {};

// A menu at the bottom, a plain options screen, and a pop-up that opens and
// closes with an animation whose closing clip ends after 0.2 s.
constexpr const char* kScene = R"({ "name": "Root", "components": [
    { "type": "ScreenStack", "screens": ["/Menu", "/Options", "/Popup"], "cover": "/Cover" } ],
  "children": [
    { "name": "Menu", "components": [ { "type": "TestMenuScreen" } ] },
    { "name": "Options", "active": false, "components": [ { "type": "TestOptionsScreen" } ] },
    { "name": "Popup", "active": false, "components": [
        { "type": "TestPopupScreen" },
        { "type": "AnimationController", "states": [ { "name": "Idle" },
            { "name": "Open", "clip": { "length": 0.1, "tracks": [ { "property": "scale", "keys": [[0, 0.5], [0.1, 1]] } ] } },
            { "name": "Close", "clip": { "length": 0.2, "tracks": [ { "property": "scale", "keys": [[0, 1], [0.2, 0.5]] } ],
                "events": [ { "time": 0.2, "operation": "Disable" } ] } } ],
          "transitions": [ { "trigger": "Enable", "to": "Open" }, { "trigger": "Disable", "to": "Close" } ] },
        { "type": "ScreenTransition", "animator": "Popup", "panel": "Popup/Box", "holdSeconds": 0.5 } ],
      "children": [ { "name": "Box", "active": false } ] },
    { "name": "Cover", "active": false },
    { "name": "Elsewhere", "active": false } ] })";

class ScreenStackTest : public Testing::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        root = Load(kScene);
        stack = root->GetComponent<ScreenStack>();
        // One frame lets the stack start up, so each test begins with Menu shown, the one listed
        // screen that is active in the scene.
        Step();
    }
    SceneObject& Screen(const std::string& name) { return *root->Find(name); }
    // Reads the object's own flag, not its parents': Popup/Box can be active by this check while
    // Popup is not. The name may be a path and must exist, as the result of Find is dereferenced.
    bool Active(const std::string& name) { return Screen(name).ActiveSelf(); }
    // Names run from the bottom of the stack to the top, so the last one is the screen in front.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> names;
        for (SceneObject* screen : stack->Shown()) {
            names.push_back(screen->Name());
        }
        return names;
    }
    template <class T>
    std::function<void(T&)> CountSetup()
    {
        // The stack runs this callback when it carries the switch out, not when the switch is
        // asked for. The count therefore shows how often a screen was really set up.
        return [](T& screen) {
            EXPECT_TRUE(screen.Owner().ActiveSelf()) << "set up before it shows";
            ++screen.setups;
        };
    }

    SceneObject* root = nullptr;
    ScreenStack* stack = nullptr;
};

}  // namespace

// These names are the "type" strings in kScene. TestUnlistedScreen is registered too, but no
// object in the scene carries it.
STORY_COMPONENT(MenuScreen, "TestMenuScreen")
STORY_COMPONENT(OptionsScreen, "TestOptionsScreen")
STORY_COMPONENT(PopupScreen, "TestPopupScreen")
STORY_COMPONENT(UnlistedScreen, "TestUnlistedScreen")

TEST_F(ScreenStackTest, ASwitchAskedInsideAScreensUpdateWaitsForTheEndOfTheFrame)
{
    EXPECT_THAT(Shown(), ::testing::ElementsAre("Menu"));
    auto& menu = stack->ScreenWith<MenuScreen>();
    bool menuStillShown = false;
    bool optionsShownYet = true;
    bool coverUp = false;
    // The lambda holds references to the locals above, which is fine because it runs within the
    // Step below. It records what it sees, and the checks follow once the frame is over.
    menu.duringFrame = [&] {
        stack->Replace<OptionsScreen>(menu.Owner(), CountSetup<OptionsScreen>());
        // The caller goes on with its own screen as it was.
        menuStillShown = menu.Owner().ActiveSelf();
        optionsShownYet = Active("Options");
        coverUp = Active("Cover");
    };
    Step();
    EXPECT_TRUE(menuStillShown);
    EXPECT_FALSE(optionsShownYet);
    EXPECT_TRUE(coverUp) << "a second tap in the same frame must not reach the leaving screen";
    // Neither screen has a ScreenTransition, so the whole switch is finished by the time this one
    // Step returns.
    EXPECT_FALSE(Active("Menu"));
    EXPECT_TRUE(Active("Options"));
    EXPECT_FALSE(Active("Cover"));
    EXPECT_EQ(stack->ScreenWith<OptionsScreen>().setups, 1);
    EXPECT_THAT(Shown(), ::testing::ElementsAre("Options"));
}

TEST_F(ScreenStackTest, ARepeatedRequestOfADoubleTapIsIgnored)
{
    stack->Push<OptionsScreen>(CountSetup<OptionsScreen>());
    Step();
    EXPECT_THAT(Shown(), ::testing::ElementsAre("Menu", "Options"));

    // A replace asked by the menu under the options, and two pops of the options.
    stack->Replace<PopupScreen>(Screen("Menu"));
    // All three requests wait for the same frame end. The replace comes from Menu, which is not on
    // top, so it changes nothing. The first pop takes Options away, and the second finds it gone.
    // If a pop simply removed the top screen, the second would take Menu as well.
    stack->Pop(Screen("Options"));
    stack->Pop(Screen("Options"));
    Step();
    EXPECT_THAT(Shown(), ::testing::ElementsAre("Menu"));
    EXPECT_TRUE(Active("Menu"));
    EXPECT_FALSE(Active("Options"));
    EXPECT_FALSE(Active("Popup"));

    // A pop asked from inside a screen (a button of it) pops that screen.
    stack->Push<OptionsScreen>();
    Step();
    // The new object is a child of Options and no screen itself, so the stack has to find the
    // screen that contains it.
    stack->Pop(*engine().CreateObject("BackButton", &Screen("Options")));
    Step();
    EXPECT_THAT(Shown(), ::testing::ElementsAre("Menu"));
}

TEST_F(ScreenStackTest, PushingAScreenAlreadyShownHidesTheOnesAboveItAndSetsItUpAgain)
{
    stack->Push<OptionsScreen>(CountSetup<OptionsScreen>());
    // Two pushes in one frame are both carried out, in the order asked, which puts Popup above
    // Options.
    stack->Push<PopupScreen>();
    Step();
    EXPECT_THAT(Shown(), ::testing::ElementsAre("Menu", "Options", "Popup"));
    // Options is already second of three, so the stack is cut back to it instead of listing it
    // twice. The callback runs again, which brings the count to 2.
    stack->Push<OptionsScreen>(CountSetup<OptionsScreen>());
    Step();
    EXPECT_THAT(Shown(), ::testing::ElementsAre("Menu", "Options"));
    EXPECT_FALSE(Active("Popup"));
    EXPECT_EQ(stack->ScreenWith<OptionsScreen>().setups, 2);

    stack->ResetTo<MenuScreen>(CountSetup<MenuScreen>());
    Step();
    EXPECT_THAT(Shown(), ::testing::ElementsAre("Menu"));
    EXPECT_FALSE(Active("Options"));
    // Menu was on show from the start without a callback, so this single set-up comes from
    // ResetTo, although Menu never left the stack.
    EXPECT_EQ(stack->ScreenWith<MenuScreen>().setups, 1);
}

TEST_F(ScreenStackTest, AnAnimatedScreenHoldsTapsOffAsItOpensAndTheNextSwitchWaitsForItsClose)
{
    stack->Push<PopupScreen>();
    Step();
    // Box is inactive in the scene data; the ScreenTransition names it as its panel and turns it
    // on as the pop-up opens.
    EXPECT_TRUE(Active("Popup/Box"));
    EXPECT_EQ(root->Find("Popup")->GetComponent<AnimationController>()->CurrentState(), "Open");
    EXPECT_TRUE(Active("Cover"));
    // holdSeconds is 0.5. A step of 0.3 s outlasts the opening clip of 0.1 s but not the hold, so
    // the switch is still going on; the second step brings the time to at least 0.6 s and ends it.
    Step(1, 0.3);
    EXPECT_TRUE(stack->IsSwitching());
    Step(1, 0.3);
    EXPECT_FALSE(stack->IsSwitching());
    EXPECT_FALSE(Active("Cover"));

    stack->Pop(Screen("Popup"));
    // Asked in the same frame as the pop, so this push has to wait until the closing clip of 0.2 s
    // is through.
    stack->Push<OptionsScreen>();
    Step(1, 0.1);
    // Mid-close: still shown, taps held off, and the options wait.
    EXPECT_TRUE(Active("Popup"));
    EXPECT_TRUE(Active("Cover"));
    EXPECT_FALSE(Active("Options"));
    // Three more steps of 0.1 s carry the clip past 0.2 s, where its Disable event lies, and leave
    // time for the waiting push.
    Step(3, 0.1);
    EXPECT_FALSE(Active("Popup"));
    // Checked apart from Popup because a child keeps its own flag when its parent is hidden; the
    // panel has to be turned off itself.
    EXPECT_FALSE(Active("Popup/Box"));
    EXPECT_TRUE(Active("Options"));
    EXPECT_FALSE(Active("Cover"));
    EXPECT_THAT(Shown(), ::testing::ElementsAre("Menu", "Options"));
}

TEST_F(ScreenStackTest, AScreenTheSceneDoesNotListIsAFaultOfTheScene)
{
    // The type is registered, so the throw comes from the stack having no such screen among its
    // listed ones.
    EXPECT_THROW(stack->ScreenWith<UnlistedScreen>(), std::logic_error);
    // Created without a parent, so it has no ScreenStack above it.
    SceneObject* outside = engine().CreateObject("Outside");
    EXPECT_THROW(ScreenStack::Of(*outside), std::logic_error);
    // An object the stack does not list is no screen of it: it neither pops nor replaces.
    stack->Pop(Screen("Elsewhere"));
    // Elsewhere lies under the stack's object but is missing from its "screens" list. The frame
    // gives a wrongly accepted pop the chance to take Menu away before the check.
    Step();
    EXPECT_THAT(Shown(), ::testing::ElementsAre("Menu"));
}
