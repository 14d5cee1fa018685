// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Model/Level.h"

#include <optional>
#include <string>
#include <vector>

// "Which one starts like sun?" / "Which one rhymes with cat?": a key word
// with its picture (the level's own "image"), and pictures as options, each
// with the word the voice says for it. The first option is the right one.
class SoundAndRhymeLevel : public Level {
public:
    enum class Task { Start, Rhyme };

    SoundAndRhymeLevel(int chapter, int number, const Platform::Json& json, int progress);

    // "start" or "rhyme"; another value is logged and read as "start".
    Task GetTask() const { return task; }
    const std::optional<std::string>& Word() const { return word; }
    const std::vector<std::string>& ImagesPaths() const { return imagesPaths; }
    // The word of each option picture ("name1", ...), as many as there are
    // pictures; one the file lacks is logged and left empty.
    const std::vector<std::string>& Names() const { return names; }
    int GetAmountStars() const override { return MostStarsOf(imagesPaths.size()); }

protected:
    void LoadJson() override;

private:
    Task task = Task::Start;
    std::optional<std::string> word;
    std::vector<std::string> imagesPaths;
    std::vector<std::string> names;
};
