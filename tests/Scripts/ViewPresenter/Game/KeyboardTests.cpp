// SPDX-License-Identifier: GPL-3.0-or-later
// The real main scene worked from the keyboard alone: where each key takes
// the focus ring and which screen shows after it.

#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/FocusNavigator.h"
#include "Platform/Ui/InputDriver.h"
#include "Platform/Ui/Selectable.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/ViewPresenter/Panels/AdultCheckPanelViewPresenter.h"
#include "tests/Support/MainSceneTest.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* GATE = "MainScene/DialogCanvas/AdultCheckPanel";
constexpr const char* MESSAGE = "MainScene/DialogCanvas/MessagePanel";
constexpr const char* MENU = "MainScene/Canvas/MenuPanel";
constexpr const char* OPTIONS = "MainScene/Canvas/OptionsPanel";
constexpr const char* LEVEL_SELECT = "MainScene/Canvas/LevelSelectPanel";
constexpr const char* LEVEL = "MainScene/Canvas/LevelPanel";
constexpr const char* IMAGE = "MainScene/Canvas/UserImagePanel";

class KeyboardTest : public Testing::MainSceneTest {
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        Launch();
        Settle();
    }

    // Runs steps separated by spaces, each after the screens have settled as
    // a child who looks first would let them: a key name (as scripts write
    // it), "now:KEY" (at once, without waiting), "type:TEXT", "sum" (types the
    // parents' check's answer) or "focus:PATH" (Tab until the ring is on the object at
    // PATH, from the scene's root).
    void Run(const std::string& steps)
    {
        std::istringstream words(steps);
        std::string step;
        while (words >> step) {
            if (step.rfind("type:", 0) == 0) {
                driver->Type(step.substr(5));
            } else if (step == "sum") {
                auto* gate = Find(GATE)->GetComponent<AdultCheckPanelViewPresenter>();
                driver->Type(std::to_string(gate->FirstNumber() + gate->SecondNumber()));
            } else if (step.rfind("focus:", 0) == 0) {
                Settle();
                std::string path = step.substr(6);
                for (int i = 0; i < 60 && FocusedPath() != path; ++i) {
                    driver->Press(Platform::Key::Tab);
                }
                ASSERT_EQ(FocusedPath(), path) << "Tab never reaches it";
            } else {
                bool now = step.rfind("now:", 0) == 0;
                auto key = Platform::InputDriver::KeyNamed(now ? step.substr(4) : step);
                ASSERT_TRUE(key) << step;
                if (!now) {
                    Settle();
                }
                driver->Press(*key);
            }
            Step(2);
        }
        Settle();
        Step(30);  // closing animations end
    }
    // Where the ring is drawn: "" when it is hidden or its widget is covered.
    std::string FocusedPath()
    {
        Platform::Selectable* focused = screen->Navigator().Focused();
        bool drawn = focused && screen->Navigator().RingShown() && screen->Navigator().IsReachable(*focused);
        return drawn ? focused->Owner().Path() : "";
    }
    bool Editing() { return screen->Focus() != nullptr; }
    // The first shown copy of a pooled card under `parent`.
    std::string FirstCard(const std::string& parent)
    {
        for (auto& child : Find(parent)->Children()) {
            if (child->ActiveSelf()) {
                return child->Path();
            }
        }
        return "<no card under " + parent + ">";
    }
};

TEST_F(KeyboardTest, KeysOnEachScreenMoveTheRingAndTheScreens)
{
    const std::string readerCard = FirstCard(std::string(MENU) + "/Body/Users/Cards");
    const std::string optionsButton = std::string(MENU) + "/TopBar/OptionsButton";
    const std::string openOptions = "focus:" + optionsButton + " ENTER sum ENTER";
    const std::string openLevelSelect = "focus:" + readerCard + " ENTER";
    const std::string levelCard = std::string(LEVEL_SELECT) + "/Panel/Grid/Content/LevelGridComponent";
    struct Case {
        std::string steps;  // from the menu at launch
        std::string shown;  // the screen or dialog on top afterwards
        std::vector<std::string> hidden;
        std::string focused;  // where the ring is, "" when none shows
        bool editing = false;
    };
    const std::vector<Case> cases = {
        // Menu: the ring walks its buttons in reading order; Escape has nowhere to go back to.
        {"TAB", MENU, {}, optionsButton},
        {"TAB TAB", MENU, {}, readerCard},
        {"TAB TAB SHIFT+TAB", MENU, {}, optionsButton},
        {"ESCAPE ENTER", MENU, {GATE + std::string("/Panel"), LEVEL_SELECT}, ""},
        // The parents' check takes the typing at once, Enter there is Continue; Escape cancels it.
        {"focus:" + optionsButton + " SPACE", GATE + std::string("/Panel"), {OPTIONS}, "", true},
        {openOptions, OPTIONS, {MENU, GATE + std::string("/Panel")}, ""},
        {"focus:" + optionsButton + " ENTER type:1 ENTER", MENU, {OPTIONS, GATE + std::string("/Panel")}, ""},
        {"focus:" + optionsButton + " ENTER ESCAPE", MENU, {GATE + std::string("/Panel")}, ""},
        // The parents' area: Escape leaves it, but first ends a name's editing.
        {openOptions + " ESCAPE", MENU, {OPTIONS}, ""},
        {openOptions + " TAB", OPTIONS, {MENU}, std::string(OPTIONS) + "/TopBar/BackButton"},
        {openOptions + " focus:" + OPTIONS + "/Body/Card/Box/Details/NameField ENTER", OPTIONS, {},
         std::string(OPTIONS) + "/Body/Card/Box/Details/NameField", true},
        {openOptions + " focus:" + OPTIONS + "/Body/Card/Box/Details/NameField ENTER ESCAPE", OPTIONS, {},
         std::string(OPTIONS) + "/Body/Card/Box/Details/NameField"},
        // The parents' dialogs close at Escape, one layer at a time.
        {openOptions + " focus:" + OPTIONS + "/BottomBar/Buttons/LanguageButton ENTER ESCAPE", OPTIONS,
         {"MainScene/Canvas/LanguageSelectPanel"}, std::string(OPTIONS) + "/BottomBar/Buttons/LanguageButton"},
        {openOptions + " focus:" + OPTIONS + "/BottomBar/Buttons/CreditsButton ENTER ESCAPE", OPTIONS,
         {std::string(OPTIONS) + "/CreditsPanel"}, std::string(OPTIONS) + "/BottomBar/Buttons/CreditsButton"},
        {openOptions + " focus:" + OPTIONS + "/Body/Card/Box/ProgressButton ENTER ESCAPE", OPTIONS,
         {std::string(OPTIONS) + "/ProgressPanel"}, std::string(OPTIONS) + "/Body/Card/Box/ProgressButton"},
        {openOptions + " focus:" + OPTIONS + "/Body/Card/Box/UserImageButton ENTER focus:" + IMAGE + "/Box/ChangeButton ENTER",
         IMAGE + std::string("/ChangeAvatarPanel"), {}, ""},
        {openOptions + " focus:" + OPTIONS + "/Body/Card/Box/UserImageButton ENTER focus:" + IMAGE + "/Box/ChangeButton ENTER ESCAPE",
         IMAGE, {IMAGE + std::string("/ChangeAvatarPanel")}, IMAGE + std::string("/Box/ChangeButton")},
        {openOptions + " focus:" + OPTIONS + "/Body/Card/Box/UserImageButton ENTER ESCAPE", OPTIONS, {IMAGE},
         std::string(OPTIONS) + "/Body/Card/Box/UserImageButton"},
        // Removing a reader asks first, the ring on the safe answer; Escape is the dialog's cancel and nothing under it moves.
        {openOptions + " focus:" + OPTIONS + "/Body/Readers/AddUserButton ENTER focus:" + OPTIONS +
             "/Body/Readers/List/Rows/UserListElementComponent/RemoveButton ENTER",
         MESSAGE + std::string("/Panel"), {}, MESSAGE + std::string("/Panel/CancelButton")},
        {openOptions + " focus:" + OPTIONS + "/Body/Readers/AddUserButton ENTER focus:" + OPTIONS +
             "/Body/Readers/List/Rows/UserListElementComponent/RemoveButton ENTER ESCAPE",
         OPTIONS, {MESSAGE + std::string("/Panel")}, std::string(OPTIONS) + "/Body/Readers/List/Rows/UserListElementComponent/RemoveButton"},
        // Play: level select, a level, and Escape back step by step, the ring back where it was.
        {openLevelSelect, LEVEL_SELECT, {LEVEL}, ""},
        {openLevelSelect + " ESCAPE", MENU, {LEVEL_SELECT}, readerCard},
        {openLevelSelect + " TAB", LEVEL_SELECT, {}, std::string(LEVEL_SELECT) + "/Panel/Header/BackButton"},
        {openLevelSelect + " focus:" + levelCard + " ENTER", LEVEL, {}, ""},
        {openLevelSelect + " focus:" + levelCard + " ENTER ESCAPE", LEVEL_SELECT, {LEVEL}, levelCard},
        {openLevelSelect + " focus:" + levelCard + " ENTER ESCAPE ESCAPE", MENU, {LEVEL, LEVEL_SELECT}, ""},
        // While a screen opens its guard is up: a key at once is ignored, as a tap would be.
        {openLevelSelect + " focus:" + levelCard + " ENTER now:ESCAPE", LEVEL, {},
         ""},
        {"focus:" + readerCard + " ENTER now:ESCAPE", LEVEL_SELECT, {}, ""},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        if (!first) {  // a new install each time, so that no case sees another's readers
            TearDown();
            SetUp();
        }
        first = false;
        Run(c.steps);
        EXPECT_TRUE(driver->Shown(c.shown)) << c.shown << " is not shown";
        for (const std::string& hidden : c.hidden) {
            EXPECT_FALSE(driver->Shown(hidden)) << hidden << " is shown";
        }
        EXPECT_EQ(FocusedPath(), c.focused);
        EXPECT_EQ(Editing(), c.editing);
    }
}

}  // namespace
