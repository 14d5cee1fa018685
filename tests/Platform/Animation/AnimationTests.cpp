// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Animation/AnimationController.h"
#include "Platform/Core/NameId.h"
#include "Platform/Core/TypeRegistry.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A stand-in for a panel: its closing clip calls Disable(), which hides it.
class FakePanel : public Behaviour {
public:
    int disabledCalls = 0;
    float glow = 0.0f;
    // The closing clip's event calls this by its registered name. It counts before hiding the
    // owner, so a test can tell an event that fired once from one that fired again.
    void Disable()
    {
        ++disabledCalls;
        Owner().SetActive(false);
    }
    float Glow() const { return glow; }
    // Like a setter that redraws on every write, changed or not.
    void SetGlow(float value)
    {
        // The frame is requested even when the value is the same, so a clip that kept writing
        // after its last key would keep the engine asking for frames. The stillness check in the
        // first test depends on this.
        glow = value;
        GetEngine().RequestFrame();
    }
    static void Describe(FieldList<FakePanel>& fields)
    {
        fields.Operation("Disable", &FakePanel::Disable).Property("glow", &FakePanel::Glow, &FakePanel::SetGlow);
    }
};

// The transitions name no state to come from, so Enable can be taken again while Open is already
// showing. The glow track reaches its component through the registered type name and the property
// from Describe, so the three spellings must agree.
constexpr const char* kPanel = R"({ "name": "Panel", "active": false, "components": [
  { "type": "TestFakePanel" },
  { "type": "AnimationController",
    "states": [
      { "name": "Idle" },
      { "name": "Open", "clip": { "length": 0.3, "tracks": [
          { "property": "scale", "keys": [[0, 0], [0.3, 1]] },
          { "property": "TestFakePanel.glow", "keys": [[0, 0], [0.3, 3]] },
          { "target": "Title", "property": "positionY", "keys": [[0, -100], [0.3, 0]] } ] } },
      { "name": "Close", "clip": { "length": 0.2, "tracks": [ { "property": "scale", "keys": [[0, 1], [0.2, 0]] } ],
          "events": [ { "time": 0.2, "operation": "Disable" } ] } } ],
    "transitions": [ { "trigger": "Enable", "to": "Open" }, { "trigger": "Disable", "to": "Close" } ] } ],
  "children": [ { "name": "Title" } ] })";

class AnimationTest : public Testing::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        panel = Load(kPanel);
        controller = panel->GetComponent<AnimationController>();
        fake = panel->GetComponent<FakePanel>();
    }
    float Scale() const { return panel->Local().scale.x; }

    SceneObject* panel = nullptr;
    AnimationController* controller = nullptr;
    FakePanel* fake = nullptr;
};

}  // namespace

STORY_COMPONENT(FakePanel, "TestFakePanel")

TEST_F(AnimationTest, EnableOpensAndDisableClosesThenCallsDisableAtTheEnd)
{
    panel->SetActive(true);
    controller->SetTrigger(NameId("Enable"));
    Step(1, 0.05);
    EXPECT_EQ(controller->CurrentState(), "Open");
    // The step that takes the transition shows the clip at time 0; its own 0.05 s is not counted.
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    Step(1, 0.15);
    // Now 0.15 s into a clip of 0.3 s, every track is halfway: scale 0.5, glow 1.5 of 3, and the
    // title at -50 on its way from -100 to 0.
    EXPECT_NEAR(Scale(), 0.5f, 1e-5);
    EXPECT_NEAR(fake->glow, 1.5f, 1e-5);
    EXPECT_NEAR(panel->Find("Title")->Local().position.y, -50.0f, 1e-3);
    Step(1, 0.2);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(controller->IsPlaying());
    Step(1);  // the frame the last keys asked for
    EXPECT_FALSE(engine().NeedsFrame());  // then still: a clip at its end writes nothing again

    controller->ResetTrigger("Enable");
    controller->SetTrigger("Disable");
    Step(1, 0.05);
    EXPECT_EQ(controller->CurrentState(), "Close");
    Step(1, 0.1);
    EXPECT_EQ(fake->disabledCalls, 0);
    EXPECT_TRUE(panel->ActiveSelf());
    // The clip goes from 0.1 s to 0.25 s, past the event at 0.2 s. An event must fire when a step
    // jumps over its time, not only when it lands on it.
    Step(1, 0.15);
    EXPECT_EQ(fake->disabledCalls, 1);
    EXPECT_FALSE(panel->ActiveSelf());
    Step(3);
    EXPECT_EQ(fake->disabledCalls, 1);
}

TEST_F(AnimationTest, EnableWhileOpenReplaysTheOpening)
{
    panel->SetActive(true);
    controller->SetTrigger("Enable");
    Step(1, 0.05);
    Step(1, 0.3);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    controller->SetTrigger("Enable");
    Step(1, 0.05);
    EXPECT_EQ(controller->CurrentState(), "Open");
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_TRUE(controller->IsPlaying());
}

TEST_F(AnimationTest, ShowingAgainStartsFromTheFirstStateWithNoTriggerLeft)
{
    panel->SetActive(true);
    // No step runs before the panel is hidden, so the trigger is still pending then. If it
    // survived, the step below would go to Close instead of staying in Idle.
    controller->SetTrigger("Disable");
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_FALSE(controller->IsTriggerSet(NameId("Disable")));
    Step();
    EXPECT_EQ(controller->CurrentState(), "Idle");
}

TEST(AnimationTrackTest, KeysInterpolateWithTheirEasingAndHoldAtTheEnds)
{
    AnimationTrack track;
    track.keys = {{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 0.0f}};
    EXPECT_FLOAT_EQ(track.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(track.Evaluate(0.5f), 5.0f);
    EXPECT_FLOAT_EQ(track.Evaluate(1.5f), 5.0f);
    EXPECT_FLOAT_EQ(track.Evaluate(3.0f), 0.0f);
    track.easing = Easing::EaseIn;
    // Halfway in time gives a quarter of the way in value: 10 * 0.5 * 0.5 = 2.5. Without easing
    // the same moment gave 5.
    EXPECT_FLOAT_EQ(track.Evaluate(0.5f), 2.5f);
}
