// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Engine.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/TypeRegistry.h"
#include "tests/Support/TestSupport.h"

#include <gmock/gmock.h>

#include <stdexcept>

using namespace Platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Pins the order in which the engine sends life-cycle moments to components. Recorder components
// add a line to this shared list for each moment they get, and the tests compare the list with an
// expected sequence after loading, stepping, switching or destroying objects. Many trees are built
// from JSON, where the type name registered for Recorder creates the components and its described
// fields fill in their labels.
std::vector<std::string> trace;

// Writes every moment it receives into `trace` as "<moment> <label>".
class Recorder : public Behaviour {
public:
    std::string label;
    std::string failIn;  // a moment that throws
    // Makes both members settable from JSON under these names; a tree gives a recorder its label
    // and its failing moment this way.
    static void Describe(FieldList<Recorder>& fields)
    {
        fields.Field("label", &Recorder::label).Field("failIn", &Recorder::failIn);
    }

protected:
    // The line is written before the throw, so a moment that fails still shows in the trace.
    // failIn is compared with the moment alone: "frame" matches, "frame B" does not.
    void Note(const std::string& moment)
    {
        trace.push_back(moment + " " + label);
        if (moment == failIn) {
            throw std::runtime_error("failed in " + moment);
        }
    }
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnAfterFrame() override { Note("after"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
    void OnAppPaused(bool paused) override { Note(paused ? "paused" : "resumed"); }
    void OnAppQuit() override { Note("quit"); }
};

// No per-frame work at all, and per-frame work in one of the two moments only.
class Marker : public Behaviour {};
class FrameOnly : public Behaviour {
protected:
    void OnFrame() override { trace.push_back("frame only"); }
};
class AfterFrameOnly : public Behaviour {
protected:
    void OnAfterFrame() override { trace.push_back("after only"); }
};

// The labels equal the object names, so a line such as "frame C" tells which object got the
// moment.
const char* kTree = R"({ "name": "P", "components": [ { "type": "TestRecorder", "label": "P" } ],
  "children": [ { "name": "C", "components": [ { "type": "TestRecorder", "label": "C" } ] } ] })";

class LifeCycleTest : public Testing::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        // The list is global, and tearing down an engine writes to it as well, so lines from an
        // earlier test could otherwise show up here.
        trace.clear();
    }
    // Empties the list as it hands it over, so an expectation covers only what happened since the
    // last call. A call whose result is ignored discards the set-up moments.
    std::vector<std::string> Take()
    {
        auto taken = trace;
        trace.clear();
        return taken;
    }
};

}  // namespace

// Without this registration the type name in the JSON trees would not lead to Recorder.
STORY_COMPONENT(Recorder, "TestRecorder")

TEST_F(LifeCycleTest, ActiveTreeIsCreatedThenEnabledThenRunsFramesParentsFirst)
{
    Load(kTree);
    // The whole tree is created before anything in it is enabled, so C already exists when P gets
    // its enabled moment.
    EXPECT_THAT(Take(), ElementsAre("created P", "created C", "enabled P", "enabled C"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("first P", "first C", "frame P", "frame C", "after P", "after C"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("frame P", "frame C", "after P", "after C"));
}

TEST_F(LifeCycleTest, InactiveObjectsAreCreatedButEnabledOnlyWhenActiveInHierarchy)
{
    // Only P is marked inactive; C is active itself but held back by its parent.
    SceneObject* p = Load(R"({ "name": "P", "active": false, "components": [ { "type": "TestRecorder", "label": "P" } ],
      "children": [ { "name": "C", "components": [ { "type": "TestRecorder", "label": "C" } ] } ] })");
    EXPECT_THAT(Take(), ElementsAre("created P", "created C"));
    Step();
    EXPECT_THAT(Take(), IsEmpty());

    // Switched off while P is still inactive, which sends nothing but keeps C out when P comes on
    // in the next line.
    p->Find("C")->SetActive(false);
    p->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("enabled P"));
    p->Find("C")->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("enabled C"));
    // P and C were enabled at different times, yet they share their first frame, parent first.
    Step();
    EXPECT_THAT(Take(), ElementsAre("first P", "first C", "frame P", "frame C", "after P", "after C"));

    // Deactivating an ancestor disables the active subtree; reactivating
    // enables it again without a second first frame.
    p->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("disabled P", "disabled C"));
    EXPECT_FALSE(p->Find("C")->ActiveInHierarchy());
    // C keeps its own active flag while its parent is off, and that is why it comes back with P
    // without being switched on itself.
    EXPECT_TRUE(p->Find("C")->ActiveSelf());
    p->SetActive(true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("enabled P", "enabled C", "frame P", "frame C", "after P", "after C"));
}

TEST_F(LifeCycleTest, DestructionWaitsForTheEndOfTheFrameThenDisablesAndDestroysParentsFirst)
{
    SceneObject* p = Load(kTree);
    Step();
    Take();
    // These handles do not keep their targets alive: they test true until the destruction is
    // carried out and false from then on.
    Ref<SceneObject> parent(p);
    Ref<SceneObject> child(p->Find("C"));
    Ref<Recorder> component(child->GetComponent<Recorder>());

    // This only files the request, which marks the child as well. Both objects still get their
    // moments in the frame that follows.
    engine().Destroy(p);
    EXPECT_TRUE(parent);
    EXPECT_TRUE(child->IsDestroyRequested());
    EXPECT_THAT(Take(), IsEmpty());
    Step();
    EXPECT_THAT(Take(), ElementsAre("frame P", "frame C", "after P", "after C", "disabled P", "disabled C", "destroyed P",
                                    "destroyed C"));
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_FALSE(component);
    EXPECT_EQ(engine().Find("P"), nullptr);

    // A slot reused by a new object does not revive old handles.
    Load(kTree);
    // Loading the same tree again gives objects with the same names, but the old handles must stay
    // empty.
    EXPECT_FALSE(parent);
    EXPECT_FALSE(component);
}

TEST_F(LifeCycleTest, DestroyingAnInactiveObjectOnlyDestroys)
{
    SceneObject* p = Load(kTree);
    p->SetActive(false);
    // Discards the disabled moments that the deactivation has just sent; destruction must not send
    // them a second time.
    Take();
    engine().Destroy(p);
    Step();
    EXPECT_THAT(Take(), ElementsAre("destroyed P", "destroyed C"));
}

TEST_F(LifeCycleTest, AnErrorEndsThatMomentForThatComponentOnly)
{
    Load(R"({ "name": "A", "components": [ { "type": "TestRecorder", "label": "A", "failIn": "created" },
      { "type": "TestRecorder", "label": "B", "failIn": "frame" } ],
      "children": [ { "name": "C", "components": [ { "type": "TestRecorder", "label": "C" } ] } ] })");
    // A threw while being created and is enabled all the same; B on the same object and C below it
    // are not affected.
    EXPECT_THAT(Take(), ElementsAre("created A", "created B", "created C", "enabled A", "enabled B", "enabled C"));
    EXPECT_TRUE(log.HasError("failed in created (TestRecorder on A, OnCreated)"));
    Step();
    // B throws in its frame moment, yet C still gets its own and B goes on to the after moment.
    EXPECT_THAT(Take(), ElementsAre("first A", "first B", "first C", "frame A", "frame B", "frame C", "after A", "after B",
                                    "after C"));
    EXPECT_TRUE(log.HasError("failed in frame (TestRecorder on A, OnFrame)"));
}

TEST_F(LifeCycleTest, ADisabledComponentSkipsFramesAndALateOneStartsAtTheNextFrame)
{
    SceneObject* p = Load(kTree);
    auto* recorder = p->GetComponent<Recorder>();
    // Switches off the component and not its object, so the child C keeps running. P has not had a
    // first frame yet and must not get one while disabled.
    recorder->SetEnabled(false);
    Take();
    EXPECT_FALSE(recorder->IsActiveAndEnabled());
    Step();
    EXPECT_THAT(Take(), ElementsAre("first C", "frame C", "after C"));

    SceneObject* later = engine().CreateObject("L");
    auto* added = later->AddComponent<Recorder>();
    added->label = "L";
    // AddComponent sends both moments before it returns, when the label is still empty; hence the
    // lines end in a blank.
    EXPECT_THAT(Take(), ElementsAre("created ", "enabled "));
    Step();
    // The late component gets its first moment before any frame moment of that step, while C,
    // which had its own earlier, gets no second one.
    EXPECT_THAT(Take(), ElementsAre("first L", "frame C", "frame L", "after C", "after L"));
}

TEST_F(LifeCycleTest, FrameMomentsKeepComingToComponentsThatHaveThemAmongOnesThatDoNot)
{
    SceneObject* object = engine().CreateObject("O");
    // Marker has neither of the two frame moments and the next two have one each. Passing over a
    // component that lacks a moment must not cost its neighbours theirs.
    object->AddComponent<Marker>();
    object->AddComponent<FrameOnly>();
    object->AddComponent<AfterFrameOnly>();
    Step();
    Take();
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        EXPECT_THAT(Take(), ElementsAre("frame only", "after only"));
    }
    // Moved and re-enabled, they still get their moments.
    object->SetActive(false);
    object->SetActive(true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("frame only", "after only"));
}

TEST_F(LifeCycleTest, AppMomentsReachLiveComponentsOnly)
{
    SceneObject* p = Load(kTree);
    p->Find("C")->SetActive(false);
    // Drops the disabled moment of C, so that only the application moments are compared.
    Take();
    engine().SendAppPaused(true);
    engine().SendAppPaused(false);
    engine().SendAppQuit();
    EXPECT_THAT(Take(), ElementsAre("paused P", "resumed P", "quit P"));
}

TEST_F(LifeCycleTest, EngineTeardownDestroysEverything)
{
    Load(kTree);
    Take();
    // Ends the engine inside the test, while the trace can still be checked. No frame has run, and
    // even so the components are disabled before they are destroyed.
    running.reset();
    EXPECT_THAT(Take(), ElementsAre("disabled P", "disabled C", "destroyed P", "destroyed C"));
}
