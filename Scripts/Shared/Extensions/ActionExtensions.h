// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Shared/Helpers/FrameTaskHelpers.h"

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace Shared::Extensions {

class ActionExtensions {
public:
    ActionExtensions() = delete;

    // The frame task of WaitFor(yieldInstruction, action); it runs once a
    // behaviour starts it.
    static std::unique_ptr<Platform::FrameTask> InvokeDelayed(std::function<void()> action, Platform::WaitInstruction yieldInstruction)
    {
        return Shared::Helpers::FrameTaskHelpers::WaitFor(std::move(yieldInstruction), std::move(action));
    }
    template <class T>
    static std::unique_ptr<Platform::FrameTask> InvokeDelayed(std::function<void(T)> action,
                                                              Platform::WaitInstruction yieldInstruction, T parameter)
    {
        return Shared::Helpers::FrameTaskHelpers::WaitFor<T>(std::move(yieldInstruction), std::move(action), std::move(parameter));
    }

    // Runs `action` on a worker thread after `milliseconds`; the future
    // completes after it has run, or holds its error. The action must not
    // touch scene objects or screens. Dropping the future does not wait.
    static std::future<void> InvokeDelayed(std::function<void()> action, int milliseconds)
    {
        return Later([action = std::move(action)] { action(); }, milliseconds);
    }
    template <class T>
    static std::future<void> InvokeDelayed(std::function<void(T)> action, int milliseconds, T parameter)
    {
        return Later([action = std::move(action), parameter = std::move(parameter)] { action(parameter); }, milliseconds);
    }

private:
    template <class F>
    static std::future<void> Later(F work, int milliseconds)
    {
        auto promise = std::make_shared<std::promise<void>>();
        std::future<void> done = promise->get_future();
        std::thread([promise, work = std::move(work), milliseconds]() mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0));
            try {
                work();
                promise->set_value();
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        }).detach();
        return done;
    }
};

}  // namespace Shared::Extensions
