// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Words the synthesiser says badly, with what to say instead: a respelling
// in the same language or espeak phonemes in [[ ]]. Words match whole and
// without regard to case of their first letter.
class SpeechLexicon {
public:
    // Longer entries are no respelling of one word; they are left out (logged).
    static constexpr std::size_t MAX_WORD_BYTES = 64;
    static constexpr std::size_t MAX_SPOKEN_BYTES = 120;
    // False (and logged) when the entry is past those bounds and was left out.
    bool Add(std::string word, std::string spoken);
    bool Empty() const { return entries.empty(); }
    std::size_t Size() const { return entries.size(); }

    struct Spoken {
        std::string text;
        // For every character of `text` (and one past its end), the character
        // of the written text it stands for, so that the synthesiser's
        // positions find the written words again.
        std::vector<std::size_t> writtenCharacter;
    };
    Spoken Apply(std::string_view text) const;

private:
    std::map<std::string, std::string, std::less<>> entries;
};

}  // namespace Platform
