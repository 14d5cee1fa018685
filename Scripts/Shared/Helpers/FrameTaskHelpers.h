// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FrameTask.h"

#include <functional>
#include <memory>
#include <utility>

namespace Shared::Helpers {

// A frame task that waits once, as its instruction says, then runs its callback.
// Step: 0 before the first advance, 1 while waiting, -1 when finished.
template <class... P>
class WaitForTask final : public Platform::FrameTask {
public:
    WaitForTask(Platform::WaitInstruction yieldInstruction, std::function<void(P...)> callback, P... parameter)
        : yieldInstruction(std::move(yieldInstruction)), callback(std::move(callback)), parameter(std::move(parameter)...)
    {
    }

    // The first call only publishes the wait and returns true; the second runs the callback and
    // returns false, as does any later call.
    bool MoveNext() override
    {
        if (step == 0) {
            current = &yieldInstruction;
            step = 1;
            return true;
        }
        if (step == 1) {
            // Set before the callback runs, so a callback that throws or advances this task again
            // is not run twice.
            step = -1;
            if (callback) {
                // Unpacks the stored tuple into arguments; for WaitForTask<> it is empty and the
                // callback gets none.
                std::apply(callback, parameter);
            }
        }
        return false;
    }
    const Platform::WaitInstruction* Current() const override { return current; }
    int Step() const { return step; }

private:
    int step = 0;
    // Null until the first MoveNext, then the address of this object's own yieldInstruction, so it
    // must not outlive the task.
    const Platform::WaitInstruction* current = nullptr;
    Platform::WaitInstruction yieldInstruction;
    std::function<void(P...)> callback;
    std::tuple<P...> parameter;
};

class FrameTaskHelpers {
public:
    FrameTaskHelpers() = delete;

    static std::unique_ptr<Platform::FrameTask> WaitFor(Platform::WaitInstruction yieldInstruction, std::function<void()> callback)
    {
        return std::make_unique<WaitForTask<>>(std::move(yieldInstruction), std::move(callback));
    }
    // T cannot be deduced from a bare lambda, so a caller passing one names it. The parameter is
    // kept in the task until the callback runs.
    template <class T>
    static std::unique_ptr<Platform::FrameTask> WaitFor(Platform::WaitInstruction yieldInstruction,
                                                        std::function<void(T)> callback, T parameter)
    {
        return std::make_unique<WaitForTask<T>>(std::move(yieldInstruction), std::move(callback), std::move(parameter));
    }
};

}  // namespace Shared::Helpers
