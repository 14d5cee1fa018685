// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Model/Level.h"

#include <optional>
#include <string>
#include <vector>

// Hear a sound, a syllable or a word (Say) and touch the option that
// matches it: texts (a letter, a syllable, a word) or pictures. The first
// option is the right one. A level with pictures shows only its pictures;
// its texts, if it has any, are not read.
class ListenAndChooseLevel : public Level {
public:
    ListenAndChooseLevel(int chapter, int number, const Platform::Json& json, int progress);

    // What the voice says; none (logged) when the file has no "say".
    const std::optional<std::string>& Say() const { return say; }
    // The option texts ("response1", ...), when the options are texts.
    const std::vector<std::string>& Responses() const { return responses; }
    // The option pictures ("image1", ...), when the options are pictures.
    const std::vector<std::string>& ImagesPaths() const { return imagesPaths; }
    bool ShowsPictures() const { return !imagesPaths.empty(); }
    std::size_t OptionCount() const { return ShowsPictures() ? imagesPaths.size() : responses.size(); }
    int GetAmountStars() const override { return MostStarsOf(OptionCount()); }

protected:
    void LoadJson() override;

private:
    std::optional<std::string> say;
    std::vector<std::string> responses;
    std::vector<std::string> imagesPaths;
};
