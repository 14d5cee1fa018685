// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/DrawContext.h"
#include "Platform/Ui/Graphic.h"
#include "Platform/Ui/GroupOpacity.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/LayoutRect.h"
#include "tests/Platform/Ui/UiTestSupport.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <optional>

using namespace Platform;

namespace {

// A graphic that draws nothing and counts the times it was asked to.
class CountingGraphic : public Graphic {
public:
    void Draw(DrawContext&) override { ++draws; }
    int draws = 0;
};

// Two screens on one canvas, the second over the first: "Menu" with a
// button in its middle, and "Level", a panel over the whole screen whose
// own fill is opaque white. A dialog canvas above them holds "Dialog".
// One pixel per unit on 1080 x 1920 (the scale follows the width).
std::string Scene(const std::string& levelFill, const std::string& levelMore = "", bool levelShown = true)
{
    return fmt::format(R"({{ "name": "Root", "children": [
  {{ "name": "Ui", "components": [ {{ "type": "Canvas" }},
      {{ "type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0 }} ],
    "children": [
      {{ "name": "Menu", "components": [ {{ "type": "LayoutRect" }} ], "children": [
        {{ "name": "Play", "components": [ {{ "type": "LayoutRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
            "size": [400, 200] }}, {{ "type": "ImageWidget" }}, {{ "type": "Button" }} ] }} ] }},
      {{ "name": "Level", "active": {}, "components": [ {{ "type": "LayoutRect" }}, {{ "type": "ImageWidget", {} }} {} ],
        "children": [
        {{ "name": "Back", "components": [ {{ "type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [0, 1],
            "pivot": [0, 1], "size": [200, 200] }}, {{ "type": "ImageWidget" }}, {{ "type": "Button" }} ] }} ] }} ] }},
  {{ "name": "Dialogs", "components": [ {{ "type": "Canvas", "sortOrder": 10 }},
      {{ "type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0 }} ],
    "children": [ {{ "name": "Dialog", "active": false, "components": [ {{ "type": "LayoutRect" }},
        {{ "type": "ImageWidget", "color": "#336699" }} ] }} ] }} ] }})",
                       levelShown ? "true" : "false", levelFill, levelMore);
}

bool NearRect(const Rect& a, const Rect& b)
{
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f && std::abs(a.width - b.width) < 0.01f &&
           std::abs(a.height - b.height) < 0.01f;
}

constexpr const char* kOpaque = R"("color": "#ffffff")";

class CoverTest : public Testing::UiTest {
protected:
    void LoadScene(const std::string& levelFill, const std::string& levelMore = "", bool levelShown = true)
    {
        root = Load(Scene(levelFill, levelMore, levelShown));
        menuDraws = Find("Root/Ui/Menu")->AddComponent<CountingGraphic>();
        dialogDraws = Find("Root/Dialogs/Dialog")->AddComponent<CountingGraphic>();
        Get<Button>("Root/Ui/Menu/Play")->onClick.AddListener([this] { ++plays; });
        Step(2);
    }
    // Draws of the menu in one more frame.
    int MenuDrawsInAFrame()
    {
        int before = menuDraws->draws;
        engine().RequestFrame();
        screen->Invalidate();
        Step();
        return menuDraws->draws - before;
    }
    // A press and release where the menu's button is (the middle of the screen).
    void PressTheMiddle()
    {
        screen->PointerDown(0, {540, 960});
        Step();
        screen->PointerUp(0, {540, 960});
        Step();
    }

    SceneObject* root = nullptr;
    CountingGraphic* menuDraws = nullptr;
    CountingGraphic* dialogDraws = nullptr;
    int plays = 0;
};

TEST_F(CoverTest, APanelUnderAnOpaqueFullScreenPanelIsNeitherDrawnNorTouchedNorPlaced)
{
    LoadScene(kOpaque);
    EXPECT_EQ(MenuDrawsInAFrame(), 0);
    EXPECT_FALSE(screen->WindowRectOf(*Find("Root/Ui/Menu/Play")));
    EXPECT_TRUE(driver->Tap("Root/Ui/Menu/Play"));  // "not on the screen"
    PressTheMiddle();
    EXPECT_EQ(plays, 0);
    // What is over the cover works as before.
    EXPECT_EQ(*screen->WindowRectOf(*Find("Root/Ui/Level/Back")), (Rect{0, 0, 200, 200}));
    EXPECT_EQ(screen->HitTest({540, 960}), Get<ImageWidget>("Root/Ui/Level"));

    // Turned sideways while covered: the menu keeps its old place until it shows.
    screen->SetSize(1920, 1080);
    Step();
    EXPECT_EQ(Get<LayoutRect>("Root/Ui/Menu/Play")->ScreenRect(), (Rect{340, 860, 400, 200}));
    EXPECT_EQ(MenuDrawsInAFrame(), 0);

    // The cover goes: on the very next frame the menu is placed for the new shape, drawn and tapped.
    Find("Root/Ui/Level")->SetActive(false);
    Step();
    const float scale = 1920.0f / 1080.0f;
    Rect play{960 - 200 * scale, 540 - 100 * scale, 400 * scale, 200 * scale};
    auto placed = screen->WindowRectOf(*Find("Root/Ui/Menu/Play"));
    ASSERT_TRUE(placed);
    EXPECT_TRUE(NearRect(*placed, play));
    EXPECT_EQ(MenuDrawsInAFrame(), 1);
    screen->PointerDown(0, {960, 540});
    Step();
    screen->PointerUp(0, {960, 540});
    Step();
    EXPECT_EQ(plays, 1);
}

TEST_F(CoverTest, OnlyAnHonestCoverHidesWhatIsBeneath)
{
    struct Case {
        const char* what;
        std::string fill;
        std::string more;
        std::function<void(SceneObject& level)> change;
        bool hides;
    } cases[] = {
        {"opaque fill over the whole screen", kOpaque, "", [](SceneObject&) {}, true},
        {"see-through colour", R"("color": "#ffffffee")", "", [](SceneObject&) {}, false},
        {"a picture", R"("picture": "Pictures/AppIcon")", "", [](SceneObject&) {}, false},
        {"rounded corners", R"("color": "#ffffff", "cornerRadius": 20)", "", [](SceneObject&) {}, false},
        {"fading in", kOpaque, R"(, { "type": "GroupOpacity", "alpha": 0.99 })", [](SceneObject&) {}, false},
        {"growing in (scaled down)", kOpaque, "", [](SceneObject& level) { level.SetLocalScale({0.9f, 0.9f, 1.0f}); }, false},
        {"one unit short of the edge", kOpaque, "",
         [](SceneObject& level) { level.GetComponent<LayoutRect>()->SetOffsetMin({1.0f, 0.0f}); }, false},
        {"its fill hidden", kOpaque, "", [](SceneObject& level) { level.GetComponent<ImageWidget>()->SetShown(false); }, false},
        {"an opaque group over a see-through fill", R"("color": "#ffffff80")", R"(, { "type": "GroupOpacity", "alpha": 1 })",
         [](SceneObject&) {}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        plays = 0;
        LoadScene(c.fill, c.more);
        c.change(*Find("Root/Ui/Level"));
        Step();
        EXPECT_EQ(MenuDrawsInAFrame(), c.hides ? 0 : 1);
        EXPECT_EQ(screen->WindowRectOf(*Find("Root/Ui/Menu/Play")).has_value(), !c.hides);
        // Nothing but the panel takes the touch either way: it is touchable and over the button.
        PressTheMiddle();
        EXPECT_EQ(plays, 0);
        engine().Destroy(root);
        Step();
    }
}

TEST_F(CoverTest, ACoverGoneAfterTheLayoutStepIsNotDrawnOverAStaleFrame)
{
    LoadScene(kOpaque);
    screen->SetSize(1920, 1080);
    Step();
    // Destruction comes after the frame's layout step, before its drawing.
    engine().Destroy(Find("Root/Ui/Level"));
    int before = menuDraws->draws;
    Step();
    EXPECT_EQ(menuDraws->draws - before, 1);
    const float scale = 1920.0f / 1080.0f;
    Rect play{960 - 200 * scale, 540 - 100 * scale, 400 * scale, 200 * scale};
    bool drawnThere = false;
    for (auto& command : screen->LastDrawList()) {
        drawnThere = drawnThere || NearRect(command.rect, play);
    }
    EXPECT_TRUE(drawnThere);
}

TEST_F(CoverTest, ACoverOnAHigherLayerHidesTheLowerLayersOnly)
{
    LoadScene(kOpaque, "", false);
    EXPECT_EQ(MenuDrawsInAFrame(), 1);
    Find("Root/Dialogs/Dialog")->SetActive(true);
    Step();
    EXPECT_EQ(MenuDrawsInAFrame(), 0);
    EXPECT_FALSE(screen->WindowRectOf(*Find("Root/Ui/Menu/Play")));
    // The level shown under the dialog stays hidden too; the dialog itself draws.
    Find("Root/Ui/Level")->SetActive(true);
    int dialog = dialogDraws->draws;
    EXPECT_EQ(MenuDrawsInAFrame(), 0);
    EXPECT_GT(dialogDraws->draws, dialog);
    EXPECT_FALSE(screen->WindowRectOf(*Find("Root/Ui/Level/Back")));
    Find("Root/Dialogs/Dialog")->SetActive(false);
    Step();
    EXPECT_EQ(*screen->WindowRectOf(*Find("Root/Ui/Level/Back")), (Rect{0, 0, 200, 200}));
    EXPECT_EQ(MenuDrawsInAFrame(), 0);
}

}  // namespace
