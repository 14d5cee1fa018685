#pragma once

#include "Platform/Json/Json.h"
#include "Scripts/Model/Chapter.h"

#include <memory>

// The chapters file of a collection in one language: "chapter1", "chapter2", ...
class ChaptersFile {
public:
    ChaptersFile() = delete;

    // Chapters are numbered from 1; the first absent number ends them.
    static int CountChapters(const Platform::Json& file);
    // Chapter `number` built with `progress`; null (and logged) when the file lacks it.
    static std::shared_ptr<Chapter> BuildChapter(const Platform::Json& file, int number, const ChapterProgress& progress);
};
