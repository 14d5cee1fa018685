// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Log.h"

#include "Platform/Json/Json.h"

#include <fmt/format.h>

#include <cstdio>
#include <mutex>
#include <optional>

namespace Platform {

namespace {
const char* LevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

// The log's one piece of process-wide state. Its destructor writes the count
// of repeats still held back when the process ends.
struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    std::optional<std::pair<LogLevel, std::string>> last;
    long long repeats = 0;  // of the last line, after its first

    ~LogState() { EndRepeats(); }

    void Emit(LogLevel level, const std::string& line)
    {
        if (sink) {
            sink(level, line);
            return;
        }
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
    }
    // Says how many repeats of the last line were held back, and forgets them.
    void EndRepeats()
    {
        long long heldBack = repeats - (Log::RepeatsWritten - 1);
        if (heldBack > 0 && last) {
            Emit(last->first, fmt::format("(the line above was repeated {} more times)", heldBack));
        }
        repeats = 0;
    }
};
LogState& State()
{
    static LogState state;
    return state;
}
}  // namespace

void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }

void Log::Write(LogLevel level, std::string_view message)
{
    LogState& state = State();
    // The millisecond delayed calls may log from their worker thread.
    std::lock_guard lock(state.mutex);
    std::string line = message.size() > MaxLineBytes ? TextExcerpt(message, MaxLineBytes) : std::string(message);
    if (state.last && state.last->first == level && state.last->second == line) {
        if (++state.repeats < RepeatsWritten) {
            state.Emit(level, line);
        }
        return;
    }
    state.EndRepeats();
    state.Emit(level, line);
    state.last.emplace(level, std::move(line));
}

void Log::Flush()
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.EndRepeats();
    state.last.reset();
}

Log::Sink Log::SetSink(Sink sink)
{
    Flush();
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    Sink previous = std::move(state.sink);
    state.sink = std::move(sink);
    return previous;
}

}  // namespace Platform
