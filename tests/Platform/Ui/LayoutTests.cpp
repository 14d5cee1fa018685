// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/CanvasScaler.h"
#include "Platform/Ui/GridLayout.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/TextLabel.h"
#include "tests/Platform/Ui/UiTestSupport.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

using namespace Platform;

namespace {

// Counts the rectangle and layout moments its object receives.
class SizeWatcher : public Behaviour {
public:
    // Lists no fields, so a scene names the component without settings and both counters start at
    // 0.
    static void Describe(FieldList<SizeWatcher>&) {}
    int sizeChanges = 0;
    int arranges = 0;

protected:
    void OnRectSizeChanged() override { ++sizeChanges; }
    void OnLayoutRebuild(LayoutPhase phase) override
    {
        // A rebuild comes with a phase, and counting just one of them keeps the other phases out
        // of the total.
        if (phase == LayoutPhase::Arrange) {
            ++arranges;
        }
    }
};

// One row of the table: a parent, the anchors as fractions of it, the offsets in units from those
// anchors, and the rectangle that must result.
struct PlaceCase {
    Rect parent;
    Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    Rect expected;
};

TEST(LayoutRectMaths, AnchorsAndOffsetsPlaceTheRectangleInItsParent)
{
    // Each edge is the parent's origin plus anchor times parent size plus offset. In the second
    // row the left edge is 10 and the right 1000 - 30 = 970, giving a width of 960; the split
    // column runs from 80 to 300 - 80 = 220, giving 140.
    const PlaceCase cases[] = {
        // stretched over the whole parent
        {{0, 0, 1000, 500}, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0, 1000, 500}},
        // stretched with margins: the upper-right offset points inwards
        {{0, 0, 1000, 500}, {0, 0}, {1, 1}, {10, 20}, {-30, -40}, {10, 20, 960, 440}},
        // a fixed size around the middle
        {{0, 0, 1000, 500}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -25}, {50, 25}, {450, 225, 100, 50}},
        // a bar 120 high along the top edge
        {{0, 0, 1000, 500}, {0, 1}, {1, 1}, {0, -120}, {0, 0}, {0, 380, 1000, 120}},
        // the left 30 % with 80 units of side margin (a split panel's columns)
        {{0, 0, 1000, 500}, {0, 0}, {0.3f, 1}, {80, 0}, {-80, 0}, {80, 0, 140, 500}},
        // the top 40 % (a split panel's rows)
        {{0, 0, 1000, 500}, {0, 0.6f}, {1, 1}, {0, 0}, {0, 0}, {0, 300, 1000, 200}},
        // a parent whose origin is its middle (every rectangle's own units)
        {{-540, -960, 1080, 1920}, {0, 0}, {1, 0}, {0, 0}, {0, 200}, {-540, -960, 1080, 200}},
    };
    for (auto& c : cases) {
        Rect placed = LayoutRect::Place(c.parent, c.anchorMin, c.anchorMax, c.offsetMin, c.offsetMax);
        // Anchors such as 0.3 and 0.6 have no exact float, hence the tolerance. The message names
        // the row by its expected numbers, as the loop has no index.
        EXPECT_NEAR(placed.x, c.expected.x, 1e-3) << fmt::format("case {} {} {}", c.expected.x, c.expected.y, c.expected.width);
        EXPECT_NEAR(placed.y, c.expected.y, 1e-3);
        EXPECT_NEAR(placed.width, c.expected.width, 1e-3);
        EXPECT_NEAR(placed.height, c.expected.height, 1e-3);
    }
}

struct ScaleCase {
    Vec2 screen;
    Vec2 reference;
    float match;
    float expected;
};

TEST(CanvasScalerMaths, MatchBlendsWidthAndHeightScales)
{
    // The expected factor is the width ratio to the power 1 - match, times the height ratio to the
    // power match. At 0.5 that is the root of their product, so a landscape screen against its own
    // portrait shape gives 1.
    const ScaleCase cases[] = {
        {{1080, 1920}, {1080, 1920}, 0.5f, 1.0f},
        {{2160, 3840}, {1080, 1920}, 0.0f, 2.0f},
        {{2160, 3840}, {1080, 1920}, 1.0f, 2.0f},
        // a tall phone: by width nothing changes, by height it grows
        {{1080, 2340}, {1080, 1920}, 0.0f, 1.0f},
        {{1080, 2340}, {1080, 1920}, 1.0f, 2340.0f / 1920.0f},
        {{1080, 2340}, {1080, 1920}, 0.5f, std::sqrt(2340.0f / 1920.0f)},
        // landscape against a portrait reference
        {{1920, 1080}, {1080, 1920}, 0.0f, 1920.0f / 1080.0f},
        {{1920, 1080}, {1080, 1920}, 1.0f, 1080.0f / 1920.0f},
        {{1920, 1080}, {1080, 1920}, 0.5f, 1.0f},
        {{2048, 1536}, {1080, 1920}, 0.25f, std::pow(2048.0f / 1080.0f, 0.75f) * std::pow(1536.0f / 1920.0f, 0.25f)},
        // out-of-range match is clamped; an empty screen scales by 1
        {{1080, 2340}, {1080, 1920}, 3.0f, 2340.0f / 1920.0f},
        {{0, 0}, {1080, 1920}, 0.5f, 1.0f},
    };
    for (auto& c : cases) {
        EXPECT_NEAR(CanvasScaler::ScaleFactor(c.screen, c.reference, c.match), c.expected, 1e-4)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

class LayoutTest : public Testing::UiTest {};

// Matching by width keeps the canvas 1080 units wide on every screen, so only its height varies
// with the screen's shape. Body has no anchors set and stretches over the canvas less the 200
// units of Top; Box keeps a fixed size around Body's middle.
const char* kBars = R"({ "name": "Ui", "components": [ { "type": "Canvas" },
    { "type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0 }, { "type": "TestSizeWatcher" } ],
  "children": [
    { "name": "Top", "components": [ { "type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
        "size": [0, 200] }, { "type": "TestSizeWatcher" } ] },
    { "name": "Body", "components": [ { "type": "LayoutRect", "offsetMax": [0, -200] }, { "type": "TestSizeWatcher" } ],
      "children": [ { "name": "Box", "components": [ { "type": "LayoutRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
          "anchoredPosition": [100, 0], "size": [300, 100] } ] } ] } ] })";

TEST_F(LayoutTest, CanvasFollowsTheScreenAndSizeMomentsFireOnlyOnRealChanges)
{
    // A width of 1080 gives a scale of 1, so the first expectations read the same in pixels and
    // units.
    MakeScreen(1080, 2340);
    Load(kBars);
    Step();
    auto top = screen->WindowRectOf(*Find("Ui/Top"));
    ASSERT_TRUE(top);
    EXPECT_EQ(*top, (Rect{0, 0, 1080, 200}));
    EXPECT_EQ(*screen->WindowRectOf(*Find("Ui/Body")), (Rect{0, 200, 1080, 2140}));
    // The box: 300 x 100 around 100 units right of the body's middle.
    EXPECT_EQ(*screen->WindowRectOf(*Find("Ui/Body/Box")), (Rect{540 + 100 - 150, 200 + 1070 - 50, 300, 100}));

    auto watcher = [&](const std::string& path) { return Get<SizeWatcher>(path); };
    // The first layout gives the canvas its size but must not count as a change.
    EXPECT_EQ(watcher("Ui")->sizeChanges, 0);

    // Twice the pixels at the same shape: the same layout in units, nothing fires.
    screen->SetSize(2160, 4680);
    Step();
    EXPECT_EQ(*screen->WindowRectOf(*Find("Ui/Top")), (Rect{0, 0, 2160, 400}));
    // The scale is now 2 and 2160 x 4680 pixels are still 1080 x 2340 units.
    EXPECT_EQ(watcher("Ui")->sizeChanges, 0);
    EXPECT_EQ(watcher("Ui/Body")->sizeChanges, 0);

    // Another shape: the canvas and the body change, the top bar keeps its size.
    screen->SetSize(1080, 1920);
    Step();
    // The canvas goes from 2340 to 1920 units high and Body from 2140 to 1720, one change each.
    EXPECT_EQ(watcher("Ui")->sizeChanges, 1);
    EXPECT_EQ(watcher("Ui/Body")->sizeChanges, 1);
    EXPECT_EQ(watcher("Ui/Top")->sizeChanges, 0);
    // Just a lower bound, because the number of arrange passes is not part of what is tested.
    EXPECT_GE(watcher("Ui/Body")->arranges, 1);
    // Further steps with nothing changed must not fire the moment again.
    Step(3);
    EXPECT_EQ(watcher("Ui/Body")->sizeChanges, 1);
}

TEST_F(LayoutTest, SizeAndAnchoredPositionApplyAfterThePivotWhateverTheOrder)
{
    // With the pivot at the top left, the lower offset is the position less size times pivot: (10
    // - 0, 20 - 100) = (10, -80), and the upper one adds the size. Applying size before the pivot
    // is known would give the first scene other offsets than the second. The first pointer is used
    // after the second load, so both scenes must stay alive.
    auto* first = Load(R"({ "components": [ { "type": "LayoutRect", "size": [200, 100], "anchoredPosition": [10, 20],
        "pivot": [0, 1] } ] })")->GetComponent<LayoutRect>();
    auto* second = Load(R"({ "components": [ { "type": "LayoutRect", "pivot": [0, 1], "anchoredPosition": [10, 20],
        "size": [200, 100] } ] })")->GetComponent<LayoutRect>();
    for (LayoutRect* rect : {first, second}) {
        EXPECT_EQ(rect->OffsetMin(), (Vec2{10, -80}));
        EXPECT_EQ(rect->OffsetMax(), (Vec2{210, 20}));
        EXPECT_EQ(rect->AnchoredPosition(), (Vec2{10, 20}));
        EXPECT_EQ(rect->SizeDelta(), (Vec2{200, 100}));
    }
}

TEST_F(LayoutTest, MovingTheLocalPositionMovesTheRectangle)
{
    Load(kBars);
    Step();
    SceneObject* box = Find("Ui/Body/Box");
    Rect before = *screen->WindowRectOf(*box);
    // Writes the transform directly, past the rectangle's own setters; the next step has to carry
    // it back into the anchored position, or the layout would put the box back.
    box->Local().position.x = 0.0f;  // was 100 units right of the body's middle
    Step();
    EXPECT_EQ(screen->WindowRectOf(*box)->x, before.x - 100);
    EXPECT_EQ(box->GetComponent<LayoutRect>()->AnchoredPosition(), (Vec2{0, 0}));
}

// Builds a grid of the given number of cards named Card0 upwards. The cards carry no size, as the
// grid sets it. Content hangs from the top edge with its pivot there, so fitting its height makes
// it grow downwards.
std::string GridScene(int cards)
{
    std::string children;
    for (int i = 0; i < cards; ++i) {
        children += fmt::format(R"({}{{ "name": "Card{}", "components": [ {{ "type": "LayoutRect" }} ] }})", i ? "," : "", i);
    }
    // Doubled braces are literal ones to fmt; the single pair near the end takes the cards.
    return fmt::format(R"({{ "name": "Ui", "components": [ {{ "type": "Canvas" }} ], "children": [
        {{ "name": "Content", "components": [
            {{ "type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1] }},
            {{ "type": "GridLayout", "cellSize": [200, 300], "spacing": [20, 20],
               "padding": {{ "left": 20, "right": 20, "top": 20, "bottom": 20 }} }},
            {{ "type": "FitToContent" }}, {{ "type": "TestSizeWatcher" }} ],
          "children": [ {} ] }} ] }})",
                       children);
}

TEST_F(LayoutTest, GridContentGrowsWithItsActiveChildren)
{
    Load(GridScene(10));
    Step();
    auto* content = Get<LayoutRect>("Ui/Content");
    // 1080 wide: (1080 - 40 + 20) / 220 = 4 columns, so 10 cards make 3 rows.
    EXPECT_FLOAT_EQ(content->Size().y, 40 + 3 * 300 + 2 * 20);
    // Card5 is the sixth card, so with 4 columns it stands in the second row and second column,
    // one step of 220 across and 320 down from the padding.
    EXPECT_EQ(*screen->WindowRectOf(*Find("Ui/Content/Card5")), (Rect{20 + 220, 20 + 320, 200, 300}));

    // Cards given back to a pool leave no gap: 8 cards make 2 rows.
    Find("Ui/Content/Card1")->SetActive(false);
    Find("Ui/Content/Card2")->SetActive(false);
    Step();
    EXPECT_FLOAT_EQ(content->Size().y, 40 + 2 * 300 + 20);
    // Card3 is now the second active card and moves up into the second column.
    EXPECT_EQ(screen->WindowRectOf(*Find("Ui/Content/Card3"))->x, 20 + 220);
    // One change over both steps, though the height was first fitted to 980 and then shrank to
    // 660.
    EXPECT_EQ(Get<SizeWatcher>("Ui/Content")->sizeChanges, 1);
}

// Builds a two-column grid of four cells in a rectangle of the given size, with its top edge the
// given distance below the canvas top. The distance is negated because layout units point up.
std::string FittedGrid(const char* name, Vec2 size, float top)
{
    std::string cells;
    for (const char* cell : {"A", "B", "C", "D"}) {
        cells += fmt::format(R"({}{{ "name": "{}", "components": [ {{ "type": "LayoutRect" }} ] }})", cells.empty() ? "" : ",", cell);
    }
    return fmt::format(R"({{ "name": "{}", "components": [
        {{ "type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [{}, {}], "anchoredPosition": [0, {}] }},
        {{ "type": "GridLayout", "cellSize": [200, 100], "spacing": [20, 20], "constraint": "FixedColumnCount",
           "constraintCount": 2, "childAlignment": "MiddleCenter", "fitCells": true }} ], "children": [ {} ] }})",
                       name, size.x, size.y, -top, cells);
}

TEST_F(LayoutTest, GridWithFittedCellsFillsItsRectangleWhateverItsShape)
{
    // Four cells of 200 x 100 in two columns, 20 apart, centred, on a canvas
    // of one pixel a unit: a wide rectangle is filled by its height, a tall
    // one by its width, both beyond the size the cells were set to.
    Load(R"({ "name": "Ui", "components": [ { "type": "Canvas" } ], "children": [ )" + FittedGrid("Wide", {1000, 420}, 0) + ", " +
         FittedGrid("Tall", {500, 1000}, 500) + " ] }");
    Step();
    // By height a cell may be (420 - 20) / 2 = 200 high, twice its set size, while the width would
    // allow 2.45 times; the smaller factor wins. The gaps stay 20, so the block is 820 wide and
    // centring leaves 90 on the left.
    EXPECT_EQ(*screen->WindowRectOf(*Find("Ui/Wide/D")), (Rect{90 + 420, 220, 400, 200}));
    // Here the width decides: (500 - 20) / 2 = 240, so cells are 240 x 120. The block is 260 high,
    // which leaves 370 above it.
    EXPECT_EQ(*screen->WindowRectOf(*Find("Ui/Tall/D")), (Rect{260, 500 + 370 + 140, 240, 120}));
    // The preferred height still comes from the set cell size, 2 x 100 + 20, and not from the
    // enlarged cells.
    EXPECT_FLOAT_EQ(Get<GridLayout>("Ui/Wide")->PreferredSize({1000, 420}, {}).y, 220);
}

TEST_F(LayoutTest, ColumnOfFittedLabelsStacksThemByTheirText)
{
    // A label's height depends on the width it wraps in, and here that width comes from the column
    // stretching its children to 400. The list's own height of 0 is then fitted to the labels and
    // the gap.
    Load(R"({ "name": "Ui", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "List", "components": [ { "type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
            "size": [400, 0] }, { "type": "ColumnLayout", "spacing": 10, "stretchAcross": true }, { "type": "FitToContent" } ],
          "children": [
            { "name": "Short", "components": [ { "type": "LayoutRect" }, { "type": "TextLabel", "text": "one", "fontSize": 40 },
                { "type": "FitToContent" } ] },
            { "name": "Long", "components": [ { "type": "LayoutRect" },
                { "type": "TextLabel", "text": "a story that is much too long for a single line", "fontSize": 40 },
                { "type": "FitToContent" } ] } ] } ] })");
    Step();
    // Approximate metrics: 20 px per character, lines of 50 px; 400 px hold 20 characters.
    Rect shortLine = *screen->WindowRectOf(*Find("Ui/List/Short"));
    Rect longText = *screen->WindowRectOf(*Find("Ui/List/Long"));
    EXPECT_EQ(shortLine, (Rect{0, 0, 400, 50}));
    EXPECT_EQ(longText.y, 60);
    EXPECT_EQ(longText.height, 3 * 50);
    EXPECT_EQ(Get<LayoutRect>("Ui/List")->Size().y, 50 + 10 + 150);

    // The new text breaks after 17 characters into two lines, so the label grows to 100 and the
    // one below starts at 100 + 10.
    Get<TextLabel>("Ui/List/Short")->SetText("one line that now wraps onto two");
    Step();
    EXPECT_EQ(screen->WindowRectOf(*Find("Ui/List/Long"))->y, 110);
}

// Builds a column 300 x 500 at the canvas top, shifted right by the given distance, whose rows
// each ask for a height of 200.
std::string ShrinkingColumn(const char* name, int children, float left)
{
    std::string rows;
    for (int i = 0; i < children; ++i) {
        rows += fmt::format(R"({}{{ "name": "Row{}", "components": [ {{ "type": "LayoutRect", "size": [300, 200] }} ] }})", i ? "," : "", i);
    }
    return fmt::format(R"({{ "name": "{}", "components": [
        {{ "type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [300, 500], "anchoredPosition": [{}, 0] }},
        {{ "type": "ColumnLayout", "spacing": 20, "shrinkAlong": true }} ], "children": [ {} ] }})",
                       name, left, rows);
}

TEST_F(LayoutTest, AShrinkingColumnFitsItsChildrenIntoAShortRectangleAndNeverGrowsThem)
{
    // Three rows of 200 and two gaps of 20 in 500: the rows share the 460 left, a third each.
    Load(R"({ "name": "Ui", "components": [ { "type": "Canvas" } ], "children": [ )" + ShrinkingColumn("Short", 3, 0) + ", " +
         ShrinkingColumn("Roomy", 2, 400) + " ] }");
    Step();
    Rect last = *screen->WindowRectOf(*Find("Ui/Short/Row2"));
    // The gaps keep their 20 units and only the rows shrink, so the last row ends at the column's
    // lower edge, 500. Thirds are not exact in floats, hence the tolerance.
    EXPECT_NEAR(last.y, 2 * (460.0f / 3 + 20), 0.01);
    EXPECT_NEAR(last.height, 460.0f / 3, 0.01);
    // Two rows and a gap need 420 of the 500, and the 80 left over stay empty below them.
    EXPECT_EQ(*screen->WindowRectOf(*Find("Ui/Roomy/Row1")), (Rect{400, 220, 300, 200}));
}

TEST_F(LayoutTest, AShrunkRowTakesItsChildrenBackToTheirOwnSizeWhenTheScreenWidensAgain)
{
    // Two buttons of 400 and a gap of 20 in a bar as wide as the screen: an
    // upright phone shrinks them, a sideways one has room. Turning back and
    // forth must give the first placements again, never a size of the last turn.
    MakeScreen(1920, 1080);
    Load(R"({ "name": "Ui", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Bar", "components": [ { "type": "LayoutRect", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
            "size": [0, 150] }, { "type": "RowLayout", "spacing": 20, "shrinkAlong": true, "childAlignment": "MiddleCenter" } ],
          "children": [
            { "name": "A", "components": [ { "type": "LayoutRect", "size": [400, 150] } ] },
            { "name": "B", "components": [ { "type": "LayoutRect", "size": [400, 150] } ] } ] } ] })");
    Step();
    const Rect wideA = *screen->WindowRectOf(*Find("Ui/Bar/A"));
    const Rect wideB = *screen->WindowRectOf(*Find("Ui/Bar/B"));
    EXPECT_EQ(wideA.width, 400);
    screen->SetSize(500, 1080);
    Step();
    const Rect narrowA = *screen->WindowRectOf(*Find("Ui/Bar/A"));
    EXPECT_NEAR(narrowA.width, 240, 0.01);
    for (int trip = 1; trip <= 2; ++trip) {
        screen->SetSize(1920, 1080);
        Step();
        EXPECT_EQ(*screen->WindowRectOf(*Find("Ui/Bar/A")), wideA) << "round trip " << trip;
        EXPECT_EQ(*screen->WindowRectOf(*Find("Ui/Bar/B")), wideB) << "round trip " << trip;
        screen->SetSize(500, 1080);
        Step();
        EXPECT_EQ(*screen->WindowRectOf(*Find("Ui/Bar/A")), narrowA) << "round trip " << trip;
    }
    // A size set by code is the child's own size from then on.
    Get<LayoutRect>("Ui/Bar/A")->SetSizeDelta({100, 150});
    screen->SetSize(1920, 1080);
    Step();
    EXPECT_EQ(screen->WindowRectOf(*Find("Ui/Bar/A"))->width, 100);
}

}  // namespace

// The scenes above find the watcher by this string, so it must match the type name in their JSON.
STORY_COMPONENT(SizeWatcher, "TestSizeWatcher")
