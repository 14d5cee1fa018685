// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

namespace Platform {

// What a reader may say while reading a text aloud, as a network of states:
// state i means "words before i are behind, word i comes next"; state
// `words` is the end of the text. From each state the reader may say the
// next word (most likely), skip one or two, or say something else: any run
// of the model's phones, which keeps a wrong word from being taken for the
// right one. Going back (a repeat, a restart) comes after a pause, where
// the listener starts a new grammar: its entry state leads, without a
// sound, to the word expected, the two before it, and the start of the
// sentence and of the text. (Back arcs inside one grammar let the decoder
// loop on a word it had heard, and cost a quarter of the words read right
// in the synthesised readings.) A word the dictionary cannot pronounce is
// passed without a sound of its own. Probabilities are per state; they need
// not sum to 1 (the rest is the chance of stopping there).
struct ReadingGrammar {
    enum class Kind { Word, Phone, Pass };
    struct Arc {
        std::size_t from = 0;
        std::size_t to = 0;
        Kind kind = Kind::Word;
        std::size_t item = 0;  // the word's position, or the phone's index
        double probability = 0.0;
    };

    std::size_t states = 0;
    std::size_t start = 0;  // the entry state
    std::size_t final = 0;
    std::vector<Arc> arcs;

    struct Weights {
        // Set on readings synthesised in several voices: a garbage path any
        // dearer lets wrong words through as right, any cheaper eats right ones.
        double next = 0.9;
        double skipOne = 0.03;
        double skipTwo = 0.005;
        double other = 0.001;  // something else, shared among the phones
        // From the entry state.
        double resume = 0.9;           // the word expected
        double back = 0.03;            // each of the two words before it
        double sentenceStart = 0.02;   // the start of its sentence
        double textStart = 0.01;
        double ahead = 0.002;  // each later word: a reader the decoder lost

    };

    // `pronounced[i]`: whether word i has a pronunciation; `sentenceStarts`:
    // the positions that begin a sentence; `phones`: how many phones the
    // garbage path may use; `from`: the word expected first.
    static ReadingGrammar Build(const std::vector<bool>& pronounced, const std::vector<std::size_t>& sentenceStarts,
                                std::size_t phones, std::size_t from, const Weights& weights);
    static ReadingGrammar Build(const std::vector<bool>& pronounced, const std::vector<std::size_t>& sentenceStarts,
                                std::size_t phones, std::size_t from)
    {
        return Build(pronounced, sentenceStarts, phones, from, Weights{});
    }
};

}  // namespace Platform
