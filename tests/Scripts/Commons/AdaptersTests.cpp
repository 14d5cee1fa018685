// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Application.h"
#include "Platform/Ui/CanvasScaler.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/PointerEvent.h"
#include "Scripts/Commons/AspectRatio.h"
#include "Scripts/Commons/CanvasScaleController.h"
#include "Scripts/Commons/InertialScrollView.h"
#include "Scripts/Commons/ShapeLayout.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

using Platform::Application;
using Platform::SceneObject;

namespace {

// Exercises the components that adapt the interface to the screen's shape, the ratio arithmetic
// beneath them, and the scroll view that keeps its own velocity. The shape tests set a screen size
// through the static Application, call Evaluate by hand and read the result from the sibling
// component, with no frame in between. The scroll test does need frames, since velocity comes from
// how far the content moved during a step of known length. The fixture ends each test with one
// fixed screen size, because that size is shared by the whole process.
class AdaptersTest : public Testing::HeadlessEngineTest {
protected:
    void TearDown() override
    {
        Application::SetScreenSize(1280, 800);
        HeadlessEngineTest::TearDown();
    }
};

}  // namespace

TEST(AspectRatioTest, RoundsToTwoDecimalsHalvesAwayFromZero)
{
    // 1080 / 2340 is 0.4615, which gives 0.46.
    EXPECT_DOUBLE_EQ(AspectRatio::Rounded(1080, 2340), 0.46);
    EXPECT_DOUBLE_EQ(AspectRatio::Rounded(1536, 2048), 0.75);
    EXPECT_DOUBLE_EQ(AspectRatio::Rounded(2048, 1536), 1.33);
    EXPECT_DOUBLE_EQ(AspectRatio::Rounded(1920, 1080), 1.78);
    EXPECT_DOUBLE_EQ(AspectRatio::Rounded(2340, 1080), 2.17);
    // 1.125 is exact in binary, so this is a true half: it goes up to 1.13, where rounding halves
    // to even would give 1.12.
    EXPECT_DOUBLE_EQ(AspectRatio::Rounded(1125, 1000), 1.13);
    EXPECT_FALSE(AspectRatio::Changed(1.0, 1.001));
    EXPECT_TRUE(AspectRatio::Changed(1.0, 1.01));
}

TEST_F(AdaptersTest, TheCanvasMatchFollowsTheBandOfTheScreenShape)
{
    // The four factors differ, so the value read back tells which band was chosen.
    SceneObject* canvas = Load(R"({ "name": "Canvas", "components": [ { "type": "CanvasScaler" },
      { "type": "CanvasScaleController", "aspectRatioPortrait": 0.1, "aspectRatioLandscapeTablet": 0.3,
        "aspectRationLandscapeMobile": 0.7, "aspectRationLandscapeMobileUltraWide": 0.9 } ] })");
    auto* controller = canvas->GetComponent<CanvasScaleController>();
    auto* scaler = canvas->GetComponent<Platform::CanvasScaler>();
    struct Case {
        int width;
        int height;
        float match;
    };
    // The portrait ultra-wide field was left at 0: it stands for the portrait one.
    const Case cases[] = {{1080, 2340, 0.1f}, {1536, 2048, 0.1f}, {1000, 2000, 0.1f}, {1000, 1000, 0.3f}, {2048, 1536, 0.3f},
                          {1400, 1000, 0.7f}, {1920, 1080, 0.7f}, {2000, 1000, 0.9f}, {2340, 1080, 0.9f}};
    // The sizes sit near the band edges: 1.0 already counts as landscape tablet and 1.33 still
    // does, 1.4 and 1.78 are landscape mobile, and 2.0 is ultra-wide.
    for (const Case& item : cases) {
        Application::SetScreenSize(item.width, item.height);
        controller->Evaluate();
        EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), item.match) << item.width << "x" << item.height;
    }
    // A change of 0.001 or less leaves the factor alone.
    scaler->SetMatchWidthOrHeight(0.55f);
    // 2341 / 1080 is 2.1676 against 2.1667 before, a difference of about 0.0009, and both round to
    // 2.17. The factor 0.55 belongs to no band, so any rewrite by Evaluate would show.
    Application::SetScreenSize(2341, 1080);
    controller->Evaluate();
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), 0.55f);
}

TEST_F(AdaptersTest, ShapeLayoutPlacesItsRectangleForAnUprightPhoneAnUprightTabletAndASidewaysScreen)
{
    SceneObject* bar = Load(R"({ "name": "Bar", "components": [ { "type": "LayoutRect" }, { "type": "ShapeLayout",
        "wideFrom": 0.6, "landscapeFrom": 1.0,
        "portraitAnchorMin": [0, 0], "portraitAnchorMax": [1, 0], "portraitOffsetMin": [0, 490], "portraitOffsetMax": [0, 650],
        "wideAnchorMin": [0.5, 0], "wideAnchorMax": [1, 0], "wideOffsetMin": [0, 325], "wideOffsetMax": [0, 485],
        "landscapeAnchorMin": [0.5, 0], "landscapeAnchorMax": [1, 0], "landscapeOffsetMin": [0, 170], "landscapeOffsetMax": [0, 330] } ] })");
    auto* shape = bar->GetComponent<ShapeLayout>();
    auto* rect = bar->GetComponent<Platform::LayoutRect>();
    struct Case {
        int width, height;
        // The upper anchor is left out because it is (1, 0) in all three layouts and could not
        // tell them apart.
        Platform::Vec2 anchorMin, offsetMin, offsetMax;
    };
    // Width over height picks the layout: 0.46 lies below wideFrom, 0.75 and 0.99 lie between the
    // two limits, and 1.0 reaches landscapeFrom, which is inclusive. The last row repeats the
    // first to show that a layout is fully replaced on the way back.
    const Case cases[] = {
        {1080, 2340, {0, 0}, {0, 490}, {0, 650}},    // phone, upright
        {768, 1024, {0.5f, 0}, {0, 325}, {0, 485}},  // tablet, upright
        {990, 1000, {0.5f, 0}, {0, 325}, {0, 485}},  // nearly square, still upright
        {1000, 1000, {0.5f, 0}, {0, 170}, {0, 330}}, // square counts as sideways
        {2340, 1080, {0.5f, 0}, {0, 170}, {0, 330}}, // phone, sideways
        {1080, 2340, {0, 0}, {0, 490}, {0, 650}},    // and back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Application::SetScreenSize(c.width, c.height);
        shape->Evaluate();
        EXPECT_EQ(rect->AnchorMin(), c.anchorMin);
        EXPECT_EQ(rect->OffsetMin(), c.offsetMin);
        EXPECT_EQ(rect->OffsetMax(), c.offsetMax);
    }
}

TEST_F(AdaptersTest, InertialScrollViewTakesTheFingersLastSpeedAndSmoothsTheMouse)
{
    SceneObject* scroll = Load(R"({ "name": "Scroll", "components": [ { "type": "LayoutRect" },
      { "type": "InertialScrollView", "content": "Content" } ],
      "children": [ { "name": "Content", "components": [ { "type": "LayoutRect" } ] } ] })");
    auto* view = scroll->GetComponent<InertialScrollView>();
    auto* content = scroll->Find("Content")->GetComponent<Platform::LayoutRect>();
    Step();

    Platform::PointerEvent touch;
    touch.pointerId = 0;
    view->OnBeginDrag(touch);
    EXPECT_TRUE(view->DraggingByTouch());
    // The content is moved directly and no drag event is sent, so the speed can only come from its
    // displacement: 30 units in 0.1 s is 300 units a second.
    content->SetAnchoredPosition({0, 30});
    Step(1, 0.1);
    EXPECT_NEAR(view->Velocity().y, 300.0f, 1e-3);
    // Another 10 units in 0.1 s gives 100.
    content->SetAnchoredPosition({0, 40});
    Step(1, 0.1);
    EXPECT_NEAR(view->Velocity().y, 100.0f, 1e-3);  // the last frame's speed, not an average
    view->OnEndDrag(touch);

    Platform::PointerEvent mouse;
    // A negative pointer id stands for the mouse, while the finger above had id 0.
    mouse.pointerId = -1;
    // Smoothing blends with the previous velocity, so it must start from a known value. Starting
    // from the finger's 100, the result would be 100 + (800 - 100) * 0.5 = 450 instead of 400.
    view->SetVelocity({0, 0});
    view->OnBeginDrag(mouse);
    EXPECT_FALSE(view->DraggingByTouch());
    content->SetAnchoredPosition({0, 80});
    Step(1, 0.05);
    EXPECT_NEAR(view->Velocity().y, 400.0f, 1e-2);  // 0 + (800 - 0) * 0.5
}
