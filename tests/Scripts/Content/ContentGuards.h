// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ways a child could win a level without reading it, counted or caught on
// built levels: the right answer being the longest or the shortest option,
// the option most like the story, the only one naming a person of the
// story, the option that shares something with every other, and a picture
// level whose card picture is one of its options.

#include "Scripts/Model/Level.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ContentGuards {

// Above this share of items whose right answer is the longest, tapping the
// longest option beats reading. With three or four options chance is 25-33 %.
constexpr double kMaxLongestShare = 0.40;

// Characters as a reader sees them: UTF-8 code points, not bytes.
std::size_t CodePoints(std::string_view text);

// The right answer (the first option) is longer than every other option.
bool RightAnswerIsLongest(const std::vector<std::string>& options);

// How often the right answer is the longest, over text-selection levels and
// over the questions of questions levels.
struct LongestShare {
    int textLevels = 0;
    int textLongest = 0;
    int questions = 0;
    int questionsLongest = 0;

    void Add(const Level& level);
    int Items() const { return textLevels + questions; }
    int Longest() const { return textLongest + questionsLongest; }
    double Share() const { return Items() == 0 ? 0.0 : static_cast<double>(Longest()) / Items(); }
    bool TooHigh() const { return Share() > kMaxLongestShare; }
    // "12/34 = 35 % (text selection 3/10, questions 9/24)"
    std::string Describe() const;
};

// The problem of an image-selection level whose own picture, shown on its
// card in the level grid, is also one of its options; none otherwise.
std::optional<std::string> CardPictureAmongOptions(const Level& level);

// A beginning reader loses the thread of a longer sentence.
constexpr int kMaxSentenceWords = 14;

// The sentences of a level's texts (story, title, options, questions) longer
// than kMaxSentenceWords words. A word is a run between spaces that holds a
// letter or digit, so "l'arche" and "Là-bas" are one word each.
std::vector<std::string> LongSentences(const Level& level);

// --- The tells a guesser can use without reading -------------------------
// Each tell points at one option (its index) or at none. A tell is a problem
// when it points at the right answer (the first option) too often: a child
// who follows it then wins without reading.

// Above these shares of items the tell beats reading. With three or four
// options chance is 25-33 %.
constexpr double kMaxShortestShare = 0.40;
constexpr double kMaxOverlapShare = 0.45;
constexpr double kMaxHubShare = 0.40;
constexpr double kMaxPeopleShare = 0.15;

// Words as a reader compares them: lower case, split at spaces, punctuation
// and apostrophes (l'arche gives l and arche).
std::vector<std::string> Words(std::string_view text);

// The option strictly longer (shorter) in characters than every other, or -1.
int LongestOption(const std::vector<std::string>& options);
int ShortestOption(const std::vector<std::string>& options);

// The option that shares strictly the most distinct words with the story,
// or -1 on a tie or when none shares a word.
int BestOverlapOption(const std::vector<std::string>& options, std::string_view story);

// The people of a story: words written with a capital inside a sentence (not
// after . ! ? : or an opening quotation mark), but not "I". In a language that
// writes every noun with a capital (German), a word counts only when one of
// the same story's other languages (`others`) writes it too. Lower case.
std::set<std::string> PeopleOf(std::string_view story, bool nounsCapitalised, const std::vector<std::string>& others);

// The only option that names one of `people`, or -1.
int OnlyOptionNaming(const std::vector<std::string>& options, const std::set<std::string>& people);

// The hub: the only option that shares a feature with every other option
// (two or more others), or -1. Features of a text are its words.
int HubOption(const std::vector<std::set<std::string>>& features);
std::vector<std::set<std::string>> WordFeatures(const std::vector<std::string>& options);

// What a picture shows, from tools/content/<collection>.pictures.tsv: the
// words of its name and of the drawn elements, and the
// colours its description names.
class PictureFeatures {
public:
    // Reads the tsv text (header line first); rows of other collections are
    // not mixed in, so one object per collection.
    static PictureFeatures Parse(std::string_view tsv);
    // Empty when the picture is not listed.
    std::set<std::string> Of(int chapter, const std::string& name) const;
    bool Empty() const { return pictures.empty(); }

private:
    std::map<std::pair<int, std::string>, std::set<std::string>> pictures;
};

// How often one tell points at the right answer and at a wrong option.
struct TellCount {
    int items = 0;
    int right = 0;
    int wrong = 0;

    void Count(int pointed);
    double Share() const { return items == 0 ? 0.0 : static_cast<double>(right) / items; }
    // "12/34 = 35 % (a wrong option 3)"
    std::string Describe() const;
};

// Every tell of one collection in one language.
struct Tells {
    TellCount shortest;    // text levels and questions
    TellCount overlap;     // questions: best word overlap with the story
    TellCount people;      // questions: the only option naming a person of the story
    TellCount textHub;     // text levels
    TellCount pictureHub;  // picture levels whose story is a sentence, when the pictures are described

    // `others`: the same level in the collection's other languages (for
    // PeopleOf), may be empty; `pictures`: may be empty.
    void Add(const Level& level, bool nounsCapitalised, const std::vector<const Level*>& others,
             const PictureFeatures& pictures);
    // One line per tell, and the tells above their bounds.
    std::vector<std::string> Lines() const;
    std::vector<std::string> Problems() const;
};

}  // namespace ContentGuards
