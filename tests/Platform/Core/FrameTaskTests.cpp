// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Engine.h"
#include "Platform/Core/Random.h"
#include "tests/Support/TestSupport.h"

#include <gmock/gmock.h>

using namespace Platform;

namespace {

// Runs frame tasks on a headless engine and counts their advances to pin when each kind of wait
// ends. A Host component starts a Scripted task, the test steps frames of chosen lengths, and the
// counter shows how far the list has got. Further tests cover tasks whose object goes away, the
// wake-up time of an idle scene, and the range and observer of Random.
class Host : public Behaviour {};

// Waits on each instruction of its list in turn and counts its advances.
class Scripted : public FrameTask {
public:
    // The counter is held by reference because StartTask takes over the task; it must outlive the
    // task and can still be read once the task is gone.
    Scripted(std::vector<WaitInstruction> waits, int& advances) : waits(std::move(waits)), advances(advances) {}
    bool MoveNext() override
    {
        // Counted before the end is tested, so a list of n waits gives n + 1 advances: a single
        // wait ends with a count of 2.
        ++advances;
        if (next == waits.size()) {
            return false;
        }
        current = waits[next++];
        return true;
    }
    // Points at the task's own copy, which the next MoveNext overwrites.
    const WaitInstruction* Current() const override { return &current; }

private:
    std::vector<WaitInstruction> waits;
    std::size_t next = 0;
    WaitInstruction current;
    int& advances;
};

class FrameTaskTest : public Testing::HeadlessEngineTest {
protected:
    // Also keeps the object in the fixture, so a test can deactivate or destroy what its task runs
    // on.
    Host* MakeHost()
    {
        object = engine().CreateObject("Host");
        return object->AddComponent<Host>();
    }
    SceneObject* object = nullptr;
    int advances = 0;
};

}  // namespace

TEST_F(FrameTaskTest, SecondsFollowScaledTimeAndRealSecondsFollowTheClock)
{
    Host* host = MakeHost();
    engine().SetTimeScale(0.5);
    host->StartTask(std::make_unique<Scripted>(std::vector{WaitInstruction::ForSeconds(1.0)}, advances));
    EXPECT_EQ(advances, 1);  // advanced at once when started
    Step(1, 1.0);
    Step(1, 0.9);
    EXPECT_EQ(advances, 1);  // 0.95 game seconds so far
    // 0.95 + 0.2 * 0.5 = 1.05 game seconds, past the 1.0 asked for. This advance finds the list
    // empty and ends the task.
    Step(1, 0.2);
    EXPECT_EQ(advances, 2);
    EXPECT_EQ(engine().RunningTaskCount(), 0u);

    advances = 0;
    // The time scale is still 0.5: two steps of 0.6 make 1.2 real seconds but only 0.6 game
    // seconds, so the second advance shows that the scale is left out.
    host->StartTask(std::make_unique<Scripted>(std::vector{WaitInstruction::ForRealSeconds(1.0)}, advances));
    Step(1, 0.6);
    EXPECT_EQ(advances, 1);
    Step(1, 0.6);
    EXPECT_EQ(advances, 2);
}

TEST_F(FrameTaskTest, NextFrameEndOfFrameAndUntil)
{
    Host* host = MakeHost();
    bool ready = false;
    host->StartTask(std::make_unique<Scripted>(
        std::vector{WaitInstruction::NextFrame(), WaitInstruction::ForEndOfFrame(), WaitInstruction::Until([&] { return ready; })},
        advances));
    Step();
    EXPECT_EQ(advances, 3);  // next frame's task phase, then that frame's end
    Step(3);
    EXPECT_EQ(advances, 3);
    // The end of an Until wait cannot be foreseen, so frames must keep coming for its condition to
    // be tested.
    EXPECT_TRUE(engine().NeedsFrame());
    ready = true;
    Step();
    EXPECT_EQ(advances, 4);
    EXPECT_EQ(engine().RunningTaskCount(), 0u);
}

TEST_F(FrameTaskTest, TasksStopWhenTheirObjectIsDeactivatedOrDestroyed)
{
    Host* host = MakeHost();
    host->StartTask(std::make_unique<Scripted>(std::vector{WaitInstruction::ForSeconds(1.0)}, advances));
    // Switched off and on again before any frame: the task must be dropped for good, not paused
    // and resumed.
    object->SetActive(false);
    object->SetActive(true);
    Step(1, 2.0);
    EXPECT_EQ(advances, 1);
    EXPECT_EQ(engine().RunningTaskCount(), 0u);

    // Destruction waits for the end of the frame, after the task phase.
    host->StartTask(std::make_unique<Scripted>(std::vector{WaitInstruction::ForSeconds(1.5)}, advances));
    engine().Destroy(object);
    Step(1, 1.0);
    // The first step brought the wait to 1.0 of its 1.5 seconds and then removed the object. This
    // one would have ended the wait, so a count of 2 means one start for each task and nothing
    // more.
    Step(1, 1.0);
    EXPECT_EQ(advances, 2);
    EXPECT_EQ(engine().RunningTaskCount(), 0u);
}

TEST_F(FrameTaskTest, AnIdleSceneWaitsForTheNextTimedTask)
{
    Host* host = MakeHost();
    Step();
    EXPECT_FALSE(engine().NeedsFrame());
    host->StartTask(std::make_unique<Scripted>(std::vector{WaitInstruction::ForSeconds(2.0)}, advances));
    Step();
    EXPECT_FALSE(engine().NeedsFrame());
    EXPECT_NEAR(engine().SecondsUntilNextTimedTask(), 2.0 - 1.0 / 60.0, 1e-9);
    // Moves the clock without running a frame; the time left must shrink all the same.
    clock.Advance(1.0);
    EXPECT_NEAR(engine().SecondsUntilNextTimedTask(), 1.0 - 1.0 / 60.0, 1e-9);
    EXPECT_FALSE(engine().NeedsFrame());
    clock.Advance(1.0);
    EXPECT_TRUE(engine().NeedsFrame());
}

TEST_F(FrameTaskTest, ATaskStartedOnAnInactiveComponentIsRefusedAndLogged)
{
    Host* host = MakeHost();
    object->SetActive(false);
    FrameTaskId id = host->StartTask(std::make_unique<Scripted>(std::vector{WaitInstruction::NextFrame()}, advances));
    // An id of 0 marks the refusal, and the task does not get even its first advance.
    EXPECT_EQ(id.value, 0u);
    EXPECT_EQ(advances, 0);
    EXPECT_TRUE(log.HasError("cannot start on an inactive component"));
}

TEST(RandomTest, RangeIsMinInclusiveMaxExclusiveAndObservable)
{
    std::vector<std::pair<int, int>> bounds;
    auto previous = Random::SetObserver([&](int min, int max, int) { bounds.emplace_back(min, max); });
    // A fixed seed repeats the same draws on each run, so the check that both ends turn up does
    // not depend on luck.
    Random::Seed(7);
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 500; ++i) {
        int value = Random::Range(2, 5);
        ASSERT_GE(value, 2);
        ASSERT_LT(value, 5);
        sawLow = sawLow || value == 2;
        sawHigh = sawHigh || value == 4;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives its lower bound. The observer is told of this call too, which makes 500
    // + 1 = 501 entries.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(bounds.size(), 501u);
    EXPECT_EQ(bounds.front(), (std::pair{2, 5}));
    // The observer refers to the local bounds list and must not outlive it.
    Random::SetObserver(std::move(previous));
}
