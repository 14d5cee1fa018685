// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Listening/ReadingGrammar.h"

#include <algorithm>
#include <set>

namespace Platform {

ReadingGrammar ReadingGrammar::Build(const std::vector<bool>& pronounced, const std::vector<std::size_t>& sentenceStarts,
                                     std::size_t phones, std::size_t from, const Weights& weights)
{
    ReadingGrammar grammar;
    const std::size_t words = pronounced.size();
    grammar.states = words + 1;
    grammar.start = std::min(from, words);
    grammar.final = words;
    auto say = [&](std::size_t state, std::size_t word, double probability) {
        if (word >= words || probability <= 0.0) {
            return;
        }
        if (pronounced[word]) {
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
        // Going back: the words just before, then the start of the sentence
        // being read and of the text.
        std::set<std::size_t> targets;
        for (std::size_t back = 1; back <= 3 && back <= state; ++back) {
            targets.insert(state - back);
        }
        for (std::size_t word : targets) {
            say(state, word, weights.back);
        }
        std::set<std::size_t> starts{0};
        for (std::size_t start : sentenceStarts) {
            if (start < state) {
                starts = {0, start};
            }
        }
        for (std::size_t start : starts) {
            if (start < state && !targets.count(start)) {
                say(state, start, weights.sentenceStart);
            }
        }
        for (std::size_t phone = 0; phone < phones && weights.other > 0.0; ++phone) {
            grammar.arcs.push_back({state, state, Kind::Phone, phone, weights.other / static_cast<double>(phones)});
        }
    }
    return grammar;
}

}  // namespace Platform
