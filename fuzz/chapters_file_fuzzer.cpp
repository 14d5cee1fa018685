// SPDX-License-Identifier: GPL-3.0-or-later
// A chapters file as the level select reads it: parsed, every chapter built
// with stars from a damaged save, its levels walked as the screens walk them.
#include "Platform/Core/Log.h"
#include "Platform/Json/Json.h"
#include "Scripts/Model/ChaptersFile.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        Platform::Log::SetSink([](Platform::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Platform::Json file = ChaptersFile::Parse(text, "fuzzed");
    const ChapterProgress saved{{1, INT_MAX}, {2, -1}, {3, INT_MIN}, {4, 2}};
    int chapters = std::min(ChaptersFile::CountChapters(file), 64);
    for (int number = 1; number <= chapters; ++number) {
        auto chapter = ChaptersFile::BuildChapter(file, number, saved);
        if (!chapter) {
            __builtin_trap();  // CountChapters said it is there
        }
        chapter->RefreshProgress({{1, INT_MIN}, {5, INT_MAX}});
        for (const auto& level : chapter->Levels()) {
            // Shown stars never leave what the level can give.
            if (level->Progress() < 0 || level->Progress() > std::max(0, level->GetAmountStars())) {
                __builtin_trap();
            }
            chapter->GetNextLevel(*level);
        }
    }
    return 0;
}
