// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Fault.h"

#include "Platform/Core/Log.h"

#include <algorithm>

namespace Platform {

namespace {
FaultHook& TheHook()
{
    static FaultHook hook;
    return hook;
}

// The path from the source tree's top (the first of its top folders in the
// name): the machine's own folders say nothing.
std::string_view SourcePath(std::string_view file)
{
    std::size_t first = std::string_view::npos;
    for (std::string_view floor : {"/App/", "/Scripts/", "/Platform/", "/tests/", "/bench/", "/fuzz/"}) {
        first = std::min(first, file.find(floor));
    }
    return first == std::string_view::npos ? file : file.substr(first + 1);
}
}  // namespace

void ReportFault(std::string_view what, const char* file, int line)
{
    std::string text = std::string(SourcePath(file)) + ":" + std::to_string(line) + ": " + std::string(what);
    Log::Error(text);
    if (TheHook()) {
        TheHook()(text);
    }
}

FaultHook SetFaultHook(FaultHook hook)
{
    FaultHook previous = std::move(TheHook());
    TheHook() = std::move(hook);
    return previous;
}

}  // namespace Platform
