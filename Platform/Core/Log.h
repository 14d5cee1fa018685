// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Lines go to standard error unless a sink is set;
// tests set one to read what was logged.
//
// A fault in a file can repeat once per entry, thousands of times a frame,
// so the log keeps itself small: a line that repeats the previous one is
// written only the first few times, and the count of the rest follows once
// another line comes (or the log is flushed); a line longer than
// MaxLineBytes is cut and says how long it was.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static constexpr int RepeatsWritten = 3;
    static constexpr std::size_t MaxLineBytes = 4096;

    static void Error(std::string_view message);
    static void Warning(std::string_view message);
    static void Info(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    // Writes the count of repeats held back, if any.
    static void Flush();

    // Replaces the sink and returns the previous one (empty: standard error).
    // Repeats held back for the previous sink are written to it first.
    static Sink SetSink(Sink sink);
};

}  // namespace Platform
