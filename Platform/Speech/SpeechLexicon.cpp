// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Speech/SpeechLexicon.h"

#include "Platform/Core/Log.h"
#include "Platform/Speech/SpokenWords.h"

#include <fmt/format.h>

#include <cctype>

namespace Platform {

namespace {
// Swaps words for their lexicon spelling before synthesis and records which written character each
// spoken one stands for. Add and Apply both pass words through LowerFirst, so keys and lookups
// agree. Apply takes its words from SpokenWords::Split and grows the text and the position map in
// step. Characters are counted as bytes that are not UTF-8 continuation bytes.
std::size_t Characters(std::string_view text)
{
    std::size_t count = 0;
    for (unsigned char c : text) {
        count += (c & 0xC0) != 0x80;
    }
    return count;
}

// The bytes of the first `count` characters of `text`.
std::size_t FirstCharacters(std::string_view text, std::size_t count)
{
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && characters++ == count) {
            return at;
        }
    }
    return text.size();
}

// Lowers an ASCII first letter only; changing a single byte of a longer character would corrupt
// it. "Noah" finds "noah", but "NOAH" becomes "nOAH" and does not.
std::string LowerFirst(std::string_view word)
{
    std::string lowered(word);
    if (!lowered.empty() && static_cast<unsigned char>(lowered[0]) < 0x80) {
        lowered[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowered[0])));
    }
    return lowered;
}
}  // namespace

bool SpeechLexicon::Add(std::string word, std::string spoken)
{
    if (word.size() > MAX_WORD_BYTES || spoken.size() > MAX_SPOKEN_BYTES) {
        Log::Warning(fmt::format("Read aloud: the lexicon entry for \"{0}\" ({1} bytes said for {2}) is longer than an entry may be; "
                                 "left out",
                                 word.substr(0, FirstCharacters(word, 40)), spoken.size(), word.size()));
        return false;
    }
    // A later entry for the same key replaces the earlier one.
    entries[LowerFirst(word)] = std::move(spoken);
    return true;
}

// With "noah" said as "Noe", "Hi Noah!" becomes "Hi Noe!" and the map reads 0, 1, 2, 3, 3, 3, 7,
// 8.
SpeechLexicon::Spoken SpeechLexicon::Apply(std::string_view text) const
{
    Spoken spoken;
    std::size_t byte = 0;
    std::size_t character = 0;
    auto copy = [&](std::size_t until) {
        for (; byte < until; ++byte) {
            unsigned char c = static_cast<unsigned char>(text[byte]);
            if ((c & 0xC0) != 0x80) {
                spoken.writtenCharacter.push_back(character++);
            }
            spoken.text.push_back(text[byte]);
        }
    };
    for (const WordRange& word : SpokenWords::Split(text)) {
        auto found = entries.find(LowerFirst(text.substr(word.begin, word.end - word.begin)));
        if (found == entries.end()) {
            continue;
        }
        copy(word.begin);
        // Every character said instead stands for the word's first character.
        for (std::size_t i = 0, n = Characters(found->second); i < n; ++i) {
            spoken.writtenCharacter.push_back(word.firstCharacter);
        }
        spoken.text += found->second;
        byte = word.end;
        character = word.endCharacter;
    }
    copy(text.size());
    // Maps the position just past the end. It also keeps the map from being empty for an empty
    // text, which SpeechReader relies on when it falls back to the last element.
    spoken.writtenCharacter.push_back(character);
    return spoken;
}

}  // namespace Platform
