// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/DrawContext.h"
#include "Platform/Ui/Graphic.h"
#include "Platform/Ui/GroupOpacity.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/TextInputField.h"
#include "Platform/Ui/TextLabel.h"
#include "Platform/Ui/Toggle.h"
#include "Platform/Ui/ToggleGroup.h"
#include "tests/Platform/Ui/UiTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>

#include <fmt/format.h>

#include <functional>
#include <map>

using namespace Platform;
using ::testing::ElementsAre;

namespace {

// One pixel per unit on a 1080 x 1920 screen.
const char* kCanvas = R"("components": [ { "type": "Canvas" },
    { "type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0 } ])";

std::string Box(const std::string& name, float x, float size, const std::string& more = "")
{
    return fmt::format(R"({{ "name": "{}", "components": [ {{ "type": "LayoutRect", "anchorMin": [0.5, 0.5],
        "anchorMax": [0.5, 0.5], "anchoredPosition": [{}, 0], "size": [{}, {}] }}, {{ "type": "ImageWidget" }},
        {{ "type": "Button" }} {} ] }})",
                       name, x, size, size, more);
}

class InputTest : public Testing::UiTest {
protected:
    // Counts the clicks of the buttons at `paths`.
    void CountClicks(std::initializer_list<std::string> paths)
    {
        for (auto& path : paths) {
            Get<Button>(path)->onClick.AddListener([this, path] { ++clicks[path]; });
        }
    }
    std::map<std::string, int> clicks;
};

TEST_F(InputTest, ClickReachesOnlyTheTopmostTouchableWidget)
{
    // Front lies over Back's middle, where the driver taps.
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* clicked;  // null: nothing
    } cases[] = {
        {"front on top", [] {}, "Ui/Front"},
        {"a label over the front lets touches through", [] {}, "Ui/Front"},
        {"front not touchable", [this] { Get<ImageWidget>("Ui/Front")->SetTouchable(false); }, "Ui/Back"},
        {"front inactive", [this] { Find("Ui/Front")->SetActive(false); }, "Ui/Back"},
        {"front switched off still takes the touch", [this] { Get<Button>("Ui/Front")->SetInteractable(false); }, nullptr},
        {"front's group lets touches through", [this] { Find("Ui/Front")->AddComponent<GroupOpacity>()->SetTouchable(false); },
         "Ui/Back"},
        {"front's group switched off", [this] { Find("Ui/Front")->AddComponent<GroupOpacity>()->SetInteractable(false); },
         nullptr},
        {"a transparent group still takes touches", [this] { Find("Ui/Front")->AddComponent<GroupOpacity>()->SetAlpha(0); },
         "Ui/Front"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string label = std::string(c.what).find("label") != std::string::npos
                                ? R"(, { "name": "Label", "components": [ { "type": "LayoutRect" }, { "type": "TextLabel", "text": "Go" } ] })"
                                : "";
        SceneObject* root = Load(fmt::format(R"({{ "name": "Ui", {}, "children": [ {}, {} {} ] }})", kCanvas,
                                             Box("Back", 0, 400), Box("Front", 100, 200), label));
        clicks.clear();
        CountClicks({"Ui/Back", "Ui/Front"});
        c.change();
        Step();
        Tap("Ui/Back");
        EXPECT_EQ(clicks["Ui/Front"], std::string(c.clicked ? c.clicked : "") == "Ui/Front" ? 1 : 0);
        EXPECT_EQ(clicks["Ui/Back"], std::string(c.clicked ? c.clicked : "") == "Ui/Back" ? 1 : 0);
        engine().Destroy(root);
        Step();
    }
}

TEST_F(InputTest, ReleaseOutsideThePressedButtonDoesNotClick)
{
    Load(fmt::format(R"({{ "name": "Ui", {}, "children": [ {}, {} ] }})", kCanvas, Box("A", -300, 200), Box("B", 300, 200)));
    CountClicks({"Ui/A", "Ui/B"});
    Step();
    screen->PointerDown(-1, {240, 960});  // on A
    Step();
    EXPECT_TRUE(Get<Button>("Ui/A")->IsPressed());
    screen->PointerUp(-1, {840, 960});  // on B
    Step();
    EXPECT_FALSE(Get<Button>("Ui/A")->IsPressed());
    EXPECT_EQ(clicks["Ui/A"], 0);
    EXPECT_EQ(clicks["Ui/B"], 0);
}

// A viewport 600 high in the middle of the screen over a column of 20 buttons 200 high.
// With badges, each card holds a touchable badge over its whole rectangle.
std::string ScrollScene(const std::string& movement = "Elastic", bool badges = false)
{
    const char* badge = R"(, "children": [ { "name": "Badge", "components": [
        { "type": "LayoutRect", "anchorMin": [0, 0], "anchorMax": [1, 1] }, { "type": "ImageWidget" }, { "type": "Button" } ] } ])";
    std::string cards;
    for (int i = 0; i < 20; ++i) {
        cards += fmt::format(R"({}{{ "name": "Card{}", "components": [ {{ "type": "LayoutRect" }}, {{ "type": "ImageWidget" }},
            {{ "type": "Button" }} ]{} }})",
                             i ? "," : "", i, badges ? badge : "");
    }
    return fmt::format(R"({{ "name": "Ui", {}, "children": [
        {{ "name": "Backdrop", "components": [ {{ "type": "LayoutRect" }}, {{ "type": "ImageWidget" }}, {{ "type": "Button" }} ] }},
        {{ "name": "Scroll", "components": [
            {{ "type": "LayoutRect", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "size": [0, 600] }},
            {{ "type": "ScrollView", "content": "Scroll/Content", "movementType": "{}" }} ],
          "children": [ {{ "name": "Content", "components": [
              {{ "type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1] }},
              {{ "type": "GridLayout", "cellSize": [1080, 200], "constraint": "FixedColumnCount", "constraintCount": 1 }},
              {{ "type": "FitToContent" }} ],
            "children": [ {} ] }} ] }} ] }})",
                       kCanvas, movement, cards);
}

// A graphic that draws nothing and counts the times it was asked to.
class CountingGraphic : public Graphic {
public:
    void Draw(DrawContext&) override { ++draws; }
    int draws = 0;
};

TEST_F(InputTest, CardsScrolledFarOutOfTheViewAreNotDrawnAndComeBackLaidOut)
{
    Load(ScrollScene("Elastic", true));
    std::vector<CountingGraphic*> counters;
    for (int i = 0; i < 20; ++i) {
        counters.push_back(Find(fmt::format("Ui/Scroll/Content/Card{}", i))->AddComponent<CountingGraphic>());
    }
    Step(2);
    // Three cards fill the view; the one below it is near enough to be visited, the far ones are not.
    for (int i = 0; i < 20; ++i) {
        if (i != 4) {  // the edge of the margin
            EXPECT_EQ(counters[static_cast<std::size_t>(i)]->draws > 0, i <= 3) << "card " << i;
        }
    }
    // Scrolled to the end, the last cards are drawn.
    Get<LayoutRect>("Ui/Scroll/Content")->SetAnchoredPosition({0.0f, 3400.0f});
    Step(2);
    auto view = screen->WindowRectOf(*Find("Ui/Scroll"));
    auto last = screen->WindowRectOf(*Find("Ui/Scroll/Content/Card19"));
    ASSERT_TRUE(view && last);
    ASSERT_TRUE(view->Overlaps(*last));
    EXPECT_GT(counters.back()->draws, 0);
    // What comes into sight was laid out where it now is, and takes the tap.
    auto badge = screen->WindowRectOf(*Find("Ui/Scroll/Content/Card19/Badge"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(*badge, *last);
    for (int i = 0; i < 20; ++i) {
        CountClicks({fmt::format("Ui/Scroll/Content/Card{}/Badge", i)});
    }
    Tap("Ui/Scroll/Content/Card19/Badge");
    EXPECT_EQ(clicks["Ui/Scroll/Content/Card19/Badge"], 1);
    int total = 0;
    for (auto& [path, count] : clicks) {
        total += count;
    }
    EXPECT_EQ(total, 1);  // no badge left where its card used to be
}

TEST_F(InputTest, DragScrollsTheContentAndDoesNotClick)
{
    Load(ScrollScene());
    for (int i = 0; i < 20; ++i) {
        CountClicks({fmt::format("Ui/Scroll/Content/Card{}", i)});
    }
    CountClicks({"Ui/Backdrop"});
    Step();
    auto* scroll = Get<ScrollView>("Ui/Scroll");
    auto* content = Get<LayoutRect>("Ui/Scroll/Content");
    EXPECT_FLOAT_EQ(content->Size().y, 4000);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4);

    Drag("Ui/Scroll/Content/Card1", {0, 300});
    // The content followed the finger's 300 units, and glided on in the frame after the release.
    EXPECT_GT(content->AnchoredPosition().y, 300.0f);
    EXPECT_LT(content->AnchoredPosition().y, 360.0f);
    EXPECT_FALSE(scroll->IsDragging());
    for (auto& [path, count] : clicks) {
        EXPECT_EQ(count, 0) << path;
    }
    EXPECT_FALSE(Get<Button>("Ui/Scroll/Content/Card1")->IsPressed());

    // A card scrolled above the viewport is clipped: touching where it lies reaches the backdrop.
    auto card0 = screen->WindowRectOf(*Find("Ui/Scroll/Content/Card0"));
    ASSERT_TRUE(card0);
    EXPECT_LT(card0->y + card0->height, 660);  // wholly above the viewport's top edge (y 660)
    scroll->StopMovement();
    screen->PointerDown(0, card0->Center());
    Step();
    screen->PointerUp(0, card0->Center());
    Step();
    EXPECT_EQ(clicks["Ui/Scroll/Content/Card0"], 0);
    EXPECT_EQ(clicks["Ui/Backdrop"], 1);
}

TEST_F(InputTest, InertiaCarriesAFlickAndThenTheLoopGoesIdle)
{
    Load(ScrollScene());
    Step();
    auto* scroll = Get<ScrollView>("Ui/Scroll");
    auto* content = Get<LayoutRect>("Ui/Scroll/Content");
    Drag("Ui/Scroll/Content/Card1", {0, 400}, 0, 4);  // 100 units a frame: a flick
    float released = content->AnchoredPosition().y;
    float speed = scroll->Velocity().y;
    EXPECT_GT(speed, 1000.0f);
    Step(10);
    EXPECT_GT(content->AnchoredPosition().y, released + 50.0f);
    EXPECT_LT(scroll->Velocity().y, speed);
    EXPECT_GT(scroll->Velocity().y, 0.0f);
    EXPECT_TRUE(engine().NeedsFrame());
    // It slows down and stops inside the content's range (3400 = 4000 - 600 at most).
    Step(600);
    EXPECT_EQ(scroll->Velocity().y, 0.0f);
    EXPECT_LE(content->AnchoredPosition().y, 3400.5f);
    EXPECT_GT(content->AnchoredPosition().y, released);
    EXPECT_FALSE(engine().NeedsFrame());
    long long drawn = screen->DrawCount();
    Step(5);
    EXPECT_EQ(screen->DrawCount(), drawn);
}

// A flick's speed comes from when the finger moved, not from how many
// frames took its moves in: a slow frame (or a browser's) may take a whole
// flick at once. A finger that rested before it lifted throws nothing.
TEST_F(InputTest, AFlickTakenInByOneFrameStillGlidesAndARestedFingerDoesNot)
{
    struct Case {
        const char* what;
        double restBeforeLift;  // seconds between the last move and the lift
        bool glides;
    };
    const Case cases[] = {
        {"lifted while moving", 0.0, true},
        {"held still for a fifth of a second, then lifted", 0.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(ScrollScene());
        Step();
        auto* scroll = Get<ScrollView>("Ui/Scroll");
        auto* content = Get<LayoutRect>("Ui/Scroll/Content");
        Vec2 at = screen->WindowRectOf(*Find("Ui/Scroll/Content/Card1"))->Center();
        // Six moves of 60 px, 16 ms apart, all waiting for the same frame.
        double last = 6 * 0.016 + c.restBeforeLift;
        screen->PointerDown(0, at, last);
        for (int i = 1; i <= 6; ++i) {
            screen->PointerMove(0, {at.x, at.y - 60.0f * static_cast<float>(i)}, last - 0.016 * i);
        }
        screen->PointerUp(0, {at.x, at.y - 360.0f}, 0.0);
        Step();
        float released = content->AnchoredPosition().y;
        EXPECT_GT(released, 300.0f);
        if (c.glides) {
            EXPECT_GT(scroll->Velocity().y, 1000.0f);
            Step(10);
            EXPECT_GT(content->AnchoredPosition().y, released + 50.0f);
        } else {
            EXPECT_EQ(scroll->Velocity().y, 0.0f);
            Step(10);
            EXPECT_FLOAT_EQ(content->AnchoredPosition().y, released);
        }
        engine().Destroy(Find("Ui"));
        Step();
    }
}

TEST_F(InputTest, ElasticEdgeGivesAndSpringsBack)
{
    Load(ScrollScene());
    Step();
    auto* content = Get<LayoutRect>("Ui/Scroll/Content");
    // Pulling down at the top: the content follows less than the finger, then returns.
    screen->PointerDown(0, {540, 960});
    Step();
    for (int i = 1; i <= 5; ++i) {
        screen->PointerMove(0, {540, 960.0f + 60.0f * static_cast<float>(i)});
        Step();
    }
    float pulled = -content->AnchoredPosition().y;
    EXPECT_GT(pulled, 20.0f);
    EXPECT_LT(pulled, 290.0f);
    screen->PointerUp(0, {540, 1260});
    Step(120);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.05f);
    EXPECT_FALSE(engine().NeedsFrame());
}

// A getter reports the last layout pass; it runs none of its own.
TEST_F(InputTest, NormalizedPositionReadsTheLastLayout)
{
    Load(ScrollScene("Clamped"));
    Step();
    auto* scroll = Get<ScrollView>("Ui/Scroll");
    scroll->SetVerticalNormalizedPosition(0.5f);
    Step();
    Find("Ui/Scroll/Content")->Child(0)->SetActive(false);  // the content is shorter from the next pass on
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4);
    Step();
    EXPECT_GT(std::fabs(scroll->VerticalNormalizedPosition() - 0.5f), 1e-3);
}

TEST_F(InputTest, NormalizedPositionMovesTheContent)
{
    Load(ScrollScene("Clamped"));
    Step();
    auto* scroll = Get<ScrollView>("Ui/Scroll");
    auto* content = Get<LayoutRect>("Ui/Scroll/Content");
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 3400.0f, 0.05f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->AnchoredPosition().y, 1700.0f, 0.05f);
    Step();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4);
    // Cards added in the same frame count before the position is set.
    auto* cards = Find("Ui/Scroll/Content");
    for (int i = 0; i < 5; ++i) {
        cards->Child(0)->SetActive(i % 2 == 0);
    }
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.05f);
}

// The content moves the least that shows the card whole: not at all when it
// is in sight, to the card's near edge otherwise, never past the content's ends.
TEST_F(InputTest, ScrollIntoViewMovesTheLeastThatShowsTheCard)
{
    Load(ScrollScene("Clamped"));
    Step();
    auto* scroll = Get<ScrollView>("Ui/Scroll");
    auto* content = Get<LayoutRect>("Ui/Scroll/Content");
    struct Case {
        int card;
        float y;  // the content's position after (cards are 200 high, the viewport 600)
    };
    for (Case c : {Case{10, 1600.0f}, Case{9, 1600.0f}, Case{12, 2000.0f}, Case{11, 2000.0f}, Case{3, 600.0f}, Case{0, 0.0f},
                   Case{19, 3400.0f}}) {
        scroll->SetVelocity({0.0f, 500.0f});
        scroll->ScrollIntoView(*Get<LayoutRect>("Ui/Scroll/Content/Card" + std::to_string(c.card)));
        EXPECT_NEAR(content->AnchoredPosition().y, c.y, 0.05f) << "card " << c.card;
        EXPECT_EQ(scroll->Velocity().y, 0.0f) << "card " << c.card;
        Step();
        EXPECT_NEAR(content->AnchoredPosition().y, c.y, 0.05f) << "card " << c.card << ", a frame later";
    }
}

TEST_F(InputTest, TogglesOfAGroupAreExclusive)
{
    std::string toggles;
    for (const char* name : {"A", "B", "C"}) {
        toggles += fmt::format(R"({}{{ "name": "{}", "components": [ {{ "type": "LayoutRect", "anchorMin": [0.5, 0.5],
            "anchorMax": [0.5, 0.5], "anchoredPosition": [{}, 0], "size": [200, 200] }}, {{ "type": "ImageWidget" }},
            {{ "type": "Toggle", "group": "Tabs", "isOn": {}, "onGraphic": "Tabs/{}/On", "offGraphic": "Tabs/{}/Off" }} ],
            "children": [ {{ "name": "On", "components": [ {{ "type": "LayoutRect" }}, {{ "type": "TextLabel", "text": "on" }} ] }},
                          {{ "name": "Off", "components": [ {{ "type": "LayoutRect" }}, {{ "type": "TextLabel", "text": "off" }} ] }} ] }})",
                               toggles.empty() ? "" : ",", name, (name[0] - 'B') * 300, name[0] == 'A' ? "true" : "false", name, name);
    }
    Load(fmt::format(R"({{ "name": "Ui", {}, "children": [ {{ "name": "Tabs", "components": [ {{ "type": "LayoutRect" }},
        {{ "type": "ToggleGroup" }} ], "children": [ {} ] }} ] }})",
                     kCanvas, toggles));
    std::vector<std::string> changes;
    for (const char* name : {"A", "B", "C"}) {
        Get<Toggle>(std::string("Ui/Tabs/") + name)->onValueChanged.AddListener([&changes, name](bool on) {
            changes.push_back(std::string(name) + (on ? " on" : " off"));
        });
    }
    Step();
    auto on = [&](const char* name) { return Get<Toggle>(std::string("Ui/Tabs/") + name)->IsOn(); };
    Tap("Ui/Tabs/B");
    EXPECT_THAT(changes, ElementsAre("A off", "B on"));
    EXPECT_FALSE(on("A"));
    EXPECT_TRUE(on("B"));
    EXPECT_TRUE(Get<TextLabel>("Ui/Tabs/B/On")->Shown());
    EXPECT_FALSE(Get<TextLabel>("Ui/Tabs/B/Off")->Shown());
    EXPECT_TRUE(Get<TextLabel>("Ui/Tabs/A/Off")->Shown());

    changes.clear();
    Tap("Ui/Tabs/B");  // the one that is on stays on
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(on("B"));

    Get<Toggle>("Ui/Tabs/C")->SetIsOn(true);  // from code, the same rule
    EXPECT_THAT(changes, ElementsAre("B off", "C on"));
    EXPECT_EQ(Get<ToggleGroup>("Ui/Tabs")->FirstOn(), Get<Toggle>("Ui/Tabs/C"));
}

class TextFieldTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        Load(fmt::format(R"({{ "name": "Ui", {}, "children": [ {},
            {{ "name": "Field", "components": [ {{ "type": "LayoutRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                "anchoredPosition": [0, 400], "size": [600, 100] }}, {{ "type": "ImageWidget" }},
                {{ "type": "TextInputField", "textLabel": "Field/Text", "placeholder": "Field/Hint", "characterLimit": 5 }} ],
              "children": [
                {{ "name": "Text", "components": [ {{ "type": "LayoutRect" }}, {{ "type": "TextLabel", "wrap": false }} ] }},
                {{ "name": "Hint", "components": [ {{ "type": "LayoutRect" }}, {{ "type": "TextLabel", "text": "Name" }} ] }} ] }} ] }})",
                         kCanvas, Box("Elsewhere", 0, 200)));
        field = Get<TextInputField>("Ui/Field");
        field->onEndEdit.AddListener([this](const std::string& text) { ended.push_back(text); });
        Step();
    }
    TextInputField* field = nullptr;
    std::vector<std::string> ended;
};

TEST_F(TextFieldTest, EndOfEditingFiresOnceForEnterAndOnceForFocusLoss)
{
    EXPECT_TRUE(Get<TextLabel>("Ui/Field/Hint")->Shown());
    Tap("Ui/Field");
    ASSERT_TRUE(field->IsFocused());
    driver->Type("Ana");
    EXPECT_EQ(Get<TextLabel>("Ui/Field/Text")->Text(), "Ana");
    EXPECT_FALSE(Get<TextLabel>("Ui/Field/Hint")->Shown());
    driver->Press(Key::Enter);
    EXPECT_THAT(ended, ElementsAre("Ana"));
    EXPECT_FALSE(field->IsFocused());
    driver->Press(Key::Enter);
    Tap("Ui/Elsewhere");
    EXPECT_THAT(ended, ElementsAre("Ana"));

    // Editing again and touching elsewhere ends it once more.
    Tap("Ui/Field");
    driver->Press(Key::Backspace);
    driver->Type("ita");
    Tap("Ui/Elsewhere");
    EXPECT_THAT(ended, ElementsAre("Ana", "Anita"));

    // Text set from code raises nothing, typing while not focused does nothing.
    field->SetText("Bo");
    driver->Type("xyz");
    EXPECT_EQ(field->Text(), "Bo");
    EXPECT_THAT(ended, ElementsAre("Ana", "Anita"));
}

TEST_F(TextFieldTest, EscapeCancelsTheEditBackToTheTextItStartedFrom)
{
    int cancels = 0;
    field->onCancel.AddListener([&] { ++cancels; });
    field->SetText("Bo");
    Tap("Ui/Field");
    driver->Press(Key::Backspace);
    driver->Type("ea");
    ASSERT_EQ(field->Text(), "Bea");
    driver->Press(Key::Escape);
    EXPECT_EQ(field->Text(), "Bo");
    EXPECT_EQ(Get<TextLabel>("Ui/Field/Text")->Text(), "Bo");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(ended.empty());
    // A press elsewhere afterwards ends nothing more; the next edit starts from the kept text.
    Tap("Ui/Elsewhere");
    Tap("Ui/Field");
    driver->Type("b");
    driver->Press(Key::Enter);
    EXPECT_THAT(ended, ElementsAre("Bob"));
    EXPECT_EQ(cancels, 1);
}

TEST_F(TextFieldTest, CharacterLimitDigitsOnlyAndCaretEditing)
{
    Tap("Ui/Field");
    driver->Type("Zoë Marie");  // five characters, the third one two bytes long
    EXPECT_EQ(field->Text(), "Zoë M");
    driver->Press(Key::Left);
    driver->Press(Key::Left);
    driver->Press(Key::Backspace);  // removes "ë"
    EXPECT_EQ(field->Text(), "Zo M");
    driver->Type("ee");  // room for one more character only
    EXPECT_EQ(field->Text(), "Zoe M");

    field->SetText("");
    Find("Ui/Field")->SetActive(false);  // quietly loses the keyboard
    Find("Ui/Field")->SetActive(true);
    Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_TRUE(ended.empty());
}

TEST_F(TextFieldTest, DigitsOnlyKeepsDigits)
{
    SceneObject* digits = Load(R"({ "name": "Digits", "components": [ { "type": "TextInputField", "digitsOnly": true } ] })");
    auto* input = digits->GetComponent<TextInputField>();
    screen->SetFocus(input);
    driver->Type("1a2 -3.4");
    EXPECT_EQ(input->Text(), "1234");
}

TEST_F(TextFieldTest, CaretBlinksOnlyWhileEditing)
{
    long long drawn = screen->DrawCount();
    Step(3);
    EXPECT_EQ(screen->DrawCount(), drawn);  // idle: nothing drawn again
    EXPECT_LT(engine().SecondsUntilNextTimedTask(), 0.0);
    Tap("Ui/Field");
    Step();  // draws the caret
    EXPECT_FALSE(engine().NeedsFrame());
    EXPECT_NEAR(engine().SecondsUntilNextTimedTask(), 0.5, 0.05);
    drawn = screen->DrawCount();
    Step(31);  // half a second
    EXPECT_EQ(screen->DrawCount(), drawn + 1);
    driver->Press(Key::Enter);
    EXPECT_LT(engine().SecondsUntilNextTimedTask(), 0.0);
}

// A field left alone goes still: its caret stops blinking (shown) after a
// while, and one focused as its screen opens does not blink before it is
// touched or typed in.
TEST_F(TextFieldTest, ACaretLeftAloneGoesStillAndShown)
{
    Tap("Ui/Field");
    Step(static_cast<int>(TextInputField::BLINK_SECONDS * 60) + 60);
    EXPECT_LT(engine().SecondsUntilNextTimedTask(), 0.0) << "still blinking after the blink time";
    EXPECT_FALSE(engine().NeedsFrame());
    long long drawn = screen->DrawCount();
    Step(60);
    EXPECT_EQ(screen->DrawCount(), drawn);
    driver->Type("A");
    EXPECT_NEAR(engine().SecondsUntilNextTimedTask(), 0.5, 0.05) << "typing blinks again";
    driver->Press(Key::Enter);

    field->Focus();  // as a dialog focuses its field when it opens
    Step();
    ASSERT_TRUE(field->IsFocused());
    EXPECT_LT(engine().SecondsUntilNextTimedTask(), 0.0);
    drawn = screen->DrawCount();
    Step(120);
    EXPECT_EQ(screen->DrawCount(), drawn);
    Tap("Ui/Field");
    EXPECT_NEAR(engine().SecondsUntilNextTimedTask(), 0.5, 0.05) << "a touch starts the blink";
}

}  // namespace
