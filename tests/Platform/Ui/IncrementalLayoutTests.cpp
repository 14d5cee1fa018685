// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/TextLabel.h"
#include "tests/Platform/Ui/UiTestSupport.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <functional>

using namespace Platform;
using ::testing::IsEmpty;

namespace {

// A bit of everything the layout does: a column of fitted labels inside a
// fitted column, a scrolling grid of cards (most of them far out of sight),
// a panel that is shown later and a box that moves between two parents.
std::string Scene()
{
    // Cards are built first and passed to the outer format as an argument, so fmt does not parse
    // their braces again; in the literals themselves each JSON brace is doubled. The comma goes
    // before every card but the first (i = 0), which keeps the array valid.
    std::string cards;
    for (int i = 0; i < 30; ++i) {
        cards += fmt::format(R"({}{{ "name": "Card{}", "components": [ {{ "type": "LayoutRect" }} ], "children": [
            {{ "name": "Label", "components": [ {{ "type": "LayoutRect", "anchorMin": [0, 0], "anchorMax": [1, 0.5] }},
                {{ "type": "TextLabel", "text": "card {}", "fontSize": 30 }} ] }} ] }})",
                             i ? "," : "", i, i);
    }
    // The heights depend on each other from the inside out: Line's text sets its height, that sets
    // Inner's, and that sets Side's, whose own height is given as 0. The grid puts 30 cards in 2
    // columns, so 15 rows of 200 need 3000 units, while Scroll's anchors span half of the 1920
    // height, 960. The tests look objects up by these names, so renaming one breaks their paths.
    return fmt::format(R"({{ "name": "Ui", "components": [ {{ "type": "Canvas" }},
    {{ "type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0 }} ],
  "children": [
    {{ "name": "Side", "components": [ {{ "type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
        "size": [500, 0] }}, {{ "type": "ColumnLayout", "spacing": 10, "stretchAcross": true }}, {{ "type": "FitToContent" }} ],
      "children": [
        {{ "name": "Title", "components": [ {{ "type": "LayoutRect" }}, {{ "type": "TextLabel", "text": "one", "fontSize": 40 }},
            {{ "type": "FitToContent" }} ] }},
        {{ "name": "Inner", "components": [ {{ "type": "LayoutRect" }}, {{ "type": "ColumnLayout", "stretchAcross": true }},
            {{ "type": "FitToContent" }} ], "children": [
          {{ "name": "Line", "components": [ {{ "type": "LayoutRect" }}, {{ "type": "TextLabel", "text": "two", "fontSize": 40 }},
              {{ "type": "FitToContent" }} ] }} ] }},
        {{ "name": "Foot", "components": [ {{ "type": "LayoutRect", "size": [0, 80] }} ] }} ] }},
    {{ "name": "Scroll", "components": [
        {{ "type": "LayoutRect", "anchorMin": [0.5, 0], "anchorMax": [1, 0.5] }},
        {{ "type": "ScrollView", "content": "Scroll/Content", "movementType": "Clamped" }} ],
      "children": [ {{ "name": "Content", "components": [
          {{ "type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1] }},
          {{ "type": "GridLayout", "cellSize": [240, 200], "constraint": "FixedColumnCount", "constraintCount": 2 }},
          {{ "type": "FitToContent" }} ],
        "children": [ {} ] }} ] }},
    {{ "name": "Panel", "active": false, "components": [ {{ "type": "LayoutRect", "anchorMin": [0.1, 0.6], "anchorMax": [0.9, 0.9] }} ],
      "children": [ {{ "name": "Slot", "components": [ {{ "type": "LayoutRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
          "size": [300, 100] }} ] }} ] }},
    {{ "name": "Box", "components": [ {{ "type": "LayoutRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
        "size": [120, 120] }} ] }} ] }})",
                       cards);
}

// Gives each test the same scene, already laid out and with the layout check on, so whatever a
// test then measures comes from its own change.
class IncrementalLayoutTest : public Testing::UiTest {
protected:
    void SetUp() override
    {
        Testing::UiTest::SetUp();
        // Turned on before the scene loads, so the first layout is checked as well.
        screen->SetLayoutCheck(true);
        Load(Scene());
        // Lets the new scene settle; a test that counts visits right afterwards expects 0.
        Step(2);
    }
    // Objects the layout visited in one more frame.
    long long LaidOutInAFrame()
    {
        // The counter is a running total, so one frame's work is the difference between two
        // readings.
        long long before = screen->ObjectsLaidOut();
        // An idle engine may skip the frame, and a count of 0 would then prove nothing about the
        // layout.
        engine().RequestFrame();
        Step();
        return screen->ObjectsLaidOut() - before;
    }
};

// The order of the cases matters: the box moves into the panel's slot before a later case finds it
// at Ui/Panel/Slot/Box. Each lambda looks up its objects when it runs, so it sees the tree as the
// earlier cases left it.
TEST_F(IncrementalLayoutTest, EveryChangePlacesWhatAFullPassWould)
{
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a fitted label in a fitted column in a column grows", [this] { Get<TextLabel>("Ui/Side/Inner/Line")->SetText("a line long enough to wrap twice over"); }},
        {"a card's label changes", [this] { Get<TextLabel>("Ui/Scroll/Content/Card1/Label")->SetText("changed"); }},
        {"a panel is shown", [this] { Find("Ui/Panel")->SetActive(true); }},
        {"a column's child is hidden", [this] { Find("Ui/Side/Title")->SetActive(false); }},
        {"a card is hidden from the grid", [this] { Find("Ui/Scroll/Content/Card0")->SetActive(false); }},
        {"a card comes first", [this] { Find("Ui/Scroll/Content/Card7")->SetAsFirstSibling(); }},
        {"the box moves into the panel", [this] { Find("Ui/Box")->SetParent(Find("Ui/Panel/Slot"), false); }},
        {"the box is moved by code", [this] { Find("Ui/Panel/Slot/Box")->SetLocalPosition({100.0f, -50.0f, 0.0f}); }},
        {"the column's content is moved by code", [this] { Find("Ui/Side/Foot")->SetLocalPosition({30.0f, 0.0f, 0.0f}); }},
        {"the list scrolls to its end", [this] { Get<ScrollView>("Ui/Scroll")->SetNormalizedPosition({0.0f, 0.0f}); }},
        {"the panel's rectangle grows", [this] { Get<LayoutRect>("Ui/Panel")->SetAnchorMin({0.0f, 0.3f}); }},
        {"the screen turns sideways", [this] { screen->SetSize(1920, 1080); }},
        {"the panel is hidden again", [this] { Find("Ui/Panel")->SetActive(false); }},
    };
    // One after another: each change starts from the layout the ones before left.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        Step(2);
        // EXPECT lets the remaining cases run after a failure, but they then start from the faulty
        // layout, so read the first failing trace first.
        EXPECT_THAT(screen->LayoutCheckFaults(), IsEmpty());
    }
}

TEST_F(IncrementalLayoutTest, AFrameWalksOnlyToWhatChanged)
{
    const long long all = LaidOutInAFrame();
    // The scaler matches the width, so one more pixel changes the scale of the whole canvas (1081
    // / 1080) and nothing can keep its old layout.
    screen->SetSize(1081, 1920);
    const long long full = LaidOutInAFrame();
    EXPECT_EQ(all, 0);  // nothing changed
    // A loose lower bound: the scene has 71 objects, 60 of them cards and their labels, but
    // distant cards and the hidden panel need not be visited.
    EXPECT_GT(full, 20);
    // A label of one card: the way down to it and the label.
    Get<TextLabel>("Ui/Scroll/Content/Card2/Label")->SetText("two");
    // The path is Ui, Scroll, Content, Card2, Label: five objects, with one to spare.
    EXPECT_LE(LaidOutInAFrame(), 6);
    // One frame uses up the change; a mark left behind would show here as repeated work.
    EXPECT_EQ(LaidOutInAFrame(), 0);
    EXPECT_THAT(screen->LayoutCheckFaults(), IsEmpty());
}

// Shows that the check can fail, without which the empty fault lists expected by the other tests
// would mean little.
TEST_F(IncrementalLayoutTest, TheCheckFindsAChangeThatWasNotMarked)
{
    // The layout's own write, which marks nothing: code must never do this.
    Find("Ui/Box")->PlacementForLayout().position.x -= 200.0f;
    // The write to Box asks for no layout, so a marked change elsewhere brings one about. Title
    // sits in another branch, so this does not lead the layout to Box, which would put it right
    // before the check saw it.
    Get<TextLabel>("Ui/Side/Title")->SetText("something to lay out");
    Step();
    // ASSERT, because front() on an empty list is undefined.
    ASSERT_THAT(screen->LayoutCheckFaults(), testing::Not(IsEmpty()));
    // Only the object's path and the kind of fault are compared, so the rest of the message may
    // change freely.
    EXPECT_THAT(screen->LayoutCheckFaults().front(), testing::StartsWith("Ui/Box: placed at"));
}

}  // namespace
