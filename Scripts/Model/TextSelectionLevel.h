// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Model/Level.h"

#include <vector>

// Look at a picture, touch the text that describes it (the first of Responses).
class TextSelectionLevel : public Level {
public:
    TextSelectionLevel(int chapter, int number, const Platform::Json& json, int progress);

    const std::vector<std::string>& Responses() const { return responses; }
    int GetAmountStars() const override { return MostStarsOf(responses.size()); }

protected:
    void LoadJson() override;

private:
    std::vector<std::string> responses;
};
