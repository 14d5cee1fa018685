// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Json/JsonFwd.h"
#include "Scripts/Model/Level.h"

#include <map>
#include <memory>
#include <vector>

// Stars per level number, as a reader profile keeps them for one chapter.
using ChapterProgress = std::map<int, int>;

// One chapter of a collection, built for one reader: its levels in file
// order, each carrying the stars the reader has earned on it. A level that
// cannot be built is skipped and keeps its number free.
class Chapter {
public:
    Chapter(int number, Platform::Json levelsArray, const ChapterProgress& progress);

    int Number() const { return number; }
    const std::vector<std::shared_ptr<Level>>& Levels() const { return levels; }

    // Sets the stars of every level that has an entry.
    void RefreshProgress(const ChapterProgress& progress);
    // Sets the stars of every level: none for a level without an entry.
    void SetProgress(const ChapterProgress& progress);
    // The built level after `level`, or null after the last one.
    std::shared_ptr<Level> GetNextLevel(const Level& level) const;

private:
    void BuildLevels(const ChapterProgress& progress);
    std::shared_ptr<Level> BuildLevel(const Platform::Json& json, int levelNumber, int stars) const;

    // Held apart so that this header needs only the document's declaration.
    std::shared_ptr<const Platform::Json> levelsArray;
    int number;
    std::vector<std::shared_ptr<Level>> levels;
};
