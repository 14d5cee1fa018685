// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

// The sound device, open only while something plays. An open device keeps
// the driver's threads busy (the mixer feeds silence to the card many times
// a second, and the driver watches for new devices), so a game that sits
// still must close it. It is opened when a sound or speech is about to play
// and closed once nothing has played for the idle time.
//
// The closing runs on a thread of its own that sleeps until the idle time
// is up: a driver may take a tenth of a second to close, and nothing on the
// main thread waits for it (a sound asked for during a close waits for it).
//
// Everything that touches the device does so through a `Use`, which holds
// the device as it is (open or not) for as long as it lives.
class OnDemandAudioDevice {
public:
    // Opens and closes the real device; called with the device held.
    class Driver {
    public:
        virtual ~Driver() = default;
        // False when there is no device (Close is still called later).
        virtual bool Open() = 0;
        virtual void Close() = 0;
        // What a failed open set up, when the owner goes before it was
        // closed (the process is ending).
        virtual void LeaveFailed() { Close(); }
    };
    // A player on the device: the sound backend, the speech output.
    class Client {
    public:
        virtual ~Client() = default;
        // Whether it is playing something that must be heard out.
        virtual bool InUse() = 0;
        // The device is about to close: let go of channels.
        virtual void OnClosing() = 0;
    };
    using Clock = std::function<double()>;  // seconds

    struct Options {
        double idleSeconds = 4.0;
        // After a failed open, no new try for this long: each try can cost
        // the driver's set-up time.
        double retrySeconds = 4.0;
        // The thread that closes an idle device; without it, the owner calls
        // CloseIfIdle (tests do, on a clock of their own).
        bool closerThread = true;
        Clock clock;  // steady time when empty
    };

    // What the driver did before it was handed over.
    enum class Start { Closed, Opened, OpenFailed };
    OnDemandAudioDevice(std::unique_ptr<Driver> driver, Start start, Options options);
    // Closes an open device at once.
    ~OnDemandAudioDevice();
    OnDemandAudioDevice(const OnDemandAudioDevice&) = delete;
    OnDemandAudioDevice& operator=(const OnDemandAudioDevice&) = delete;

    class Use {
    public:
        explicit operator bool() const { return open; }
        bool Reopened() const { return reopened; }

    private:
        friend class OnDemandAudioDevice;
        Use(std::unique_lock<std::mutex> lock, bool open, bool reopened) : lock(std::move(lock)), open(open), reopened(reopened) {}
        std::unique_lock<std::mutex> lock;
        bool open;
        bool reopened;
    };
    // The device for playing: opened when closed (a close in progress is
    // waited for). False when no device opens. Counts as activity.
    Use ForPlaying();
    // The device as it is, never opened; false while closed or closing, so
    // asking about a sound never waits on a close.
    Use IfOpen();

    void AddClient(Client& client);
    void RemoveClient(Client& client);

    // Closes the device when it is open, nothing has played for the idle
    // time and no client is in use; true when it closed it. What a failed
    // open set up is let go of once the idle time has passed since.
    bool CloseIfIdle();
    bool IsOpen() const;
    // Closed and let go of (not closing, nothing left of a failed open).
    bool IsClosed() const;

private:
    enum class State { Closed, Open, Closing };
    double Now() const;
    void CloseHeld(std::unique_lock<std::mutex>& lock);
    void Watch();

    std::unique_ptr<Driver> driver;
    Options options;
    mutable std::mutex mutex;
    std::condition_variable changed;
    State state;
    bool driverUp;  // opened (even if that failed) and not closed since
    double lastActivity = 0.0;
    double lastFailure = -1e300;
    std::vector<Client*> clients;
    bool stopping = false;
    std::thread closer;
};

}  // namespace Platform
