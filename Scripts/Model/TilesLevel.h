// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Model/Level.h"

#include <optional>
#include <string>
#include <vector>

// A level built from tiles touched in order into slots: a picture, what the
// tiles make (Answer: a word, or a sentence) and the tiles in their right
// order. Joined with Joiner() the tiles spell the answer.
class TilesLevel : public Level {
public:
    const std::optional<std::string>& Answer() const { return answer; }
    const std::vector<std::string>& Tiles() const { return tiles; }
    int GetAmountStars() const override { return MostStarsOf(tiles.size()); }
    int Steps() const override { return static_cast<int>(tiles.size()); }
    // What goes between two tiles when they are read as one text.
    virtual std::string Joiner() const = 0;

protected:
    TilesLevel(int chapter, int number, LevelType type, const Platform::Json& json, int progress, std::string answerKey);
    void LoadJson() override;

private:
    std::string answerKey;
    std::optional<std::string> answer;
    std::vector<std::string> tiles;
};
