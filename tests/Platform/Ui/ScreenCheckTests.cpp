// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/LayoutFit.h"
#include "Platform/Ui/SizeRule.h"
#include "tests/Platform/Ui/UiTestSupport.h"

#include <gmock/gmock.h>

// The checks the tour runs on every screen: the size rule and the layout's fit.
namespace {

using Platform::LayoutFault;
using Platform::SizeRule;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;

// Adds no set-up, so both tests use the 1080 x 1920 screen that UiTest makes; the expected
// positions depend on that size.
class ScreenCheckTest : public Testing::UiTest {};

// At 400 dpi a finger needs 9 mm = 141.7 px and a text 2.5 mm = 39.4 px; the
// canvas draws one pixel a unit. A button counts by both sides; a label by
// its drawn size, after shrinking; hidden objects and empty labels are not
// on the screen and do not count.
TEST_F(ScreenCheckTest, SizeRuleNamesEveryShownTouchableAndTextBelowTheRuleWithItsSize)
{
    // Sizes lie close to the limits on purpose. Big passes with a height of 142 against 141.7,
    // Flat fails by its height alone and Field by its width alone, at 140. The label inside Flat
    // passes with 40 against 39.4, so a fault of the parent does not spread to its child.
    Load(R"({ "name": "Ui", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Big", "components": [ { "type": "LayoutRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [150, 142] }, { "type": "ImageWidget" }, { "type": "Button" } ] },
        { "name": "Flat", "components": [ { "type": "LayoutRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [600, 112] }, { "type": "ImageWidget" }, { "type": "Button" } ],
          "children": [ { "name": "Label", "components": [ { "type": "LayoutRect" },
              { "type": "TextLabel", "text": "Go", "fontSize": 40 } ] } ] },
        { "name": "Field", "components": [ { "type": "LayoutRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [140, 600] }, { "type": "ImageWidget" },
            { "type": "TextInputField" } ] },
        { "name": "Shrunk", "components": [ { "type": "LayoutRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [100, 50] },
            { "type": "TextLabel", "text": "a long line of text", "fontSize": 60, "wrap": false, "shrinkToFit": true, "minFontSize": 10 } ] },
        { "name": "Empty", "components": [ { "type": "LayoutRect" }, { "type": "TextLabel", "text": "", "fontSize": 10 } ] },
        { "name": "Hidden", "active": false, "components": [ { "type": "LayoutRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [10, 10] }, { "type": "ImageWidget" },
            { "type": "Button" } ] } ] })");
    Step();
    // The number given to SizeRule is the dpi, so one scene can be judged for several displays
    // without loading it again.
    auto faults = SizeRule(400.0f).Check(*screen, *Find("Ui"));
    // ElementsAre fixes the order as well, which here is that of the scene, and fails if Big,
    // Label, Empty or Hidden is listed.
    EXPECT_THAT(faults, ElementsAre(Field(&SizeRule::Fault::path, "Ui/Flat"), Field(&SizeRule::Fault::path, "Ui/Field"),
                                    Field(&SizeRule::Fault::path, "Ui/Shrunk")));
    // ASSERT ends the test here on a wrong count, before the indexing below could read past the
    // end.
    ASSERT_EQ(faults.size(), 3u);
    // Millimetres are pixels * 25.4 / dpi: 600 * 25.4 / 400 = 38.1 and 112 * 25.4 / 400 = 7.11,
    // shown with one decimal.
    EXPECT_EQ(faults[0].what, "touch 38.1 x 7.1 mm (600 x 112 px)");
    EXPECT_EQ(faults[1].what, "touch 8.9 x 38.1 mm (140 x 600 px)");
    // The 19 characters are 19 * 5 = 95 px wide at size 10 and fit the 100 px box, while size 11
    // would need 104.5. The text is therefore judged at 10 px, not at its nominal 60.
    EXPECT_EQ(faults[2].what, "text 0.6 mm (10 px)");

    // The same screen at 160 dpi: 9 mm is 56.7 px, 2.5 mm 15.7 px; only the shrunk text is left.
    auto laptop = SizeRule(160.0f).Check(*screen, *Find("Ui"));
    // Flat's 112 px and Field's 140 px now exceed 56.7, but 10 px is still below 15.7.
    EXPECT_THAT(laptop, ElementsAre(Field(&SizeRule::Fault::path, "Ui/Shrunk")));
}

// On a 1080 x 1920 screen of one pixel a unit (approximate metrics: a
// character is half its font size wide, a line 1.25 times it high).
TEST_F(ScreenCheckTest, LayoutFitNamesTouchablesOffTheScreenAndTextsOutOfTheirBoxes)
{
    // OnScreen touches three screen edges exactly and Fits has a 50 px line in a 50 px box, so
    // meeting a limit is no fault. What lies in the ScrollView's content is exempt: Rows is 3000
    // high in a 400 viewport, and Long's unwrapped 38 characters take 760 px. Spills needs 33 * 20
    // = 660 px in a width of 400. TooManyLines needs three lines of 50 px, 150 in all, in a height
    // of 60.
    Load(R"({ "name": "Ui", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "OnScreen", "components": [ { "type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
            "size": [1080, 200] }, { "type": "ImageWidget" }, { "type": "Button" } ] },
        { "name": "OffTheEdge", "components": [ { "type": "LayoutRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
            "size": [200, 200] }, { "type": "ImageWidget" }, { "type": "Button" } ] },
        { "name": "List", "components": [ { "type": "LayoutRect", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "size": [0, 400] },
            { "type": "ScrollView", "content": "List/Rows" } ],
          "children": [ { "name": "Rows", "components": [ { "type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [1, 1],
              "pivot": [0.5, 1], "size": [0, 3000] } ],
            "children": [ { "name": "Tall", "components": [ { "type": "LayoutRect" }, { "type": "ImageWidget" }, { "type": "Button" } ] },
                          { "name": "Long", "components": [ { "type": "LayoutRect", "size": [-900, -2900] },
                              { "type": "TextLabel", "text": "a text that runs on in its scroll view", "fontSize": 40, "wrap": false } ] } ] } ] },
        { "name": "Fits", "components": [ { "type": "LayoutRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "size": [400, 50] }, { "type": "TextLabel", "text": "fits well", "fontSize": 40 } ] },
        { "name": "Spills", "components": [ { "type": "LayoutRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "size": [400, 50], "anchoredPosition": [500, 0] },
            { "type": "TextLabel", "text": "one line far too long for its box", "fontSize": 40, "wrap": false } ] },
        { "name": "TooManyLines", "components": [ { "type": "LayoutRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "size": [400, 60], "anchoredPosition": [0, 300] },
            { "type": "TextLabel", "text": "words that wrap onto three lines in a box of one", "fontSize": 40 } ] } ] })");
    Step(2);
    auto faults = Platform::LayoutFit::Check(*screen, *Find("Ui"));
    EXPECT_THAT(faults, ElementsAre(Field(&LayoutFault::path, "Ui/OffTheEdge"), Field(&LayoutFault::path, "Ui/Spills"),
                                    Field(&LayoutFault::path, "Ui/TooManyLines")));
    ASSERT_EQ(faults.size(), 3u);
    // Positions in the message are the top left corner, counted down from the top of the screen.
    // The pivot at half the width puts x at 1080 - 100 = 980, so the right edge is at 1180; y is
    // 1920 - 200 = 1720.
    EXPECT_EQ(faults[0].what, "touch 980,1720 200 x 200 px reaches off the screen");
    // Only this part of the message is pinned; its y is 1920 - 50 = 1870.
    EXPECT_THAT(faults[1].what, HasSubstr("spills out of its box 500,1870 400 x 50 px"));
}

}  // namespace
