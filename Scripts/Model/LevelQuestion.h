// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// One question of a questions level; the first response is the right one.
class LevelQuestion {
public:
    LevelQuestion(std::string question, std::vector<std::string> responses)
        : question(std::move(question)), responses(std::move(responses))
    {
    }
    const std::string& Question() const { return question; }
    const std::vector<std::string>& Responses() const { return responses; }

private:
    std::string question;
    std::vector<std::string> responses;
};
