// SPDX-License-Identifier: GPL-3.0-or-later
// The device's open/close-on-idle rule, on a fake driver and a clock the
// test moves; one case runs the real closer thread.

#include "Platform/Audio/OnDemandAudioDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Platform::OnDemandAudioDevice;

// Kept outside the driver because the device owns and destroys that, while the tests still read
// the counts afterwards. The fields are atomic because the closer thread may call the driver while
// the test's thread reads them.
struct DriverLog {
    std::atomic<int> opens{0};
    std::atomic<int> closes{0};
    std::atomic<bool> opensFail{false};
    std::atomic<std::thread::id> closedOn{};
};

class FakeDriver final : public OnDemandAudioDevice::Driver {
public:
    explicit FakeDriver(DriverLog& log) : log(log) {}
    bool Open() override
    {
        // Failed attempts are counted too, which is how the tests see whether a retry took place.
        ++log.opens;
        return !log.opensFail;
    }
    void Close() override
    {
        ++log.closes;
        log.closedOn = std::this_thread::get_id();
    }

private:
    DriverLog& log;
};

class FakeClient final : public OnDemandAudioDevice::Client {
public:
    bool playing = false;
    int closings = 0;
    bool InUse() override { return playing; }
    void OnClosing() override
    {
        ++closings;
        // A closed device plays nothing, so the client stops reporting itself in use.
        playing = false;
    }
};

class OnDemandAudioDeviceTest : public ::testing::Test {
protected:
    std::unique_ptr<OnDemandAudioDevice> Make(OnDemandAudioDevice::Start start)
    {
        OnDemandAudioDevice::Options options;
        options.idleSeconds = 4.0;
        options.retrySeconds = 10.0;
        // Without the thread, an idle device closes only when a test calls CloseIfIdle, so each
        // step of the rule can be checked at an exact time.
        options.closerThread = false;
        // The clock reads the fixture's own field, so adding to it moves the device's time at
        // once. The device must not outlive the fixture.
        options.clock = [this] { return now; };
        auto device = std::make_unique<OnDemandAudioDevice>(std::make_unique<FakeDriver>(log), start, options);
        device->AddClient(client);
        return device;
    }
    double now = 100.0;
    DriverLog log;
    FakeClient client;
};

TEST_F(OnDemandAudioDeviceTest, ClosesAfterTheIdleTimeAndOpensAgainForTheNextSound)
{
    auto device = Make(OnDemandAudioDevice::Start::Opened);
    now += 3.9;
    EXPECT_FALSE(device->CloseIfIdle());
    EXPECT_TRUE(device->IsOpen());
    // 3.9 + 0.2 = 4.1 s without a sound, just over the limit of 4.
    now += 0.2;
    EXPECT_TRUE(device->CloseIfIdle());
    EXPECT_FALSE(device->IsOpen());
    EXPECT_EQ(log.closes, 1);
    EXPECT_EQ(client.closings, 1);
    EXPECT_FALSE(device->IfOpen()) << "asking never opens";
    // Start::Opened tells the device that its driver is open already, so the driver's Open has not
    // been called yet.
    EXPECT_EQ(log.opens, 0);

    {
        auto use = device->ForPlaying();
        EXPECT_TRUE(use);
        EXPECT_TRUE(use.Reopened());
    }
    EXPECT_EQ(log.opens, 1);
    EXPECT_TRUE(device->ForPlaying()) << "already open";
    EXPECT_FALSE(device->ForPlaying().Reopened());
    EXPECT_EQ(log.opens, 1);
    EXPECT_FALSE(device->CloseIfIdle()) << "playing counts as activity";
}

TEST_F(OnDemandAudioDeviceTest, StaysOpenWhileAClientPlaysAndCountsTheIdleTimeFromItsEnd)
{
    auto device = Make(OnDemandAudioDevice::Start::Opened);
    client.playing = true;
    now += 60.0;
    EXPECT_FALSE(device->CloseIfIdle());
    client.playing = false;
    now += 3.0;
    // The check at 160 s still saw the client playing, so idle time counts from there: 3 s at this
    // check, 4.5 s at the next one. A check that finds nothing playing does not start the count
    // again.
    EXPECT_FALSE(device->CloseIfIdle()) << "the idle time starts when the sound was last seen playing";
    now += 1.5;
    EXPECT_TRUE(device->CloseIfIdle());
    EXPECT_EQ(log.closes, 1);
}

TEST_F(OnDemandAudioDeviceTest, AFailedReopenIsNoDeviceAndIsNotRetriedAtOnce)
{
    auto device = Make(OnDemandAudioDevice::Start::Closed);
    log.opensFail = true;
    EXPECT_FALSE(device->ForPlaying());
    EXPECT_FALSE(device->ForPlaying());
    EXPECT_EQ(log.opens, 1) << "a second sound right after does not try again";
    // A failed open is a state of its own, neither open nor closed, because the driver may still
    // hold what it had set up.
    EXPECT_FALSE(device->IsClosed());
    EXPECT_FALSE(device->CloseIfIdle());
    EXPECT_EQ(log.closes, 0) << "let go of only after the idle time";
    now += 4.0;
    // The return value tells of an open device being closed. Here the driver is let go of and the
    // answer is still false, and clients hear nothing, since no sound could have been playing.
    EXPECT_FALSE(device->CloseIfIdle());
    EXPECT_TRUE(device->IsClosed());
    EXPECT_EQ(log.closes, 1) << "what the failed open set up is let go";
    EXPECT_EQ(client.closings, 0);

    log.opensFail = false;
    // This is 15 s after the failed attempt at 100 s, past the 10 s that must go by before another
    // try.
    now += 11.0;
    EXPECT_TRUE(device->ForPlaying());
    EXPECT_EQ(log.opens, 2);
    device.reset();
    EXPECT_EQ(log.closes, 2) << "an open device closes with its owner";
}

TEST_F(OnDemandAudioDeviceTest, AFailedFirstOpenIsLetGoOfAfterTheIdleTimeOrLeftWithItsOwner)
{
    auto device = Make(OnDemandAudioDevice::Start::OpenFailed);
    EXPECT_FALSE(device->IfOpen());
    EXPECT_FALSE(device->ForPlaying()) << "not tried again at once";
    EXPECT_EQ(log.opens, 0);
    now += 4.0;
    device->CloseIfIdle();
    EXPECT_TRUE(device->IsClosed());
    EXPECT_EQ(log.closes, 1);

    // A device destroyed while its first open is still failed must call LeaveFailed on its driver
    // and not Close, so Close here fails the test.
    class Leaving final : public OnDemandAudioDevice::Driver {
    public:
        explicit Leaving(int& left) : left(left) {}
        bool Open() override { return false; }
        void Close() override { ADD_FAILURE() << "closed on the way out"; }
        void LeaveFailed() override { ++left; }

    private:
        int& left;
    };
    int left = 0;
    OnDemandAudioDevice::Options options;
    options.closerThread = false;
    // The temporary is destroyed at once, before any idle time could let go of the driver.
    std::make_unique<OnDemandAudioDevice>(std::make_unique<Leaving>(left), OnDemandAudioDevice::Start::OpenFailed, options)
        .reset();
    EXPECT_EQ(left, 1);
}

TEST_F(OnDemandAudioDeviceTest, TheCloserThreadClosesAnIdleDeviceOffTheCallersThread)
{
    OnDemandAudioDevice::Options options;
    // With no clock or thread option set, this case runs on the defaults and in real time, so the
    // idle limit is kept very short.
    options.idleSeconds = 0.01;
    OnDemandAudioDevice device(std::make_unique<FakeDriver>(log), OnDemandAudioDevice::Start::Opened, options);
    device.AddClient(client);
    // Waits up to 500 * 10 ms = 5 s, but leaves as soon as the device is closed, so a slow machine
    // does not fail the test.
    for (int i = 0; i < 500 && !device.IsClosed(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(device.IsClosed());
    EXPECT_EQ(log.closes, 1);
    EXPECT_NE(log.closedOn.load(), std::this_thread::get_id());
    EXPECT_TRUE(device.ForPlaying());
    // A second round shows that the closer thread goes on watching after its first close.
    for (int i = 0; i < 500 && !device.IsClosed(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(device.IsClosed()) << "closed again after the next sound";
    EXPECT_EQ(log.closes, 2);
    device.RemoveClient(client);
}

}  // namespace
