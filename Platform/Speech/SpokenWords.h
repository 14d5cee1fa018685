// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace Platform {

// A written word of a text: its UTF-8 byte range and its character range.
// Apostrophes and hyphens between letters belong to the word ("l'arche",
// "d'Adam", "Là-bas"); punctuation such as ¿ ¡ « » and quotation marks
// does not.
struct WordRange {
    std::size_t begin = 0;  // bytes
    std::size_t end = 0;
    std::size_t firstCharacter = 0;  // characters (code points)
    std::size_t endCharacter = 0;
    friend bool operator==(const WordRange&, const WordRange&) = default;
};

// Where the synthesiser said a word starts: a character position in the
// spoken text and the time from the start of the utterance.
struct WordEvent {
    std::size_t character = 0;
    double seconds = 0.0;
};

class SpokenWords {
public:
    static std::vector<WordRange> Split(std::string_view text);

    // The start time of every word. The synthesiser's events do not come one
    // per written word (elisions, hyphens and inverted marks split or merge
    // them), so each event is given to the word that contains or follows its
    // position; a word that gets none is placed between its neighbours in
    // proportion to its characters, and after the last event up to `length`
    // seconds (when known, else at the rate of the words before).
    static std::vector<double> Align(const std::vector<WordRange>& words, const std::vector<WordEvent>& events,
                                     double length);

    // The word being spoken at `seconds`: the last one that has started, or
    // -1 before the first.
    static int WordAt(const std::vector<double>& starts, double seconds);
};

}  // namespace Platform
