// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Audio/OnDemandAudioDevice.h"

#include <algorithm>

#ifdef __linux__
#include <pthread.h>
#endif

namespace Platform {

// Opens the audio driver when a sound is wanted and closes it after a quiet period. One mutex
// guards the state, and the condition variable wakes both the closer thread and players waiting
// for a close to end. ForPlaying opens the device and passes the held lock on in the Use;
// CloseIfIdle, called by the closer thread or from outside, closes it. A closed state with
// driverUp still set means a failed open that has yet to be cleared.
OnDemandAudioDevice::OnDemandAudioDevice(std::unique_ptr<Driver> driver, Start start, Options options)
    : driver(std::move(driver)),
      options(std::move(options)),
      state(start == Start::Opened ? State::Open : State::Closed),
      driverUp(start != Start::Closed)
{
    lastActivity = Now();
    if (start == Start::OpenFailed) {
        lastFailure = lastActivity;
    }
    // The member is named through this because the parameter has been moved from. The thread
    // starts last, when the times it reads are set.
    if (this->options.closerThread) {
        closer = std::thread([this] { Watch(); });
    }
}

OnDemandAudioDevice::~OnDemandAudioDevice()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    // Joined before the state is read below, so the closer can no longer change it.
    if (closer.joinable()) {
        closer.join();
    }
    if (state == State::Open) {
        driver->Close();
    } else if (driverUp) {
        driver->LeaveFailed();
    }
}

double OnDemandAudioDevice::Now() const
{
    if (options.clock) {
        return options.clock();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

OnDemandAudioDevice::Use OnDemandAudioDevice::ForPlaying()
{
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return state != State::Closing; });
    lastActivity = Now();
    if (state == State::Open) {
        return Use(std::move(lock), true, false);
    }
    // What a failed open left behind is cleared by the closer, never here.
    if (driverUp || Now() - lastFailure < options.retrySeconds) {
        // Both waits must pass before another attempt: with 10 idle and 30 retry seconds, a
        // failure at 100 is cleared from 110 and retried from 130.
        return Use(std::move(lock), false, false);
    }
    driverUp = true;
    bool opened = driver->Open();
    if (opened) {
        state = State::Open;
    } else {
        lastFailure = Now();
    }
    changed.notify_all();  // the closer's next deadline, or the failed open to clear
    return Use(std::move(lock), opened, opened);
}

// Neither waits for a close to end nor counts as activity.
OnDemandAudioDevice::Use OnDemandAudioDevice::IfOpen()
{
    std::unique_lock lock(mutex);
    bool open = state == State::Open;
    return Use(std::move(lock), open, false);
}

// Only the pointer is kept, so a client must be removed before it is destroyed.
void OnDemandAudioDevice::AddClient(Client& client)
{
    std::lock_guard lock(mutex);
    clients.push_back(&client);
}

void OnDemandAudioDevice::RemoveClient(Client& client)
{
    std::lock_guard lock(mutex);
    clients.erase(std::remove(clients.begin(), clients.end(), &client), clients.end());
}

bool OnDemandAudioDevice::IsOpen() const
{
    std::lock_guard lock(mutex);
    return state == State::Open;
}

// Not the opposite of IsOpen: both are false during a close and while a failed open is uncleared.
bool OnDemandAudioDevice::IsClosed() const
{
    std::lock_guard lock(mutex);
    return state == State::Closed && !driverUp;
}

bool OnDemandAudioDevice::CloseIfIdle()
{
    std::unique_lock lock(mutex);
    if (state == State::Closed && driverUp) {
        if (Now() - lastFailure >= options.idleSeconds) {
            CloseHeld(lock);  // a failed open: nothing plays, nothing to wait for
        }
        return false;
    }
    if (state != State::Open || Now() - lastActivity < options.idleSeconds) {
        return false;
    }
    // Clients are called with the mutex held, so they must not call back into methods that lock
    // it. All are asked before any is told of the closing.
    for (Client* client : clients) {
        if (client->InUse()) {
            lastActivity = Now();
            return false;
        }
    }
    for (Client* client : clients) {
        client->OnClosing();
    }
    CloseHeld(lock);
    return true;
}

// Expects the lock held and returns with it held.
void OnDemandAudioDevice::CloseHeld(std::unique_lock<std::mutex>& lock)
{
    // Nobody touches the device while it closes: players see it closed, and
    // a sound asked for meanwhile waits for the close to end.
    state = State::Closing;
    lock.unlock();
    driver->Close();
    lock.lock();
    driverUp = false;
    state = State::Closed;
    changed.notify_all();
}

void OnDemandAudioDevice::Watch()
{
#ifdef __linux__
    pthread_setname_np(pthread_self(), "AudioIdleClose");  // as thread lists show it
#endif
    std::unique_lock lock(mutex);
    while (!stopping) {
        if (state == State::Closing || (state == State::Closed && !driverUp)) {
            changed.wait(lock);  // closed: asleep until something plays
            continue;
        }
        double since = state == State::Open ? lastActivity : lastFailure;
        // Last used at 100 with 10 idle seconds, at 104 there are 6 left. Each wake works this out
        // afresh, as a sound may have moved the deadline.
        double left = since + options.idleSeconds - Now();
        if (left > 0.0) {
            changed.wait_for(lock, std::chrono::duration<double>(left));
            continue;
        }
        // CloseIfIdle locks the mutex itself and checks again, since a sound may start in between.
        lock.unlock();
        CloseIfIdle();
        lock.lock();
    }
}

}  // namespace Platform
