#pragma once

// What the game hands the platform before a scene loads: its interface
// languages (English the fallback). The app, the tour, the benchmarks and
// the test fixtures call it when they start.
class GameStartup {
public:
    GameStartup() = delete;

    static void Apply();
};
