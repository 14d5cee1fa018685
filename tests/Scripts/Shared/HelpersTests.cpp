// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Random.h"
#include "Scripts/Shared/Extensions/ActionExtensions.h"
#include "Scripts/Shared/Extensions/DictionaryExtensions.h"
#include "Scripts/Shared/Extensions/IntExtensions.h"
#include "Scripts/Shared/Extensions/ListExtensions.h"
#include "Scripts/Shared/Extensions/StringExtensions.h"
#include "Scripts/Shared/Helpers/FrameTaskHelpers.h"
#include "Scripts/Shared/Helpers/RandomHelpers.h"
#include "Scripts/Shared/Helpers/TimeHelpers.h"
#include "tests/Scripts/Shared/SharedTestSupport.h"

#include <gmock/gmock.h>

#include <chrono>
#include <limits>
#include <map>
#include <set>
#include <thread>

using namespace Shared::Extensions;
using namespace Shared::Helpers;
using Platform::Random;
using Platform::WaitInstruction;

namespace {

// Records the bounds of every draw and answers with a fixed script.
class RandomScript {
public:
    // Installs a lambda as the random source for as long as this object lives, and keeps the
    // source it replaces. The lambda captures this, so the object must stay where it was built.
    explicit RandomScript(std::vector<int> answers = {}) : answers(std::move(answers))
    {
        previousSource = Random::SetSource([this](int min, int max) {
            // Only the upper bound is kept; the lower one is used just as the fallback answer.
            bounds.push_back(max);
            // Once the script runs out, a draw answers with min. The member needs this-> because
            // the constructor's parameter has the same name and is not captured.
            int answer = next < this->answers.size() ? this->answers[next++] : min;
            return answer;
        });
    }
    // Puts the earlier source back, so scripts that overlap must end in reverse order, as nested
    // scopes do.
    ~RandomScript() { Random::SetSource(std::move(previousSource)); }
    std::vector<int> bounds;

private:
    std::vector<int> answers;
    std::size_t next = 0;
    Random::Source previousSource;
};

// Adds nothing of its own; it gives the tasks a component to run on.
class Host : public Platform::Behaviour {};
class FrameTaskHelpersTest : public Testing::HeadlessEngineTest {};

}  // namespace

TEST(ListExtensionsTest, ShuffleDrawsNMinusOneTimesFromTheBack)
{
    std::vector<int> empty;
    std::vector<int> single{9};
    {
        // Kept in an inner scope so that its source is gone before the next script is installed.
        RandomScript script;
        ListExtensions::Shuffle(empty);
        ListExtensions::Shuffle(single);
        // Nothing can be swapped in a list of zero or one items, so no number is drawn.
        EXPECT_TRUE(script.bounds.empty());
        EXPECT_EQ(single, std::vector<int>{9});
    }
    RandomScript script({0, 2, 1});
    std::vector<std::string> list{"a", "b", "c", "d"};
    ListExtensions::Shuffle(list);
    // Each bound is the count of items not yet placed, so the loop stops before a pointless draw
    // with bound 1.
    EXPECT_EQ(script.bounds, (std::vector<int>{4, 3, 2}));
    // index 3 <-> 0: d b c a; index 2 <-> 2: same; index 1 <-> 1: same.
    EXPECT_EQ(list, (std::vector<std::string>{"d", "b", "c", "a"}));
}

TEST(RandomHelpersTest, PicksWithAndWithoutRepeats)
{
    {
        RandomScript script;
        EXPECT_TRUE(RandomHelpers::GetRandomFromList<int>({1, 2}, 0, false).empty());
        EXPECT_TRUE(RandomHelpers::GetRandomFromList<int>({1, 2}, -3, true).empty());
        // A count of zero or less returns before the random source is touched.
        EXPECT_TRUE(script.bounds.empty());
    }
    {
        // Each pick leaves the candidates: index 1 of 5, 6, 7 is 6, index 1 of 5, 7 is 7, and
        // index 0 of the remaining 5 is 5. The bounds shrink 3, 2, 1 accordingly.
        RandomScript script({1, 1, 0});
        auto picked = RandomHelpers::GetRandomFromList<int>({5, 6, 7}, 3, true);
        EXPECT_EQ(picked, (std::vector<int>{6, 7, 5}));
        EXPECT_EQ(script.bounds, (std::vector<int>{3, 2, 1}));
    }
    {
        // With repeats allowed the list stays whole, so index 0 gives 4 both times.
        RandomScript script({0, 0});
        EXPECT_EQ(RandomHelpers::GetRandomFromList<int>({4, 5}, 2, false), (std::vector<int>{4, 4}));
    }
    EXPECT_THROW(RandomHelpers::GetRandomFromList<int>({}, 1, false), std::out_of_range);
    // Repeats are judged by value, not by position: once 1 is picked, the equal entry is no
    // candidate either, and the second pick has nothing left.
    EXPECT_THROW(RandomHelpers::GetRandomFromList<int>({1, 1}, 2, true), std::out_of_range);
}

TEST(TimeHelpersTest, FormatsByTheLargestUnit)
{
    struct Case {
        float millis;
        bool seconds;
        bool hundredths;
        const char* text;
    };
    // Fractions are cut, not rounded: 3'723'456 is 1 hour, 2 minutes, 3 seconds and 456 ms, shown
    // as 01:02:03.45. Below a minute, seconds and hundredths appear whatever the flags say. From a
    // minute up, seconds need their flag, and hundredths need both. A negative time shows its
    // magnitude.
    const Case cases[] = {
        {59'999, false, false, "59.99"},
        {59'999, true, true, "59.99"},
        {61'000, true, false, "01:01"},
        {61'000, false, false, "01"},
        {61'000, true, true, "01:01.00"},
        {3'723'456, true, true, "01:02:03.45"},
        {3'723'456, false, true, "01:02"},
        {90'000'000, false, false, "01:01:00"},
        {90'061'000, true, false, "01:01:01:01"},
        {0, false, false, "00.00"},
        {-61'000, true, false, "01:01"},
        // No number shows as no time; past the longest span shows the longest.
        {std::numeric_limits<float>::quiet_NaN(), true, true, "00.00"},
        {1e30f, true, true, "99999999:23:59:59.99"},
        {-std::numeric_limits<float>::infinity(), false, false, "99999999:23:59"},
    };
    for (const Case& item : cases) {
        // A failing row does not stop the loop, and its milliseconds are printed to identify it.
        EXPECT_EQ(TimeHelpers::GetFormattedTime(item.millis, item.seconds, item.hundredths), item.text) << item.millis;
    }
}

TEST(FixedLengthTest, PadsAndCutsOnlyLongTexts)
{
    EXPECT_EQ(IntExtensions::ToFixedLengthString(4, 3, '0'), "004");
    EXPECT_EQ(IntExtensions::ToFixedLengthString(12345, 3, '0'), "12345");
    EXPECT_EQ(IntExtensions::ToFixedLengthString(1234567, 3, '0'), "1234567");
    // Nine digits are cut to the last three, while the seven above are left whole although they
    // also exceed the length.
    EXPECT_EQ(IntExtensions::ToFixedLengthString(123456789, 3, '0'), "789");
    EXPECT_EQ(IntExtensions::ToFixedLengthString(5, 10, ' '), "         5");
    // The sign counts as a character and the padding goes in front of it, so one zero fills "-7"
    // to three.
    EXPECT_EQ(IntExtensions::ToFixedLengthString(-7, 3, '0'), "0-7");
    EXPECT_EQ(StringExtensions::ToNumberFixedLength("42", 4, '0'), "0042");
}

TEST(DictionaryExtensionsTest, VisitsInTheMapsOrderAndPassesErrorsOn)
{
    // Inserted out of order on purpose: std::map sorts by key, so a is visited first.
    std::map<std::string, int> map{{"b", 2}, {"a", 1}};
    std::vector<std::string> seen;
    DictionaryExtensions::ForEach(map, std::function<void(std::pair<const std::string, int>&)>(
                                           [&](auto& entry) { seen.push_back(entry.first + std::to_string(entry.second)); }));
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b2"}));
    // An empty std::function must be skipped, since calling it would throw std::bad_function_call.
    DictionaryExtensions::ForEach(map, std::function<void(std::pair<const std::string, int>&)>());
    EXPECT_THROW(DictionaryExtensions::ForEach(map, std::function<void(std::pair<const std::string, int>&)>(
                                                        [](auto&) { throw std::runtime_error("stop"); })),
                 std::runtime_error);
}

TEST_F(FrameTaskHelpersTest, WaitForWaitsOnceThenCallsBackAndCannotReset)
{
    Host* host = engine().CreateObject("Host")->AddComponent<Host>();
    int called = 0;
    host->StartTask(FrameTaskHelpers::WaitFor(WaitInstruction::ForSeconds(0.5), [&] { ++called; }));
    // 0.3 falls short of the 0.5 wait; the second step brings the total to 0.6 and releases the
    // callback.
    Step(1, 0.3);
    EXPECT_EQ(called, 0);
    Step(1, 0.3);
    EXPECT_EQ(called, 1);

    std::string got;
    host->StartTask(ActionExtensions::InvokeDelayed<std::string>([&](std::string text) { got = text; },
                                                                 WaitInstruction::NextFrame(), "hello"));
    Step();
    EXPECT_EQ(got, "hello");

    auto task = FrameTaskHelpers::WaitFor(WaitInstruction::NextFrame(), nullptr);
    // Advanced by hand without a host: the first MoveNext stops at the wait, the second passes it
    // and ends the task, and further calls stay false.
    EXPECT_TRUE(task->MoveNext());
    EXPECT_FALSE(task->MoveNext());  // no callback: finishes quietly
    EXPECT_FALSE(task->MoveNext());
    EXPECT_THROW(task->Reset(), std::logic_error);
}

TEST(ActionExtensionsTest, MillisecondFormRunsOnAWorkerAndCarriesErrors)
{
    auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    auto start = std::chrono::steady_clock::now();
    auto done = ActionExtensions::InvokeDelayed(std::function<void()>([&] { ranOn = std::this_thread::get_id(); }), 20);
    // Waits for the worker to finish, which also makes its write to ranOn visible here without a
    // lock.
    done.get();
    // The clock started before the call, so the whole delay is covered. There is no upper limit,
    // because a busy machine may run the worker late.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
    EXPECT_NE(ranOn, mainThread);

    int got = 0;
    // The delay is 1 and the value handed to the callback is 7.
    ActionExtensions::InvokeDelayed<int>([&](int value) { got = value; }, 1, 7).get();
    EXPECT_EQ(got, 7);

    auto failed = ActionExtensions::InvokeDelayed(std::function<void()>([] { throw std::runtime_error("boom"); }), 1);
    // The worker's exception is kept in the future and thrown again by get on this thread.
    EXPECT_THROW(failed.get(), std::runtime_error);
}
