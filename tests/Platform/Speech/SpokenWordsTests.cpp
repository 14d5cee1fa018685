// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Speech/SpeechLexicon.h"
#include "Platform/Speech/SpokenWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::SpeechLexicon;
using Platform::SpokenWords;
using Platform::WordEvent;
using Platform::WordRange;

std::vector<std::string> WordsOf(const std::string& text)
{
    std::vector<std::string> words;
    for (const WordRange& range : SpokenWords::Split(text)) {
        words.push_back(text.substr(range.begin, range.end - range.begin));
    }
    return words;
}

struct SplitCase {
    const char* language;
    std::string text;
    std::vector<std::string> words;
};

TEST(SpokenWordsTest, SplitsTheWrittenWordsOfEveryLanguage)
{
    const std::vector<SplitCase> cases = {
        {"Español", "¿Dónde está Noé? ¡Aquí!", {"Dónde", "está", "Noé", "Aquí"}},
        {"Español", "«Niño», dijo—y se fue…", {"Niño", "dijo", "y", "se", "fue"}},
        {"English", "Noah's ark, \"big\" and 'wet'.", {"Noah's", "ark", "big", "and", "wet"}},
        {"German", "Über die Brücke gehen Äpfel – „schön“.", {"Über", "die", "Brücke", "gehen", "Äpfel", "schön"}},
        {"Italian", "L'arca dell’uomo è già qui.", {"L'arca", "dell’uomo", "è", "già", "qui"}},
        {"French", "Noé bâtit l'arche d'Adam. Là-bas « oui » !", {"Noé", "bâtit", "l'arche", "d'Adam", "Là-bas", "oui"}},
        {"Portuguese", "Coração, irmã - pão.", {"Coração", "irmã", "pão"}},
        {"none", "  ", {}},
        {"none", "'-' 12", {"12"}},
    };
    for (const SplitCase& item : cases) {
        EXPECT_EQ(WordsOf(item.text), item.words) << item.language << ": " << item.text;
    }
}

TEST(SpokenWordsTest, RangesCountBytesAndCharacters)
{
    auto words = SpokenWords::Split("¿Dónde?");
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0], (WordRange{2, 8, 1, 6}));  // ¿ is two bytes, ó two more
}

TEST(SpokenWordsTest, EventsFindTheirWordsByPosition)
{
    // As the synthesiser reports this French line: one event for "l", one for
    // "d", one for "Là" of "Là-bas" and none for "Adam" or "bas".
    std::string text = "Noé bâtit l'arche d'Adam. Là-bas « oui »";
    auto words = SpokenWords::Split(text);
    ASSERT_EQ(words.size(), 6u);
    std::vector<WordEvent> events = {{0, 0.0}, {4, 0.2}, {10, 0.46}, {18, 0.75}, {26, 1.4}, {35, 1.85}};
    auto starts = SpokenWords::Align(words, events, 2.5);
    EXPECT_EQ(starts, (std::vector<double>{0.0, 0.2, 0.46, 0.75, 1.4, 1.85}));
}

TEST(SpokenWordsTest, WordsWithoutEventsAreInterpolatedAndTimeNeverGoesBack)
{
    std::string text = "uno dos tres cuatro";
    auto words = SpokenWords::Split(text);
    // "dos" and "tres" get no event; a repeated event at "cuatro"'s position
    // with an earlier time is ignored.
    std::vector<WordEvent> events = {{0, 0.0}, {13, 1.2}, {13, 0.1}};
    auto starts = SpokenWords::Align(words, events, 2.0);
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_DOUBLE_EQ(starts[3], 1.2);
    EXPECT_GT(starts[1], 0.0);
    EXPECT_GT(starts[2], starts[1]);
    EXPECT_LT(starts[2], 1.2);
    // Proportional to characters: "uno " is 4 of the 13 characters before "cuatro".
    EXPECT_NEAR(starts[1], 1.2 * 4.0 / 13.0, 1e-9);

    // Events stop early (the text is still being synthesised): the rest
    // follows at the rate of the words before.
    auto partial = SpokenWords::Align(words, {{0, 0.0}, {4, 0.4}}, -1.0);
    EXPECT_GT(partial[2], 0.4);
    EXPECT_GT(partial[3], partial[2]);

    EXPECT_EQ(SpokenWords::WordAt(starts, -0.1), -1);
    EXPECT_EQ(SpokenWords::WordAt(starts, 0.0), 0);
    EXPECT_EQ(SpokenWords::WordAt(starts, 1.3), 3);
}

TEST(SpeechLexiconTest, SaysTheRespellingAndMapsPositionsBackToTheWrittenWords)
{
    SpeechLexicon lexicon;
    lexicon.Add("Isaac", "Áisac");
    auto spoken = lexicon.Apply("Dios e isaac.");
    EXPECT_EQ(spoken.text, "Dios e Áisac.");
    // "Áisac" starts at character 7 of both texts; the "." after it is
    // character 12 of both; a lexicon of another length would shift them.
    EXPECT_EQ(spoken.writtenCharacter[7], 7u);
    EXPECT_EQ(spoken.writtenCharacter[12], 12u);

    lexicon.Add("Abraham", "[[a:brah'am]]");
    auto phonemes = lexicon.Apply("Abraham vio");
    EXPECT_EQ(phonemes.text, "[[a:brah'am]] vio");
    std::size_t vio = phonemes.text.find("vio");
    EXPECT_EQ(phonemes.writtenCharacter[vio], 8u);
    EXPECT_EQ(phonemes.writtenCharacter[3], 0u);
    EXPECT_EQ(lexicon.Apply("Abrahams").text, "Abrahams");  // whole words only
}

}  // namespace
