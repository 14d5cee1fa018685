// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Model/Level.h"
#include "Scripts/Model/LevelQuestion.h"

#include <vector>

// Read a story, then answer its questions one by one.
class QuestionsLevel : public Level {
public:
    QuestionsLevel(int chapter, int number, const Platform::Json& json, int progress);

    const std::string& Title() const { return title; }
    const std::string& Story() const { return story; }
    const std::vector<LevelQuestion>& Questions() const { return questions; }
    int GetAmountStars() const override { return MostStarsOf(questions.size()); }

protected:
    void LoadJson() override;

private:
    std::string title;
    std::string story;
    std::vector<LevelQuestion> questions;
};
