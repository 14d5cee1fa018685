// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Json/JsonFwd.h"
#include "Scripts/Model/LevelScoring.h"
#include "Scripts/Model/LevelType.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One exercise of a chapter, built from its object in the chapters file.
// The kinds read their own members in LoadJson; a missing member is logged
// and leaves its field empty.
class Level {
public:
    virtual ~Level() = default;

    int Chapter() const { return chapter; }
    int Number() const { return number; }
    // The name of the level's own picture; none when the file has no "image".
    const std::optional<std::string>& ImagePath() const { return imagePath; }
    LevelType Type() const { return type; }
    // How a play of it is scored: its kind's, from the kinds table (a
    // kind without a row is scored as a selection).
    LevelScoring Scoring() const;
    int Progress() const { return progress; }

    // Stars outside 0 to GetAmountStars() are brought inside it (and logged).
    virtual void RefreshProgress(int value);
    // The most stars the level can give.
    virtual int GetAmountStars() const = 0;
    // The right touches a play of a tiles level takes (one per tile); one
    // for any other kind.
    virtual int Steps() const { return 1; }

protected:
    Level(int chapter, int number, LevelType type, const Platform::Json& json, int progress);

    // The most stars of a level of this kind with `items` options or
    // questions, by its kind's scoring.
    int MostStarsOf(std::size_t items) const;
    // Reads "image", then the kind's own members. Called by each kind's constructor.
    void Build();
    virtual void LogMissingJsonKey(const std::string& key) const;
    virtual void LoadJson() = 0;

    // The member as text, or none (logged) when absent or null.
    std::optional<std::string> ReadText(const std::string& key) const;
    // Members key1, key2, ... while present and not null.
    std::vector<std::string> ReadNumbered(const std::string& prefix) const;
    // A member of `object` (the level's or one inside it) as text; none when
    // absent, and none (logged) when null.
    std::optional<std::string> TextOf(const Platform::Json& object, const std::string& key) const;
    void LogNullJsonKey(const std::string& key) const;
    // The level's object in the chapters file.
    const Platform::Json& Description() const { return *json; }

private:
    int InRange(int stars) const;

    // Held apart so that this header needs only the document's declaration.
    std::shared_ptr<const Platform::Json> json;

    int chapter;
    int number;
    std::optional<std::string> imagePath;
    LevelType type;
    int progress;
};
