// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Json/JsonFwd.h"
#include "Scripts/Model/Chapter.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The chapters file of a collection in one language: "chapter1", "chapter2", ...
class ChaptersFile {
public:
    ChaptersFile() = delete;

    // The file's text as a JSON object. A file that is missing, empty, not
    // JSON (or truncated), not an object or without "chapter1" would show an
    // empty level select without a word, so each is logged, naming `source`;
    // the result is then an empty object, or the object as it is.
    static Platform::Json Parse(const std::optional<std::string_view>& text, const std::string& source);
    // Chapters are numbered from 1; the first absent number ends them.
    static int CountChapters(const Platform::Json& file);
    // Chapter `number` built with `progress`; null (and logged) when the file lacks it.
    static std::shared_ptr<Chapter> BuildChapter(const Platform::Json& file, int number, const ChapterProgress& progress);
};
