// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Listening/ReadingGrammar.h"

#include <algorithm>
#include <set>

namespace Platform {

// Lays out the network in two steps: the arcs out of each reading state, then the silent arcs out
// of the entry state. Numbering follows from the text's length: 5 words give states 0 to 6, where
// 5 is the end and 6 the entry. A `from` past the end is taken as the end.
ReadingGrammar ReadingGrammar::Build(const std::vector<bool>& pronounced, const std::vector<std::size_t>& sentenceStarts,
                                     std::size_t phones, std::size_t from, const Weights& weights)
{
    ReadingGrammar grammar;
    const std::size_t words = pronounced.size();
    from = std::min(from, words);
    grammar.states = words + 2;
    grammar.final = words;
    grammar.start = words + 1;
    // Saying `word` leads to the state just after it, so a skip is an ordinary arc: word 5 said
    // from state 3 leads to state 6.
    auto say = [&](std::size_t state, std::size_t word, double probability) {
        if (word < words && probability > 0.0 && pronounced[word]) {
            grammar.arcs.push_back({state, word + 1, Kind::Word, word, probability});
        }
    };
    for (std::size_t state = 0; state <= words; ++state) {
        if (state < words) {
            if (pronounced[state]) {
                say(state, state, weights.next);
            } else {
                grammar.arcs.push_back({state, state + 1, Kind::Pass, state, 1.0});
            }
            say(state, state + 1, weights.skipOne);
            say(state, state + 2, weights.skipTwo);
        }
        // With no phones the body never runs, so the share is never divided by zero.
        for (std::size_t phone = 0; phone < phones && weights.other > 0.0; ++phone) {
            grammar.arcs.push_back({state, state, Kind::Phone, phone, weights.other / static_cast<double>(phones)});
        }
    }
    // The entry: where the reader may take up the text after a pause.
    std::set<std::size_t> entered;
    auto enter = [&](std::size_t state, double probability) {
        // The first weight given to a state wins. With `from` 1, state 0 enters as one word back,
        // and its later weights as sentence and text start are dropped.
        if (probability > 0.0 && entered.insert(state).second) {
            grammar.arcs.push_back({grammar.start, state, Kind::Pass, state, probability});
        }
    };
    enter(from, weights.resume);
    for (std::size_t back = 1; back <= 2 && back <= from; ++back) {
        enter(from - back, weights.back);
    }
    std::size_t sentence = 0;
    for (std::size_t start : sentenceStarts) {
        if (start <= from) {
            sentence = std::max(sentence, start);
        }
    }
    enter(sentence, weights.sentenceStart);
    enter(0, weights.textStart);
    for (std::size_t later = from + 1; later < words; ++later) {
        enter(later, weights.ahead);
    }
    return grammar;
}

}  // namespace Platform
