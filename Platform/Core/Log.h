#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Lines go to standard error unless a sink is set;
// tests set one to read what was logged.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Error(std::string_view message);
    static void Warning(std::string_view message);
    static void Info(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink and returns the previous one (empty: standard error).
    static Sink SetSink(Sink sink);
};

}  // namespace Platform
