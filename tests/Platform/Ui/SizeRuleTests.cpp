#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/SizeRule.h"
#include "tests/Platform/Ui/UiTestSupport.h"

#include <gmock/gmock.h>

namespace {

using Platform::SizeRule;
using testing::ElementsAre;
using testing::Field;

class SizeRuleTest : public Testing::UiTest {};

// At 400 dpi a finger needs 9 mm = 141.7 px and a text 2.5 mm = 39.4 px; the
// canvas draws one pixel a unit. A button counts by both sides; a label by
// its drawn size, after shrinking; hidden objects and empty labels are not
// on the screen and do not count.
TEST_F(SizeRuleTest, NamesEveryShownTouchableAndTextBelowTheRuleWithItsSize)
{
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
    auto faults = SizeRule(400.0f).Check(*screen, *Find("Ui"));
    EXPECT_THAT(faults, ElementsAre(Field(&SizeRule::Fault::path, "Ui/Flat"), Field(&SizeRule::Fault::path, "Ui/Field"),
                                    Field(&SizeRule::Fault::path, "Ui/Shrunk")));
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0].what, "touch 38.1 x 7.1 mm (600 x 112 px)");
    EXPECT_EQ(faults[1].what, "touch 8.9 x 38.1 mm (140 x 600 px)");
    EXPECT_EQ(faults[2].what, "text 0.6 mm (10 px)");

    // The same screen at 160 dpi: 9 mm is 56.7 px, 2.5 mm 15.7 px; only the shrunk text is left.
    auto laptop = SizeRule(160.0f).Check(*screen, *Find("Ui"));
    EXPECT_THAT(laptop, ElementsAre(Field(&SizeRule::Fault::path, "Ui/Shrunk")));
}

}  // namespace
