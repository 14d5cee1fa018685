// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/ScrollView.h"
#include "tests/Platform/Ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace {

// Checks that the hint object is active only while the scroll view still has content below its
// visible part. The scene text is built once per run and loaded, then the test moves the scroll
// position, lets frames pass and reads the hint's own active flag. The frames matter, because the
// flag is read only after the components have had a chance to react to the new position.
class ScrollHintTest : public Testing::UiTest {};

// A viewport 600 high over a column of ten rows 200 high, with the hint
// drawn over the viewport's lower edge.
std::string HintScene()
{
    std::string rows;
    for (int i = 0; i < 10; ++i) {
        // Doubled braces are fmt's escape for a literal brace. The comma goes in front of each row
        // but the first, so the joined list is valid JSON without a trailing comma.
        rows += fmt::format(R"({}{{ "name": "Row{}", "components": [ {{ "type": "LayoutRect" }} ] }})", i ? "," : "", i);
    }
    return fmt::format(R"({{ "name": "Ui", "components": [ {{ "type": "Canvas" }} ], "children": [
        {{ "name": "Scroll", "components": [
            {{ "type": "LayoutRect", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "size": [0, 600] }},
            {{ "type": "ScrollView", "content": "Scroll/Content" }}, {{ "type": "ScrollHint", "target": "Hint" }} ],
          "children": [ {{ "name": "Content", "components": [
              {{ "type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1] }},
              {{ "type": "GridLayout", "cellSize": [1080, 200], "constraint": "FixedColumnCount", "constraintCount": 1 }},
              {{ "type": "FitToContent" }} ], "children": [ {} ] }} ] }},
        {{ "name": "Hint", "components": [ {{ "type": "LayoutRect", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "size": [0, 80] }},
            {{ "type": "ImageWidget", "touchable": false }} ] }} ] }})",
                       rows);
}

TEST_F(ScrollHintTest, TheHintShowsWhileMoreLiesBelowTheViewport)
{
    Load(HintScene());
    Step(2);
    Platform::SceneObject* hint = Find("Ui/Hint");
    auto* scroll = Get<Platform::ScrollView>("Ui/Scroll");
    EXPECT_TRUE(hint->ActiveSelf()) << "2000 units of rows in a 600 unit viewport, at the top";

    scroll->SetVerticalNormalizedPosition(0.0f);
    Step(2);
    EXPECT_FALSE(hint->ActiveSelf()) << "scrolled to the end";
    scroll->SetVerticalNormalizedPosition(0.5f);
    Step(2);
    EXPECT_TRUE(hint->ActiveSelf()) << "halfway";

    // Rows given back until all fit: nothing more to read.
    for (int i = 3; i < 10; ++i) {
        // Rows 0 to 2 stay active, and 3 x 200 = 600 units is exactly the viewport's height.
        Find(fmt::format("Ui/Scroll/Content/Row{}", i))->SetActive(false);
    }
    // Back to the top, where the hint showed while the rows overflowed, so its absence now must
    // come from the content fitting and not from the position.
    scroll->SetVerticalNormalizedPosition(1.0f);
    Step(3);
    EXPECT_FALSE(hint->ActiveSelf()) << "600 units of rows fit the viewport";
}

}  // namespace
