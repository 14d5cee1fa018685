// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Application.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/FocusNavigator.h"
#include "Platform/Ui/FocusWhenShown.h"
#include "Platform/Ui/Slider.h"
#include "Platform/Ui/TextInputField.h"
#include "Platform/Ui/Toggle.h"
#include "Platform/Ui/UiBackend.h"
#include "Platform/Ui/LayoutRect.h"
#include "tests/Platform/Ui/UiTestSupport.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <map>
#include <vector>

using namespace Platform;

namespace {

// One pixel per unit on a 1080 x 1920 screen.
const char* kCanvas = R"("components": [ { "type": "Canvas" },
    { "type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0 } ])";

// A button `size` wide and 120 high whose middle is (x, y) units from the screen's middle (y up).
std::string At(const std::string& name, float x, float y, const std::string& more = "", float size = 200)
{
    return fmt::format(R"({{ "name": "{}", "components": [ {{ "type": "LayoutRect", "anchorMin": [0.5, 0.5],
        "anchorMax": [0.5, 0.5], "anchoredPosition": [{}, {}], "size": [{}, 120] }}, {{ "type": "ImageWidget" }},
        {{ "type": "Button" }} {} ] }})",
                       name, x, y, size, more);
}

// A full-screen touchable layer holding `children`.
std::string Layer(const std::string& name, bool active, const std::string& children)
{
    return fmt::format(R"({{ "name": "{}", "active": {}, "components": [ {{ "type": "LayoutRect" }},
        {{ "type": "ImageWidget", "color": "#00000055" }} ], "children": [ {} ] }})",
                       name, active ? "true" : "false", children);
}

class FocusTest : public Testing::UiTest {
protected:
    void LoadScene(const std::string& children)
    {
        Load(fmt::format(R"({{ "name": "Ui", {}, "children": [ {} ] }})", kCanvas, children));
        Step();
        for (Button* button : Find("Ui")->GetComponentsInChildren<Button>(true)) {
            std::string name = button->Owner().Name();
            button->onClick.AddListener([this, name] { clicked.push_back(name); });
        }
    }
    void Keys(std::initializer_list<Key> keys)
    {
        for (Key key : keys) {
            driver->Press(key);
        }
    }
    std::string FocusedName()
    {
        Selectable* focused = screen->Navigator().Focused();
        return focused ? focused->Owner().Name() : "";
    }
    // The drawn fills that lie wholly outside `rect` but touch its surroundings: the ring.
    int RingSidesAround(const Rect& rect)
    {
        int sides = 0;
        Rect around{rect.x - 20, rect.y - 20, rect.width + 40, rect.height + 40};
        for (const DrawCommand& command : screen->LastDrawList()) {
            const Rect& r = command.rect;
            bool inAround = r.x >= around.x && r.y >= around.y && r.x + r.width <= around.x + around.width &&
                            r.y + r.height <= around.y + around.height;
            bool outside = r.x + r.width <= rect.x || r.x >= rect.x + rect.width || r.y + r.height <= rect.y ||
                           r.y >= rect.y + rect.height;
            if (command.kind == DrawCommand::Kind::Fill && inAround && outside) {
                ++sides;
            }
        }
        return sides;
    }
    std::vector<std::string> clicked;
};

// Declared out of order: the order comes from where they are drawn. B2 does not work.
const char* kRows[] = {"C1", "B3", "A2", "B2", "A1", "B1"};
std::string RowsScene()
{
    std::map<std::string, std::string> buttons = {
        {"A1", At("A1", -300, 600)},  {"A2", At("A2", 300, 580)},  // a little lower, the same row
        {"B1", At("B1", -350, 0)},    {"B2", At("B2", 0, 0)},
        {"B3", At("B3", 350, 0)},     {"C1", At("C1", 250, -600)},
    };
    std::string& b2 = buttons["B2"];
    b2.replace(b2.find(R"({ "type": "Button" })"), 20, R"({ "type": "Button", "interactable": false })");
    std::string text;
    for (const char* name : kRows) {
        text += (text.empty() ? "" : ",") + buttons[name];
    }
    return text;
}

TEST_F(FocusTest, KeysMoveTheRingInReadingOrder)
{
    struct Case {
        std::vector<Key> keys;
        const char* focused;
    };
    const Case cases[] = {
        {{Key::Tab}, "A1"},
        {{Key::Tab, Key::Tab}, "A2"},
        {{Key::Tab, Key::Tab, Key::Tab}, "B1"},
        {{Key::Tab, Key::Tab, Key::Tab, Key::Tab}, "B3"},  // B2 does not work
        {{Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab}, "A1"},  // round again
        {{Key::BackTab}, "C1"},
        {{Key::Tab, Key::BackTab}, "C1"},
        {{Key::Right, Key::Right, Key::Left}, "A1"},
        {{Key::Tab, Key::Down}, "B1"},
        {{Key::Tab, Key::Tab, Key::Down}, "B3"},
        {{Key::Tab, Key::Tab, Key::Down, Key::Down}, "C1"},
        {{Key::Tab, Key::Up}, "A1"},  // the first row: it stays
        {{Key::Up}, "C1"},
    };
    for (const Case& c : cases) {
        if (SceneObject* old = Find("Ui")) {
            engine().Destroy(old);
            Step();
        }
        clicked.clear();
        LoadScene(RowsScene());
        for (Key key : c.keys) {
            driver->Press(key);
        }
        EXPECT_EQ(FocusedName(), c.focused) << "after " << c.keys.size() << " keys, ending in " << static_cast<int>(c.keys.back());
        EXPECT_TRUE(clicked.empty());
    }
}

TEST_F(FocusTest, TheRingShowsAroundTheFocusedWidgetUntilAPressAndEnterOrSpacePressesIt)
{
    LoadScene(RowsScene());
    Rect a1 = *screen->WindowRectOf(*Find("Ui/A1"));
    EXPECT_EQ(RingSidesAround(a1), 0);
    driver->Press(Key::Tab);
    EXPECT_TRUE(screen->Navigator().RingShown());
    EXPECT_GE(RingSidesAround(a1), 4);

    Keys({Key::Space, Key::Tab, Key::Enter});
    EXPECT_THAT(clicked, ::testing::ElementsAre("A1", "A2"));

    // A touch hides the ring; the touched widget has the focus, and Tab goes on from it.
    Tap("Ui/B3");
    EXPECT_FALSE(screen->Navigator().RingShown());
    EXPECT_EQ(RingSidesAround(*screen->WindowRectOf(*Find("Ui/A2"))), 0);
    driver->Press(Key::Enter);  // no ring and no default button: nothing
    EXPECT_THAT(clicked, ::testing::ElementsAre("A1", "A2", "B3"));
    driver->Press(Key::Tab);
    EXPECT_EQ(FocusedName(), "C1");
}

TEST_F(FocusTest, ADialogOrAGuardKeepsTheKeysFromWhatItCovers)
{
    const std::string base = At("Back", -300, 700, R"(, { "type": "KeyShortcut", "cancel": true })") + "," + At("Play", 0, 0);
    // The dialog's dimming layer is its cancel: its middle lies under the box, its corners do not.
    const std::string dialog = Layer("Dialog", false,
                                     R"({ "name": "Dim", "components": [ { "type": "LayoutRect" }, { "type": "ImageWidget" },
                                          { "type": "Button" }, { "type": "KeyShortcut", "cancel": true } ] },)" +
                                         At("Box", 0, 0, "", 800) + "," +
                                         At("Ok", 200, -300, R"(, { "type": "KeyShortcut", "default": true })") + "," +
                                         At("No", -200, -300));
    LoadScene(base + "," + dialog + "," + Layer("Guard", false, ""));
    Find("Ui/Dialog/Box")->GetComponent<Button>()->SetInteractable(false);  // the dialog's face, not a button

    Keys({Key::Enter, Key::Tab, Key::Tab, Key::Tab});
    EXPECT_EQ(FocusedName(), "Back");
    EXPECT_TRUE(clicked.empty());  // no default button on the base screen

    Find("Ui/Dialog")->SetActive(true);
    Step();
    std::vector<std::string> ring;
    for (int i = 0; i < 3; ++i) {
        driver->Press(Key::Tab);
        ring.push_back(FocusedName());
    }
    EXPECT_THAT(ring, ::testing::ElementsAre("No", "Ok", "No"));
    Keys({Key::Escape});
    EXPECT_THAT(clicked, ::testing::ElementsAre("Dim"));
    Tap("Ui/Dialog/No");
    Keys({Key::Enter});
    EXPECT_THAT(clicked, ::testing::ElementsAre("Dim", "No", "Ok"));

    // Under a guard nothing answers, as no tap would.
    Find("Ui/Guard")->SetActive(true);
    Step();
    clicked.clear();
    Keys({Key::Tab, Key::Space, Key::Enter, Key::Escape, Key::Down});
    EXPECT_TRUE(clicked.empty());
    EXPECT_FALSE(screen->Navigator().RingShown());

    Find("Ui/Guard")->SetActive(false);
    Find("Ui/Dialog")->SetActive(false);
    Step();
    Keys({Key::Escape});
    EXPECT_THAT(clicked, ::testing::ElementsAre("Back"));
}

TEST_F(FocusTest, ATextFieldTakesTheKeysFirstAndItsEnterPressesTheDefaultButton)
{
    const std::string field = R"({ "name": "Answer", "components": [ { "type": "LayoutRect", "anchorMin": [0.5, 0.5],
        "anchorMax": [0.5, 0.5], "anchoredPosition": [0, 300], "size": [400, 120] }, { "type": "ImageWidget" },
        { "type": "TextInputField", "digitsOnly": true }, { "type": "FocusWhenShown" } ] })";
    LoadScene(Layer("Dialog", false,
                    field + "," +
                        At("Ok", 200, -300, R"(, { "type": "KeyShortcut", "default": true })") + "," +
                        At("No", -200, -300, R"(, { "type": "KeyShortcut", "cancel": true })")));
    auto* answer = Get<TextInputField>("Ui/Dialog/Answer");

    // Shown, the field takes the typing at once.
    Find("Ui/Dialog")->SetActive(true);
    Step();
    EXPECT_TRUE(answer->IsFocused());
    driver->Type("42");
    Keys({Key::Left, Key::Space});  // the caret moves; a space key is not text
    EXPECT_EQ(answer->Text(), "42");
    EXPECT_TRUE(clicked.empty());

    // Escape goes to the field (its editing ends), then to the dialog's cancel.
    Keys({Key::Escape});
    EXPECT_FALSE(answer->IsFocused());
    EXPECT_THAT(clicked, ::testing::ElementsAre("No"));
    clicked.clear();

    // Enter ends the editing, keeps the text and sends the form.
    Tap("Ui/Dialog/Answer");
    answer->SetText("");
    driver->Type("7");
    Keys({Key::Enter});
    EXPECT_FALSE(answer->IsFocused());
    EXPECT_EQ(answer->Text(), "7");
    EXPECT_THAT(clicked, ::testing::ElementsAre("Ok"));

    // Tab leaves the field for the next widget.
    Tap("Ui/Dialog/Answer");
    Keys({Key::Tab});
    EXPECT_FALSE(answer->IsFocused());
    EXPECT_EQ(FocusedName(), "No");
    Keys({Key::BackTab, Key::Enter});  // back on the field: Enter starts editing, and Enter ends it
    EXPECT_TRUE(answer->IsFocused());
    Keys({Key::Enter});
    EXPECT_FALSE(answer->IsFocused());
    EXPECT_THAT(clicked, ::testing::ElementsAre("Ok", "Ok"));

    // A field that is not a dialog's answer keeps Escape to itself.
    Find("Ui/Dialog/Answer")->GetComponent<FocusWhenShown>()->SetEnabled(false);
    Tap("Ui/Dialog/Answer");
    Keys({Key::Escape});
    EXPECT_FALSE(answer->IsFocused());
    EXPECT_THAT(clicked, ::testing::ElementsAre("Ok", "Ok"));
}

TEST_F(FocusTest, TabBringsInWhatAScrollViewHides)
{
    // A viewport 400 high over a column of 10 buttons 200 high, between two buttons.
    std::string cards;
    for (int i = 0; i < 10; ++i) {
        cards += fmt::format(R"({}{{ "name": "Card{}", "components": [ {{ "type": "LayoutRect" }}, {{ "type": "ImageWidget" }},
            {{ "type": "Button" }} ] }})",
                             i ? "," : "", i);
    }
    LoadScene(At("Top", 0, 700) + "," + fmt::format(R"({{ "name": "Scroll", "components": [
            {{ "type": "LayoutRect", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "size": [0, 400] }},
            {{ "type": "ImageWidget" }}, {{ "type": "ScrollView", "content": "Scroll/Content", "movementType": "Clamped" }} ],
          "children": [ {{ "name": "Content", "components": [
              {{ "type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1] }},
              {{ "type": "GridLayout", "cellSize": [1080, 200], "constraint": "FixedColumnCount", "constraintCount": 1 }},
              {{ "type": "FitToContent" }} ],
            "children": [ {} ] }} ] }})",
                                                                    cards) +
              "," + At("Bottom", 0, -700));
    std::vector<std::string> order;
    for (int i = 0; i < 13; ++i) {
        driver->Press(Key::Tab);
        order.push_back(FocusedName());
        EXPECT_TRUE(screen->Navigator().IsReachable(*screen->Navigator().Focused())) << order.back() << " is out of sight";
    }
    EXPECT_THAT(order, ::testing::ElementsAre("Top", "Card0", "Card1", "Card2", "Card3", "Card4", "Card5", "Card6", "Card7",
                                              "Card8", "Card9", "Bottom", "Top"));
    // And back up from the bottom.
    Keys({Key::BackTab, Key::BackTab});
    EXPECT_EQ(FocusedName(), "Card9");
    for (int i = 0; i < 9; ++i) {
        driver->Press(Key::Up);
    }
    EXPECT_EQ(FocusedName(), "Card0");
    EXPECT_TRUE(screen->Navigator().IsReachable(*screen->Navigator().Focused()));
}

class SliderTest : public FocusTest {
protected:
    void SetUp() override
    {
        FocusTest::SetUp();
        LoadScene(R"({ "name": "Volume", "components": [ { "type": "LayoutRect", "anchorMin": [0.5, 0.5],
            "anchorMax": [0.5, 0.5], "size": [600, 120] }, { "type": "ImageWidget" },
            { "type": "Slider", "value": 0.5, "trackRect": "Volume/Track", "fillRect": "Volume/Track/Fill",
              "handleRect": "Volume/Track/Handle" } ],
          "children": [ { "name": "Track", "components": [ { "type": "LayoutRect", "offsetMin": [100, 40], "offsetMax": [-100, -40] } ],
            "children": [
              { "name": "Fill", "components": [ { "type": "LayoutRect" }, { "type": "ImageWidget" } ] },
              { "name": "Handle", "components": [ { "type": "LayoutRect", "size": [40, 40] }, { "type": "ImageWidget" } ] } ] } ] })");
        slider = Get<Slider>("Ui/Volume");
        slider->onValueChanged.AddListener([this](float value) { values.push_back(value); });
    }
    float HandleMiddleX() { auto r = *screen->WindowRectOf(*Find("Ui/Volume/Track/Handle")); return r.x + r.width / 2; }
    Slider* slider = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, APressOrADragPutsTheValueUnderTheFingerAlongTheTrack)
{
    // The track is 400 wide, from x = 340 to 740; the handle and the fill follow the value.
    EXPECT_FLOAT_EQ(HandleMiddleX(), 540);
    EXPECT_FLOAT_EQ(screen->WindowRectOf(*Find("Ui/Volume/Track/Fill"))->width, 200);
    ASSERT_FALSE(driver->Tap("Ui/Volume", {100, 0}));
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    Step();
    EXPECT_FLOAT_EQ(HandleMiddleX(), 640);
    // Past the track's ends it stops at 0; on the slider's margin beside the track too.
    ASSERT_FALSE(driver->Drag("Ui/Volume/Track/Handle", {-900, 0}));
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    ASSERT_FALSE(driver->Tap("Ui/Volume", {280, 0}));
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    ASSERT_GE(values.size(), 3u);  // the drag tells each move
    EXPECT_FLOAT_EQ(values.front(), 0.75f);
    EXPECT_THAT(values, ::testing::Contains(0.0f));
    EXPECT_FLOAT_EQ(values.back(), 1.0f);

    // A slider that does not work stays.
    slider->SetInteractable(false);
    ASSERT_FALSE(driver->Tap("Ui/Volume", {-100, 0}));
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
}

TEST_F(SliderTest, WithTheRingOnItTheArrowsStepItWithinItsEnds)
{
    struct Case {
        std::vector<Key> keys;
        float value;
        int changes;
    };
    const Case cases[] = {
        {{Key::Right}, 0.55f, 1},
        {{Key::Left, Key::Left, Key::Left}, 0.35f, 3},
        {{Key::End, Key::Right}, 1.0f, 1},  // nothing past the end, and no change told
        {{Key::Home, Key::Left}, 0.0f, 1},
        {{Key::Down, Key::Right}, 0.55f, 1},  // Down has no row to go to: the ring stays on it
    };
    for (const Case& c : cases) {
        slider->SetValueWithoutNotify(0.5f);
        values.clear();
        driver->Press(Key::Tab);
        ASSERT_EQ(screen->Navigator().Focused(), slider);
        for (Key key : c.keys) {
            driver->Press(key);
        }
        EXPECT_FLOAT_EQ(slider->Value(), c.value) << c.keys.size() << " keys";
        EXPECT_EQ(static_cast<int>(values.size()), c.changes) << c.keys.size() << " keys";
    }
}

TEST_F(FocusTest, TheFullScreenKeyAndToggleSwitchTheWindowThroughTheApplication)
{
    std::vector<bool> asked;
    bool windowAgrees = true;
    auto previous = Application::SetFullScreenSwitch([&](bool on) {
        asked.push_back(on);
        return windowAgrees;
    });
    Application::SetFullScreen(false);
    asked.clear();
    LoadScene(R"({ "name": "Full", "active": false, "components": [ { "type": "LayoutRect", "anchorMin": [0.5, 0.5],
        "anchorMax": [0.5, 0.5], "size": [300, 120] }, { "type": "ImageWidget" }, { "type": "Toggle" },
        { "type": "FullScreenToggle" } ] })");

    driver->Press(Key::FullScreen);
    EXPECT_TRUE(Application::IsFullScreen());
    Find("Ui/Full")->SetActive(true);  // shown, it tells what the key did
    Step();
    auto* toggle = Get<Toggle>("Ui/Full");
    EXPECT_TRUE(toggle->IsOn());
    Tap("Ui/Full");
    EXPECT_FALSE(Application::IsFullScreen());
    EXPECT_FALSE(toggle->IsOn());

    // A window that cannot change: the toggle goes back to what the window is.
    windowAgrees = false;
    Tap("Ui/Full");
    EXPECT_FALSE(Application::IsFullScreen());
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_THAT(asked, ::testing::ElementsAre(true, false, true));

    Application::SetFullScreenSwitch(previous);
    Application::SetFullScreen(false);
}

}  // namespace

namespace {
// A window layer that records what it is told of text input.
class RecordingBackend : public UiBackend {
public:
    float Width(const TextStyle& style, std::string_view text) override { return 0.5f * style.pixelSize * static_cast<float>(text.size()); }
    float LineHeight(const TextStyle& style) override { return 1.2f * style.pixelSize; }
    void Draw(const DrawList&, int, int) override {}
    std::optional<Vec2> PictureSize(const std::string&) override { return std::nullopt; }
    void SetTextInput(bool active, const Rect& area, TextKind kind) override
    {
        said.push_back(fmt::format("{} {}", active ? (kind == TextKind::Digits ? "digits" : "text") : "end", Where(area)));
    }
    void MoveTextInput(const Rect& area) override { said.push_back("moved " + Where(area)); }
    bool SaveScreenshot(const std::string&) override { return false; }
    static std::string Where(const Rect& area) { return fmt::format("{},{} {}x{}", area.x, area.y, area.width, area.height); }
    std::vector<std::string> said;
};
}  // namespace

// A field that takes the focus as its dialog opens is laid out only after:
// the window layer hears where it ended up (a browser puts its hidden input
// there), and that it takes digits.
TEST_F(FocusTest, AFieldFocusedBeforeItsLayoutTellsTheWindowWhereItLandsAndThatItTakesDigits)
{
    RecordingBackend backend;
    screen->SetBackend(&backend);
    const std::string field = R"({ "name": "Answer", "components": [ { "type": "LayoutRect", "anchorMin": [0.5, 0.5],
        "anchorMax": [0.5, 0.5], "anchoredPosition": [0, 300], "size": [400, 120] }, { "type": "ImageWidget" },
        { "type": "TextInputField", "digitsOnly": true }, { "type": "FocusWhenShown" } ] })";
    LoadScene(Layer("Dialog", false, field));
    Find("Ui/Dialog")->SetActive(true);
    Step();
    auto* answer = Get<TextInputField>("Ui/Dialog/Answer");
    ASSERT_TRUE(answer->IsFocused());
    const std::string landed = RecordingBackend::Where(answer->FocusArea());
    EXPECT_EQ(landed, "340,600 400x120");
    ASSERT_FALSE(backend.said.empty());
    EXPECT_EQ(backend.said.front().rfind("digits ", 0), 0u) << backend.said.front();
    EXPECT_EQ(backend.said.back(), backend.said.size() == 1 ? "digits " + landed : "moved " + landed);
    // Nothing moved: a later frame says nothing more.
    const std::size_t count = backend.said.size();
    Find("Ui/Dialog/Answer")->GetComponent<LayoutRect>()->SetAnchoredPosition({0, 200});
    Step();
    EXPECT_EQ(backend.said.size(), count + 1);
    EXPECT_EQ(backend.said.back(), "moved 340,700 400x120");
    Step();
    EXPECT_EQ(backend.said.size(), count + 1);
    screen->SetBackend(nullptr);
}
