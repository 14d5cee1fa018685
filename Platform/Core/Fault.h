// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

// A fault of the program's own wiring: something that must exist (a service
// the scene always holds, the reader while a level plays) is missing. It is
// never the player's doing and never content's, so it is not skipped
// quietly: one error line names the file and line, and the fault hook hears
// it (the test suite fails the running test there). The caller then leaves
// the step it cannot do, as the macros below write it.
namespace Platform {

// Logs "<file>:<line>: <what>" at error level and calls the hook. The macros
// below pass their own place (the compilers we build with do not all have
// std::source_location).
void ReportFault(std::string_view what, const char* file, int line);

// Hears every fault with its whole line; returns the hook it replaces.
using FaultHook = std::function<void(const std::string& line)>;
FaultHook SetFaultHook(FaultHook hook);

}  // namespace Platform

// Leaves the function (returning `value` in the _V form) when `pointer` is
// null, after reporting where.
#define STORY_FAIL_NULL(pointer)                                                                             \
    do {                                                                                                     \
        if (!(pointer)) {                                                                                    \
            ::Platform::ReportFault(#pointer " is missing", __FILE__, __LINE__);                                                 \
            return;                                                                                          \
        }                                                                                                    \
    } while (false)
#define STORY_FAIL_NULL_V(pointer, value)                                                                    \
    do {                                                                                                     \
        if (!(pointer)) {                                                                                    \
            ::Platform::ReportFault(#pointer " is missing", __FILE__, __LINE__);                                                 \
            return value;                                                                                    \
        }                                                                                                    \
    } while (false)
// True when `pointer` is set; false after reporting where: for a step that
// goes on without what is missing (`if (STORY_PRESENT(database)) { ... }`).
#define STORY_PRESENT(pointer) (static_cast<bool>(pointer) || (::Platform::ReportFault(#pointer " is missing", __FILE__, __LINE__), false))
