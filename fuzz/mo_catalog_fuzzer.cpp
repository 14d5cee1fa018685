// SPDX-License-Identifier: GPL-3.0-or-later
// A compiled catalog's bytes, read as a language's interface texts.
#include "Platform/Core/Log.h"
#include "Platform/Localization/MoCatalog.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::size_t logged = 0;
    static const bool counting = [] {
        Platform::Log::SetSink([](Platform::LogLevel, const std::string& line) { logged += line.size(); });
        return true;
    }();
    (void)counting;
    logged = 0;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto catalog = Platform::MoCatalog::Parse(bytes, "fuzzed.mo");
    if (catalog) {
        catalog->Find("user_default_name");
        catalog->Find("");
    }
    // What one catalog writes to the log stays small, whatever it holds.
    if (logged > 64 * 1024) {
        __builtin_trap();
    }
    return 0;
}
