#pragma once

#include <filesystem>
#include <iosfwd>

// A headless walk through every screen and dialog of the main scene, the way
// a reader or a parent reaches them (taps at the widgets, the sum typed into
// the parents' gate), once on a tall phone held upright and once on a
// landscape laptop screen. Each stop is written as "<shape>-<stop>.png" into
// the folder, for people checking the look. Every walk starts on a fresh
// data folder of its own, so a player's saved progress is never touched.
class Tour {
public:
    // 0 when every stop was reached and written; otherwise 1, after naming
    // the stop that failed in `errors` (the other shape is still walked).
    static int Run(const std::filesystem::path& folder, std::ostream& out, std::ostream& errors);
};
