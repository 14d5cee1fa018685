// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Events/OnLevelPassedDispatcheable.h"
#include "Scripts/Shared/Events/BoolEventDispatcheable.h"
#include "Scripts/Shared/Events/EventDispatcher.h"
#include "Scripts/Shared/Persistence/OnDatabaseLoadedEvent.h"

#include <gmock/gmock.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace Shared::Events;
using Shared::Persistence::OnDatabaseLoadedEvent;
using ::testing::ElementsAre;

namespace {

// Exercises the static per-event-type dispatcher through small receivers that append a line to a
// shared log, so one comparison shows both who was called and in what order. Subscriptions live in
// the dispatcher, outside the fixture, which is why the log is cleared before each test and the
// listeners are removed after it. A test subscribes, dispatches, compares the log and clears it
// before the next dispatch. The last tests use receivers derived from Platform::Handled, which may
// be destroyed while still subscribed.
struct Probe;
std::vector<std::string> calls;

struct Probe {
    std::string name;
    // Not owned. AddsOther and RemovesOther pass it on as the receiver, so a test sets it before
    // the dispatch that runs them.
    Probe* other = nullptr;
    void OnLevel(const OnLevelPassedDispatcheable& event) { calls.push_back(name + " " + std::to_string(event.Value)); }
    void OnPlain() { calls.push_back(name + " plain"); }
    void OnceOnly(const OnLevelPassedDispatcheable& event)
    {
        calls.push_back(name + " once " + std::to_string(event.Value));
        // Removes the very listener that is running, so the dispatcher has to cope with its list
        // changing in the middle of a dispatch.
        EventDispatcher<OnLevelPassedDispatcheable>::Unsubscribe(this, &Probe::OnceOnly);
    }
    void AddsOther(const OnLevelPassedDispatcheable&)
    {
        calls.push_back(name + " adds");
        // Subscribes while a dispatch is under way; the new listener has to wait for the next one.
        EventDispatcher<OnLevelPassedDispatcheable>::Subscribe(other, &Probe::OnLevel);
    }
    void RemovesOther(const OnLevelPassedDispatcheable&)
    {
        calls.push_back(name + " removes");
        EventDispatcher<OnLevelPassedDispatcheable>::Unsubscribe(other, &Probe::OnLevel);
    }
    void OnLoaded(const OnDatabaseLoadedEvent& event) { calls.push_back(name + " loaded " + (event.Value ? "true" : "false")); }
    void OnBool(const BoolEventDispatcheable&) { calls.push_back(name + " bool"); }
    // Throws before logging anything, so a failed dispatch leaves the log empty unless another
    // listener ran.
    void Fails(const OnLevelPassedDispatcheable&) { throw std::runtime_error("listener failed"); }
};

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    // The probes die with the fixture while the dispatcher lives on, so a listener left behind
    // would point at a destroyed probe in a later test. Every pairing is removed whether or not
    // the test used it, because unsubscribing an unknown pair does nothing. A new listener method
    // on Probe needs its own line here.
    void TearDown() override
    {
        for (Probe* probe : {&a, &b, &c}) {
            EventDispatcher<OnLevelPassedDispatcheable>::Unsubscribe(probe, &Probe::OnLevel);
            EventDispatcher<OnLevelPassedDispatcheable>::Unsubscribe(probe, &Probe::OnPlain);
            EventDispatcher<OnLevelPassedDispatcheable>::Unsubscribe(probe, &Probe::OnceOnly);
            EventDispatcher<OnLevelPassedDispatcheable>::Unsubscribe(probe, &Probe::AddsOther);
            EventDispatcher<OnLevelPassedDispatcheable>::Unsubscribe(probe, &Probe::RemovesOther);
            EventDispatcher<OnLevelPassedDispatcheable>::Unsubscribe(probe, &Probe::Fails);
            EventDispatcher<OnDatabaseLoadedEvent>::Unsubscribe(probe, &Probe::OnLoaded);
            EventDispatcher<BoolEventDispatcheable>::Unsubscribe(probe, &Probe::OnBool);
        }
    }
    Probe a{"a"}, b{"b"}, c{"c"};
};

using Levels = EventDispatcher<OnLevelPassedDispatcheable>;

}  // namespace

TEST_F(EventDispatcherTest, TheSameReceiverAndOperationIsOneListener)
{
    Levels::Subscribe(&a, &Probe::OnLevel);
    // The same pair, wrapped by hand. It must compare equal to the first subscription, so a logs
    // "a 4" once and not twice.
    Levels::Subscribe(Levels::PayloadAction(&a, &Probe::OnLevel));
    Levels::Subscribe(&b, &Probe::OnLevel);
    Levels::Dispatch(OnLevelPassedDispatcheable(4));
    EXPECT_THAT(calls, ElementsAre("a 4", "b 4"));

    // A listener made anew from the same pair unsubscribes the first.
    Levels::Unsubscribe(Levels::PayloadAction(&a, &Probe::OnLevel));
    calls.clear();
    Levels::Dispatch(OnLevelPassedDispatcheable(5));
    EXPECT_THAT(calls, ElementsAre("b 5"));
}

TEST_F(EventDispatcherTest, ParameterlessListenersRunFirst)
{
    Levels::Subscribe(&a, &Probe::OnLevel);
    // Subscribed after a, yet logged before it: parameterless listeners go ahead of those with a
    // payload, whatever the order of subscription.
    Levels::Subscribe(&b, &Probe::OnPlain);
    Levels::Dispatch(OnLevelPassedDispatcheable(1));
    // Without an event there is nothing to pass to a, so only b runs; that is the last "b plain"
    // in the log.
    Levels::Dispatch();
    EXPECT_THAT(calls, ElementsAre("b plain", "a 1", "b plain"));
}

TEST_F(EventDispatcherTest, ChangesDuringADispatchTakeEffectAtTheNext)
{
    a.other = &c;
    b.other = &c;
    Levels::Subscribe(&a, &Probe::OnceOnly);
    Levels::Subscribe(&b, &Probe::AddsOther);
    Levels::Dispatch(OnLevelPassedDispatcheable(1));
    // c joined during this dispatch, so there is no "c 1", although its listener was added before
    // the dispatch ended.
    EXPECT_THAT(calls, ElementsAre("a once 1", "b adds"));

    calls.clear();
    Levels::Unsubscribe(&b, &Probe::AddsOther);
    // b subscribes anew behind c, which joined during the first dispatch. That is why "c 2" comes
    // before "b removes".
    Levels::Subscribe(&b, &Probe::RemovesOther);
    Levels::Dispatch(OnLevelPassedDispatcheable(2));
    // c was in the snapshot, so it still hears this dispatch.
    EXPECT_THAT(calls, ElementsAre("c 2", "b removes"));

    calls.clear();
    Levels::Dispatch(OnLevelPassedDispatcheable(3));
    // a removed itself in the first dispatch and c was removed in the second, which leaves b
    // alone.
    EXPECT_THAT(calls, ElementsAre("b removes"));
}

TEST_F(EventDispatcherTest, EventTypesAreSeparateChannelsEvenWithACommonBase)
{
    EventDispatcher<OnDatabaseLoadedEvent>::Subscribe(&a, &Probe::OnLoaded);
    EventDispatcher<BoolEventDispatcheable>::Subscribe(&b, &Probe::OnBool);
    // Only a may answer. If the two event types shared a listener list, "b bool" would show up
    // here as well.
    EventDispatcher<OnDatabaseLoadedEvent>::Dispatch(OnDatabaseLoadedEvent(true));
    EXPECT_THAT(calls, ElementsAre("a loaded true"));
    calls.clear();
    EventDispatcher<BoolEventDispatcheable>::Dispatch(BoolEventDispatcheable(false));
    EXPECT_THAT(calls, ElementsAre("b bool"));
}

TEST_F(EventDispatcherTest, AFailingListenerEndsTheDispatchAndReachesTheSender)
{
    Levels::Dispatch(OnLevelPassedDispatcheable(1));  // nobody listens: nothing happens
    Levels::Unsubscribe(&c, &Probe::OnLevel);        // never subscribed: nothing happens
    Levels::Subscribe(&a, &Probe::Fails);
    // b stands behind the failing a, so the exception ends the dispatch before b is reached and
    // the log stays empty.
    Levels::Subscribe(&b, &Probe::OnLevel);
    EXPECT_THROW(Levels::Dispatch(OnLevelPassedDispatcheable(1)), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

namespace {
// A receiver held by handle, as every scene component is.
struct HandledProbe : Platform::Handled {
    // Inside the parentheses the name means the parameter, which hides the member of the same
    // name.
    explicit HandledProbe(std::string name) : name(std::move(name)) {}
    std::string name;
    void OnLevel(const OnLevelPassedDispatcheable& event) { calls.push_back(name + " " + std::to_string(event.Value)); }
};
}  // namespace

// A receiver destroyed without unsubscribing is skipped, and one made later
// at the very same address is a listener of its own.
TEST_F(EventDispatcherTest, AReceiverAtTheAddressOfADestroyedOneIsStillAdded)
{
    // Raw, suitably aligned bytes let the test choose the address and the lifetime. Nothing here
    // is destroyed automatically, so each placement new needs its own explicit destructor call.
    alignas(HandledProbe) unsigned char storage[sizeof(HandledProbe)];
    auto* gone = new (storage) HandledProbe("gone");
    Levels::Subscribe(gone, &HandledProbe::OnLevel);
    Levels::Subscribe(&a, &Probe::OnLevel);
    gone->~HandledProbe();
    Levels::Dispatch(OnLevelPassedDispatcheable(1));
    EXPECT_THAT(calls, ElementsAre("a 1"));

    auto* next = new (storage) HandledProbe("next");
    // The case only means something if both objects share one address, so the test stops here if
    // they do not.
    ASSERT_EQ(static_cast<void*>(next), static_cast<void*>(gone));
    // A dispatcher that compared addresses alone would take this for the listener of the destroyed
    // object. It must be a new entry, placed after a.
    Levels::Subscribe(next, &HandledProbe::OnLevel);
    calls.clear();
    Levels::Dispatch(OnLevelPassedDispatcheable(2));
    EXPECT_THAT(calls, ElementsAre("a 2", "next 2"));

    // Removed before the destructor runs, while the pointer still names a living object.
    Levels::Unsubscribe(next, &HandledProbe::OnLevel);
    next->~HandledProbe();
    calls.clear();
    Levels::Dispatch(OnLevelPassedDispatcheable(3));
    EXPECT_THAT(calls, ElementsAre("a 3"));
}

// Many listeners come and go in any order; those left keep their order.
TEST_F(EventDispatcherTest, ManyListenersKeepTheirOrderThroughRemovals)
{
    // Each probe has its own heap allocation, so the pointers given to Subscribe stay valid when
    // the vector grows.
    std::vector<std::unique_ptr<HandledProbe>> probes;
    for (int index = 0; index < 40; ++index) {
        probes.push_back(std::make_unique<HandledProbe>(std::to_string(index)));
        Levels::Subscribe(probes.back().get(), &HandledProbe::OnLevel);
    }
    std::vector<std::string> expected;
    for (int index = 0; index < 40; ++index) {
        // Three fates by remainder: 0, 3 to 39 are unsubscribed but stay alive, 1, 4 to 37 are
        // destroyed while subscribed, and 2, 5 to 38 stay. The expected log starts "2 1", "5 1".
        if (index % 3 == 0) {
            Levels::Unsubscribe(probes[index].get(), &HandledProbe::OnLevel);
        } else if (index % 3 == 1) {
            probes[index].reset();
        } else {
            expected.push_back(std::to_string(index) + " 1");
        }
    }
    // Subscribed again after its removal: now the last.
    Levels::Subscribe(probes[0].get(), &HandledProbe::OnLevel);
    expected.push_back("0 1");
    Levels::Dispatch(OnLevelPassedDispatcheable(1));
    EXPECT_EQ(calls, expected);
    for (auto& probe : probes) {
        // Slots reset above are null. Probes unsubscribed earlier are removed a second time, which
        // does nothing.
        if (probe) {
            Levels::Unsubscribe(probe.get(), &HandledProbe::OnLevel);
        }
    }
    calls.clear();
    Levels::Dispatch(OnLevelPassedDispatcheable(2));
    EXPECT_TRUE(calls.empty());
}
