// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the game does before a scene loads: hands the platform its interface
// languages (English the fallback) and reads its settings. The app calls
// Apply when it starts; the tour, the benchmarks and the test fixtures call
// Reset before each run of the game in one process.
class GameStartup {
public:
    GameStartup() = delete;

    static void Apply();
    // A fresh start in this process: the platform's process-wide state reset
    // (Platform::ProcessState), the service registry emptied, the platform's
    // review service back, then Apply. A new piece of the game's process-wide
    // state adds its line here.
    static void Reset();
};
