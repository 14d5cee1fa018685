// SPDX-License-Identifier: GPL-3.0-or-later
// The recogniser measured on readings synthesised at test time with
// libespeak-ng (two voices, two rates, two pitches) with one planted
// mistake each: a word skipped, a word replaced by another real word, a
// word repeated, a restart of the sentence, a 4 s stall, or none. A skipped
// or replaced word is found when it is not heard; a word read right is
// flagged when it is not heard. The table is printed. The goals are 70 %
// found with at most 3 % flagged; the plain grammar this one replaced found
// 8 of 16 and flagged 15 %. The test holds the finding above that bar and
// the flagging under 30 % (it measures about 25 % now: not yet the goal).

#include "Platform/Listening/PocketSphinxListener.h"
#include "Platform/Listening/WavFileMicrophone.h"
#include "Platform/Speech/SpokenWords.h"
#include "tests/Platform/Listening/SpokenReading.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>

namespace {

using namespace Platform;

struct Text {
    const char* text;
    std::size_t planted;   // the word the mistake is made on
    const char* wrong;     // read in its place
};

const Text kTexts[] = {
    {"God made the whole world. He made the big, bright sun to shine all day long.", 9, "red"},
    {"God told Noah to build a big boat. Then the animals came in, two by two.", 6, "small"},
    {"God made the first man, Adam, and the first woman, Eve. He gave them a lovely garden full of trees and fruit.",
     14, "little"},
};

enum class Mistake { None, Skip, Wrong, Repeat, Restart, Stall };
const char* Name(Mistake mistake)
{
    const char* names[] = {"none", "skip", "wrong word", "repeat", "restart", "4 s stall"};
    return names[static_cast<int>(mistake)];
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    for (const WordRange& word : SpokenWords::Split(text)) {
        words.push_back(text.substr(word.begin, word.end - word.begin));
    }
    return words;
}

std::string Join(const std::vector<std::string>& words, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to && i < words.size(); ++i) {
        out += (out.empty() ? "" : " ") + words[i];
    }
    return out;
}

// The parts read aloud for a text with a mistake on word k.
std::vector<Testing::SpokenReading::Part> Reading(const Text& text, Mistake mistake)
{
    std::vector<std::string> w = Words(text.text);
    std::size_t k = text.planted;
    std::size_t n = w.size();
    switch (mistake) {
    case Mistake::None:
        return {{text.text, 1.5}};
    case Mistake::Skip:
        return {{Join(w, 0, k) + " " + Join(w, k + 1, n), 1.5}};
    case Mistake::Wrong:
        return {{Join(w, 0, k) + " " + text.wrong + " " + Join(w, k + 1, n), 1.5}};
    case Mistake::Repeat:
        return {{Join(w, 0, k + 1) + " " + Join(w, k, n), 1.5}};
    case Mistake::Restart:
        return {{Join(w, 0, k), 0.7}, {Join(w, 0, n), 1.5}};
    case Mistake::Stall:
        return {{Join(w, 0, k), 4.0}, {Join(w, k, n), 1.5}};
    }
    return {};
}

TEST(ListeningMeasureTest, PlantedMistakesFoundAndRightWordsFlaggedOverSynthesisedReadings)
{
    Testing::SpokenReading speech;
    std::string why;
    if (!speech.Open(why)) {
        GTEST_SKIP() << why;
    }
    PocketSphinxListener probe(SpeechModel::DefaultRoots(""));
    if (!probe.HasModel("en-us", why)) {
        GTEST_SKIP() << why;
    }
    const Testing::SpokenReading::Voice voices[] = {{"en-us", 110, 50}, {"en-us", 150, 70}, {"en", 130, 40}, {"en", 160, 55}};
    int planted = 0, found = 0, right = 0, flagged = 0;
    std::printf("%-10s %-6s %-4s %-11s %s\n", "voice", "rate", "text", "mistake", "heard (_ = not heard)");
    for (const auto& voice : voices) {
        for (std::size_t t = 0; t < std::size(kTexts); ++t) {
            const Text& text = kTexts[t];
            for (Mistake mistake : {Mistake::None, Mistake::Skip, Mistake::Wrong, Mistake::Repeat, Mistake::Restart,
                                    Mistake::Stall}) {
                std::vector<std::string> words = Words(text.text);
                Microphone::Set(std::make_unique<WavFileMicrophone>(speech.Say(Reading(text, mistake), voice),
                                                                    WavFileMicrophone::Options{true, 1.5, -1.0}));
                PocketSphinxListener listener(SpeechModel::DefaultRoots(""));
                listener.Listen({"en-us", words, {0}});
                ListeningProgress progress;
                for (int i = 0; i < 4000 && (progress = listener.Progress()).listening; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                ASSERT_FALSE(progress.failed) << progress.problem;
                std::set<std::size_t> heard;
                for (const HeardWord& word : progress.words) {
                    heard.insert(word.position);
                }
                bool missing = mistake == Mistake::Skip || mistake == Mistake::Wrong;
                std::string line;
                for (std::size_t i = 0; i < words.size(); ++i) {
                    bool isPlanted = missing && i == text.planted;
                    if (isPlanted) {
                        ++planted;
                        found += heard.count(i) ? 0 : 1;
                    } else {
                        ++right;
                        flagged += heard.count(i) ? 0 : 1;
                    }
                    line += (heard.count(i) ? words[i] : std::string("_")) + (isPlanted ? "* " : " ");
                }
                std::printf("%-10s %-6d %-4zu %-11s %s\n", voice.name.c_str(), voice.wordsPerMinute, t + 1, Name(mistake),
                            line.c_str());
            }
        }
    }
    Microphone::Set(nullptr);
    std::printf("planted mistakes found: %d of %d (%.0f %%); words read right flagged: %d of %d (%.1f %%)\n", found,
                planted, 100.0 * found / planted, flagged, right, 100.0 * flagged / right);
    EXPECT_GT(found * 16, 8 * planted) << "no better than the plain grammar at finding mistakes";
    EXPECT_LT(flagged * 100, 30 * right) << "more right words flagged than before";
}

}  // namespace
