/*
 * Loads one scene that mixes sound and faulty widgets, lets the layout settle, then runs the fit
 * check over the whole canvas and compares the faults it returns. The sound widgets matter as much
 * as the faulty ones, because the expected list is exact and one extra fault fails the test.
 */
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/LayoutFit.h"
#include "tests/Platform/Ui/UiTestSupport.h"

#include <gmock/gmock.h>

namespace {

using Platform::LayoutFault;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;

class LayoutFitTest : public Testing::UiTest {};

// On a 1080 x 1920 screen of one pixel a unit (approximate metrics: a
// character is half its font size wide, a line 1.25 times it high).
TEST_F(LayoutFitTest, NamesTouchablesOffTheScreenAndTextsOutOfTheirBoxes)
{
    // OnScreen ends exactly at the right edge, which still counts as on the screen. Tall reaches
    // far below the screen and Long needs 38 x 20 = 760 px in a box 180 wide, yet neither is
    // expected as a fault, since both sit in scrolled content.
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
    // ElementsAre also fixes the order, here that of the children in the scene.
    EXPECT_THAT(faults, ElementsAre(Field(&LayoutFault::path, "Ui/OffTheEdge"), Field(&LayoutFault::path, "Ui/Spills"),
                                    Field(&LayoutFault::path, "Ui/TooManyLines")));
    // An EXPECT lets the test run on, so this stops it before the indexing below could read past a
    // shorter list.
    ASSERT_EQ(faults.size(), 3u);
    // Window rectangles count y downwards from the top: 1080 - 100 = 980 and 1920 - 200 = 1720, so
    // half the width is off the screen.
    EXPECT_EQ(faults[0].what, "touch 980,1720 200 x 200 px reaches off the screen");
    EXPECT_THAT(faults[1].what, HasSubstr("spills out of its box 500,1870 400 x 50 px"));
}

}  // namespace
