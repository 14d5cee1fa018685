#include "Platform/Core/Log.h"

#include <cstdio>
#include <mutex>

namespace Platform {

namespace {
std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}
Log::Sink& CurrentSink()
{
    static Log::Sink sink;
    return sink;
}
const char* LevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }

void Log::Write(LogLevel level, std::string_view message)
{
    // The millisecond delayed calls may log from their worker thread.
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        CurrentSink()(level, std::string(message));
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

Log::Sink Log::SetSink(Sink sink)
{
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace Platform
