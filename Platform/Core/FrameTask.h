// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

namespace Platform {

// What a frame task waits for before the engine advances it again.
struct WaitInstruction {
    enum class Kind {
        NextFrame,     // the next frame's task phase
        Seconds,       // game time (scaled) has moved on by `seconds`
        RealSeconds,   // real time has moved on by `seconds`
        EndOfFrame,    // the end of the current frame, after layout
        Until,         // checked at every task phase until `condition` holds
    };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
    std::function<bool()> condition;

    static WaitInstruction NextFrame() { return {}; }
    static WaitInstruction ForSeconds(double s) { return {Kind::Seconds, s, {}}; }
    static WaitInstruction ForRealSeconds(double s) { return {Kind::RealSeconds, s, {}}; }
    static WaitInstruction ForEndOfFrame() { return {Kind::EndOfFrame, 0.0, {}}; }
    static WaitInstruction Until(std::function<bool()> condition) { return {Kind::Until, 0.0, std::move(condition)}; }
};

// A resumable piece of work run across frames. The engine calls MoveNext
// once when the task is started and again each time the wait reported by
// Current() is over; MoveNext returning false ends the task.
class FrameTask {
public:
    virtual ~FrameTask() = default;
    virtual bool MoveNext() = 0;
    // The wait after the last MoveNext; null means "the next frame".
    virtual const WaitInstruction* Current() const = 0;
    virtual void Reset();  // not supported by default: throws
};

// Identifies a started task, to stop it early.
struct FrameTaskId {
    unsigned long long value = 0;
    friend bool operator==(const FrameTaskId&, const FrameTaskId&) = default;
};

}  // namespace Platform
