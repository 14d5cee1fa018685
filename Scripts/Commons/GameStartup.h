#pragma once

// What the game does before a scene loads: hands the platform its interface
// languages (English the fallback) and reads its settings. The app, the
// tour, the benchmarks and the test fixtures call it when they start.
class GameStartup {
public:
    GameStartup() = delete;

    static void Apply();
};
