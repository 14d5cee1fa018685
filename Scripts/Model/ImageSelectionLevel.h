// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Model/Level.h"

#include <vector>

// Read a text, touch the matching picture (the first of ImagesPaths).
class ImageSelectionLevel : public Level {
public:
    ImageSelectionLevel(int chapter, int number, const Platform::Json& json, int progress);

    const std::vector<std::string>& ImagesPaths() const { return imagesPaths; }
    const std::string& Story() const { return story; }
    int GetAmountStars() const override { return MostStarsOf(imagesPaths.size()); }

protected:
    void LoadJson() override;

private:
    std::vector<std::string> imagesPaths;
    std::string story;
};
