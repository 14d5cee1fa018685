// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace Platform {

// One way the program runs, in four moments, so that whatever owns the
// loop drives every mode alike: a desktop loop (Run below) or a browser's
// animation frames. Init makes what the mode needs; then, turn after turn,
// Iterate runs what is due and Event waits for input and hands it on;
// Quit ends the mode and gives the program's exit status.
class AppMode {
public:
    struct Turn {
        std::optional<int> end;  // the mode is over, with this status
        bool ranFrame = false;   // a frame was stepped in this turn
        double wait = 0.0;       // how long Event may wait (negative: until input)
    };

    virtual ~AppMode() = default;
    // A status ends the program at once (Quit is not called).
    virtual std::optional<int> Init() = 0;
    virtual Turn Iterate() = 0;
    // False when the person asked to stop.
    virtual bool Event(double /*waitSeconds*/) { return true; }
    virtual int Quit(int status) { return status; }

    // The desktop's loop: Init, then Iterate and Event until the mode ends.
    static int Run(AppMode& mode)
    {
        if (std::optional<int> status = mode.Init()) {
            return *status;
        }
        return Loop(mode);
    }
    // The same loop for a mode whose Init is over.
    static int Loop(AppMode& mode)
    {
        for (;;) {
            Turn turn = mode.Iterate();
            if (turn.end) {
                return mode.Quit(*turn.end);
            }
            if (!mode.Event(turn.wait)) {
                return mode.Quit(0);
            }
        }
    }
};

}  // namespace Platform
