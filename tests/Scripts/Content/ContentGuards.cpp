// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/Scripts/Content/ContentGuards.h"

#include "Scripts/Model/ImageSelectionLevel.h"
#include "Scripts/Model/ListenAndChooseLevel.h"
#include "Scripts/Model/QuestionsLevel.h"
#include "Scripts/Model/SoundAndRhymeLevel.h"
#include "Scripts/Model/TextSelectionLevel.h"

#include <fmt/format.h>

#include <algorithm>

namespace ContentGuards {

// Length is measured in characters, not bytes, so "né" counts 2 although it takes 3 bytes.
// Comparing bytes would make an option look longer just because it has accents. A combining accent
// stored as its own code point counts separately.
std::size_t CodePoints(std::string_view text)
{
    // Every byte but the continuation bytes (10xxxxxx) starts a code point.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

// Relies on the right answer standing first in the list. It must be strictly longer than the rest:
// lengths 9, 7, 4 give true, 9, 9, 4 give false.
bool RightAnswerIsLongest(const std::vector<std::string>& options)
{
    // An empty list has no front(), and with a single option all_of would run over nothing and
    // return true.
    if (options.size() < 2) {
        return false;
    }
    const std::size_t right = CodePoints(options.front());
    return std::all_of(options.begin() + 1, options.end(), [&](const std::string& other) { return CodePoints(other) < right; });
}

// A text level counts as one item, a questions level as one item per question. Other kinds of
// level leave the counters untouched, so they don't dilute the share.
void LongestShare::Add(const Level& level)
{
    if (auto* text = dynamic_cast<const TextSelectionLevel*>(&level)) {
        ++textLevels;
        textLongest += RightAnswerIsLongest(text->Responses()) ? 1 : 0;
    } else if (auto* questionsLevel = dynamic_cast<const QuestionsLevel*>(&level)) {
        for (auto& question : questionsLevel->Questions()) {
            ++questions;
            questionsLongest += RightAnswerIsLongest(question.Responses()) ? 1 : 0;
        }
    }
}

std::string LongestShare::Describe() const
{
    return fmt::format("{}/{} = {:.0f} % (text selection {}/{}, questions {}/{})", Longest(), Items(), Share() * 100, textLongest,
                       textLevels, questionsLongest, questions);
}

// Reports a level whose own picture also appears among the pictures to choose from. Nullopt means
// there is no such clash, or the level is of a kind without picture options.
std::optional<std::string> CardPictureAmongOptions(const Level& level)
{
    // Points at the list the level returns, so nothing is copied; null afterwards means none of
    // the three kinds matched.
    const std::vector<std::string>* pictures = nullptr;
    if (auto* image = dynamic_cast<const ImageSelectionLevel*>(&level)) {
        pictures = &image->ImagesPaths();
    } else if (auto* listen = dynamic_cast<const ListenAndChooseLevel*>(&level)) {
        pictures = &listen->ImagesPaths();
    } else if (auto* sounds = dynamic_cast<const SoundAndRhymeLevel*>(&level)) {
        pictures = &sounds->ImagesPaths();
    }
    if (!pictures || !level.ImagePath()) {
        return std::nullopt;
    }
    const auto& options = *pictures;
    auto found = std::find(options.begin(), options.end(), *level.ImagePath());
    if (found == options.end()) {
        return std::nullopt;
    }
    // The iterator distance starts at 0, so 1 is added: a match in the first place reads "option 1
    // of 4".
    return fmt::format("card picture \"{}\" is option {} of {}", *found, found - options.begin() + 1, options.size());
}

}  // namespace ContentGuards

namespace ContentGuards {

namespace {

// Turns UTF-8 into code points so that the callers can test whole characters. "é" is C3 A9: the
// lead byte announces two bytes and gives 3, then 3 << 6 | 0x29 makes 0xE9. A byte that is no
// valid lead is taken as a code point of its own, so the loop moves on even in malformed text.
std::vector<char32_t> Decode(std::string_view text)
{
    std::vector<char32_t> points;
    std::size_t at = 0;
    while (at < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[at]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
        // three, 0x07 for four.
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        // The second bound stops the read at the end of the text when a sequence is cut short.
        for (std::size_t i = at + 1; i < at + length && i < text.size(); ++i) {
            value = value << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
        }
        points.push_back(value);
        at += length;
    }
    return points;
}

// Appends to out without clearing it, so a word can be built up letter by letter. 0xE9 becomes C3
// A9, the reverse of Decode.
void Encode(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Letters of the Latin scripts the stories are written in.
bool IsLetter(char32_t c)
{
    // Digits count as letters, so "12" is a word. 0xD7 and 0xF7 are the signs × and ÷, which sit
    // in the middle of the accented letters.
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'ß' || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
           (c >= U'0' && c <= U'9');
}

// French sets a no-break space (or a narrow one) inside « » and before ! ? : ;
bool IsSpace(char32_t c) { return c == U' ' || c == U'\n' || c == 0xA0 || c == 0x202F; }

// Covers the same capitals as Lower; extend the two together, or a word could be marked
// capitalised yet keep its capital in the lower-case spelling.
bool IsUpper(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x152; }

char32_t Lower(char32_t c)
{
    // In both ranges the small letter lies 0x20 above its capital, as É 0xC9 and é 0xE9. Without
    // the exception for 0xD7, × would turn into ÷.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return c + 0x20;
    }
    return c == 0x152 ? 0x153 : c;  // Œ
}

// Broader than the sentence ends in LongSentences: colons and quotation marks count too, because a
// word after them may be capitalised without being a name.
bool EndsSentence(char32_t c)
{
    return c == U'.' || c == U'!' || c == U'?' || c == U':' || c == U'“' || c == U'„' || c == U'«' || c == U'"' || c == U'¿' ||
           c == U'¡' || c == U'‘' || c == U'…';
}

// The flags keep what lower-casing loses: whether the word was written with a capital and whether
// its position alone could explain that. PeopleOf needs both.
struct Word {
    std::string lower;
    bool capitalised = false;
    bool sentenceStart = false;
};

// Cuts at whatever is not a letter, so "l'ami" gives "l" and "ami". In "Anna ran. Ben saw Mia" the
// words anna and ben are marked as sentence starts, while mia is capitalised without being one.
std::vector<Word> Split(std::string_view text)
{
    std::vector<Word> words;
    bool start = true;  // the next word begins a sentence
    Word current;
    bool inWord = false;
    // Does nothing between words, so a run of spaces or punctuation adds no empty words.
    auto finish = [&] {
        if (inWord) {
            words.push_back(std::move(current));
            current = {};
            inWord = false;
        }
    };
    for (char32_t c : Decode(text)) {
        if (IsLetter(c)) {
            if (!inWord) {
                inWord = true;
                current.capitalised = IsUpper(c);
                current.sentenceStart = start;
                // Cleared by the first word only; spaces and commas before that word leave the
                // flag standing.
                start = false;
            }
            Encode(Lower(c), current.lower);
            continue;
        }
        finish();
        if (EndsSentence(c)) {
            start = true;
        }
    }
    // Stores a last word that runs up to the end of the text.
    finish();
    return words;
}

// Repeats are dropped, so a word used three times in an option counts once when Shared compares
// it.
std::set<std::string> DistinctWords(std::string_view text)
{
    std::set<std::string> set;
    for (auto& word : Words(text)) {
        set.insert(word);
    }
    return set;
}

int Shared(const std::set<std::string>& a, const std::set<std::string>& b)
{
    int count = 0;
    for (auto& word : a) {
        count += b.count(word) ? 1 : 0;
    }
    return count;
}

// The index of the strictly greatest value, or -1 on a tie or when it is 0.
int UniqueGreatest(const std::vector<long>& values)
{
    int best = -1;
    bool tie = false;
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        if (best < 0 || values[i] > values[best]) {
            best = i;
            // A new maximum cancels ties among smaller values: {5, 5, 7} gives 2, whereas {3, 5,
            // 5} gives -1.
            tie = false;
        } else if (values[i] == values[best]) {
            tie = true;
        }
    }
    // best is still -1 for an empty list, and testing that first keeps values[best] from being
    // read.
    return best < 0 || tie || values[best] <= 0 ? -1 : best;
}

// Empty fields are kept so that later columns don't shift: "a\t\tb" gives three parts. An empty
// text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// Left out of picture names and elements; otherwise two pictures would seem related just by
// sharing "the" or "person".
const std::set<std::string> kNotFeatures = {"a", "an", "the", "of", "with", "and", "in", "on", "front", "person"};
// The only words Parse takes from the fifth column.
const std::set<std::string> kColours = {"red",  "green", "blue",  "yellow", "white", "black", "brown", "grey",
                                        "gray", "pink",  "orange", "purple", "golden"};

}  // namespace

// Keeps order and repeats, so the size of the result is the word count of the text.
std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    for (auto& word : Split(text)) {
        words.push_back(std::move(word.lower));
    }
    return words;
}

int LongestOption(const std::vector<std::string>& options)
{
    std::vector<long> lengths;
    for (auto& option : options) {
        lengths.push_back(static_cast<long>(CodePoints(option)));
    }
    return options.size() < 2 ? -1 : UniqueGreatest(lengths);
}

// Turns lengths round so that UniqueGreatest can find the minimum: lengths 9, 4, 7 become 1, 6, 3,
// which picks index 1. Two equally short options give -1.
int ShortestOption(const std::vector<std::string>& options)
{
    // The longest of the options measured as "longer than the longest" is the shortest.
    std::size_t longest = 0;
    for (auto& option : options) {
        longest = std::max(longest, CodePoints(option));
    }
    std::vector<long> shortness;
    for (auto& option : options) {
        // longest is the maximum of these same lengths, so the unsigned subtraction can't wrap.
        shortness.push_back(static_cast<long>(longest - CodePoints(option)) + 1);
    }
    return options.size() < 2 ? -1 : UniqueGreatest(shortness);
}

// Counts distinct words in common with the story. Gives -1 when the best options tie or when none
// shares a word.
int BestOverlapOption(const std::vector<std::string>& options, std::string_view story)
{
    auto storyWords = DistinctWords(story);
    std::vector<long> shared;
    for (auto& option : options) {
        shared.push_back(Shared(DistinctWords(option), storyWords));
    }
    return UniqueGreatest(shared);
}

// Takes a capital inside a sentence as the sign of a name, so a name that only opens sentences is
// missed. Where nouns are capitalised too, the word must also occur in one of the other stories;
// with no others the result is then empty. Names come back in lower case, ready to compare with
// DistinctWords.
std::set<std::string> PeopleOf(std::string_view story, bool nounsCapitalised, const std::vector<std::string>& others)
{
    std::set<std::string> otherWords;
    for (auto& other : others) {
        for (auto& word : Words(other)) {
            otherWords.insert(word);
        }
    }
    std::set<std::string> people;
    for (auto& word : Split(story)) {
        // "I" is written with a capital anywhere in an English sentence and names nobody.
        if (word.capitalised && !word.sentenceStart && word.lower != "i" &&
            (!nounsCapitalised || otherWords.count(word.lower))) {
            people.insert(word.lower);
        }
    }
    return people;
}

int OnlyOptionNaming(const std::vector<std::string>& options, const std::set<std::string>& people)
{
    int only = -1;
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        if (Shared(DistinctWords(options[i]), people) > 0) {
            // A second option with a name means the names no longer single one out.
            if (only >= 0) {
                return -1;
            }
            only = i;
        }
    }
    return only;
}

std::vector<std::set<std::string>> WordFeatures(const std::vector<std::string>& options)
{
    // Little words (the, and, el, der, il, le, de...) join every sentence and
    // say nothing a guesser can see: only words of four letters or more count.
    std::vector<std::set<std::string>> features;
    for (auto& option : options) {
        std::set<std::string> words;
        for (auto& word : DistinctWords(option)) {
            // Counted in characters: "été" has 3 and is dropped, though it takes 5 bytes.
            if (CodePoints(word) >= 4) {
                words.insert(word);
            }
        }
        features.push_back(std::move(words));
    }
    return features;
}

// Finds the one option that has something in common with each of the others. With {cat, hat},
// {cat}, {hat} the first is the hub, since the other two share nothing. If one word occurs in all
// the options, each of them qualifies and the result is -1.
int HubOption(const std::vector<std::set<std::string>>& features)
{
    // Between two options sharing is mutual, so neither could stand out.
    if (features.size() < 3) {
        return -1;
    }
    int hub = -1;
    for (int i = 0; i < static_cast<int>(features.size()); ++i) {
        bool sharesWithAll = true;
        for (int j = 0; j < static_cast<int>(features.size()) && sharesWithAll; ++j) {
            sharesWithAll = i == j || Shared(features[i], features[j]) > 0;
        }
        if (sharesWithAll) {
            if (hub >= 0) {
                return -1;
            }
            hub = i;
        }
    }
    return hub;
}

// Reads tab-separated rows: chapter, picture name, a column not used here, elements parted by '|',
// and a text searched for colours. Rows with fewer than five columns are skipped.
PictureFeatures PictureFeatures::Parse(std::string_view tsv)
{
    PictureFeatures result;
    bool header = true;
    for (auto& line : Split(tsv, '\n')) {
        // The first line is dropped whatever it holds, as is the empty part after a final line
        // break.
        if (header || line.empty()) {
            header = false;
            continue;
        }
        auto columns = Split(line, '\t');
        if (columns.size() < 5) {
            continue;
        }
        std::set<std::string> features;
        auto addWords = [&](std::string_view text) {
            for (auto& word : Words(text)) {
                if (!kNotFeatures.count(word)) {
                    features.insert(word);
                }
            }
        };
        // Works on a copy, because the key stored below must keep the underscores that callers of
        // Of pass in.
        std::string name = columns[1];
        std::replace(name.begin(), name.end(), '_', ' ');
        addWords(name);
        for (auto element : Split(columns[3], '|')) {
            // The background (sky, grass, room) is behind most scenes alike.
            if (auto bg = element.find("bg="); bg != std::string::npos) {
                // Drops everything up to the ';' that closes the background: "bg=sky;dog@left"
                // becomes "dog@left", then "dog" below. With no ';' the whole element goes.
                auto end = element.find(';', bg);
                element = end == std::string::npos ? "" : element.substr(end + 1);
            }
            // Without an '@', find returns npos and substr keeps the whole element.
            addWords(element.substr(0, element.find('@')));
        }
        for (auto& word : Words(columns[4])) {
            if (kColours.count(word)) {
                features.insert(word);
            }
        }
        // A later row with the same chapter and name replaces the earlier one, and atoi turns a
        // chapter that is not a number into 0.
        result.pictures[{std::atoi(columns[0].c_str()), columns[1]}] = std::move(features);
    }
    return result;
}

// An unknown picture yields an empty set, which shares nothing; a single one among the options
// therefore makes HubOption return -1.
std::set<std::string> PictureFeatures::Of(int chapter, const std::string& name) const
{
    auto found = pictures.find({chapter, name});
    return found == pictures.end() ? std::set<std::string>{} : found->second;
}

// Collects the texts of a level according to its kind, then walks through them character by
// character. Words here are stretches between spaces with at least one letter or digit, so "l'ami"
// is one word, unlike in Split, and a lone dash is none.
std::vector<std::string> LongSentences(const Level& level)
{
    std::vector<std::string> texts;
    if (auto* image = dynamic_cast<const ImageSelectionLevel*>(&level)) {
        texts.push_back(image->Story());
    } else if (auto* text = dynamic_cast<const TextSelectionLevel*>(&level)) {
        texts = text->Responses();
    } else if (auto* questions = dynamic_cast<const QuestionsLevel*>(&level)) {
        texts = {questions->Title(), questions->Story()};
        for (auto& question : questions->Questions()) {
            texts.push_back(question.Question());
            texts.insert(texts.end(), question.Responses().begin(), question.Responses().end());
        }
    }
    std::vector<std::string> long_;
    for (auto& text : texts) {
        std::string sentence;
        int words = 0;
        bool inWord = false;
        bool wordHasLetter = false;
        // Resets both flags, so a second call in a row adds nothing; endSentence relies on that
        // when a space came just before.
        auto endWord = [&] {
            words += inWord && wordHasLetter ? 1 : 0;
            inWord = wordHasLetter = false;
        };
        auto endSentence = [&] {
            endWord();
            // A sentence of exactly kMaxSentenceWords words still passes.
            if (words > kMaxSentenceWords) {
                long_.push_back(fmt::format("{} words: {}", words, sentence));
            }
            sentence.clear();
            words = 0;
        };
        auto points = Decode(text);
        for (std::size_t i = 0; i < points.size(); ++i) {
            char32_t c = points[i];
            if (IsSpace(c)) {
                endWord();
                // Spaces before the first character are dropped, so the reported sentence starts
                // with its text.
                if (!sentence.empty()) {
                    sentence += ' ';
                }
                continue;
            }
            Encode(c, sentence);
            inWord = true;
            wordHasLetter = wordHasLetter || IsLetter(c);
            // A sentence ends at . ! ? … and takes the closing quotation marks
            // after it, with the space French sets before them.
            if (c == U'.' || c == U'!' || c == U'?' || c == U'…') {
                std::size_t next = i + 1;
                auto closing = [](char32_t mark) { return mark == U'”' || mark == U'»' || mark == U'"' || mark == U'’'; };
                // In "« Oui ! »" the space after '!' is taken because » follows it, then » itself.
                // Otherwise the mark would be carried over into the next sentence.
                while (next < points.size() && (closing(points[next]) ||
                                                (IsSpace(points[next]) && next + 1 < points.size() && closing(points[next + 1])))) {
                    Encode(points[next], sentence);
                    ++next;
                }
                // Steps back by one because the loop's ++i follows; with no closing marks i stays
                // as it was.
                i = next - 1;
                endSentence();
            }
        }
        // Checks a text that stops without an end mark, such as a title.
        endSentence();
    }
    return long_;
}

// Takes the index a guessing rule picked: 0 is the right answer, above 0 a wrong one. With -1 the
// rule picked nothing, which still counts as an item but neither as right nor wrong.
void TellCount::Count(int pointed)
{
    ++items;
    right += pointed == 0 ? 1 : 0;
    wrong += pointed > 0 ? 1 : 0;
}

std::string TellCount::Describe() const
{
    return fmt::format("{}/{} = {:.0f} % (a wrong option {})", right, items, Share() * 100, wrong);
}

// Applies each guessing rule to the kinds of level it suits and counts what it picks. The options
// must come with the right answer first, since Count treats index 0 as right.
void Tells::Add(const Level& level, bool nounsCapitalised, const std::vector<const Level*>& others,
                const PictureFeatures& pictures)
{
    if (auto* text = dynamic_cast<const TextSelectionLevel*>(&level)) {
        shortest.Count(ShortestOption(text->Responses()));
        textHub.Count(HubOption(WordFeatures(text->Responses())));
    } else if (auto* questionsLevel = dynamic_cast<const QuestionsLevel*>(&level)) {
        std::vector<std::string> otherStories;
        // Only stories of questions levels are gathered; PeopleOf uses them to tell names from
        // other capitalised nouns.
        for (const Level* other : others) {
            if (auto* same = dynamic_cast<const QuestionsLevel*>(other)) {
                otherStories.push_back(same->Story());
            }
        }
        auto people = PeopleOf(questionsLevel->Story(), nounsCapitalised, otherStories);
        for (auto& question : questionsLevel->Questions()) {
            shortest.Count(ShortestOption(question.Responses()));
            overlap.Count(BestOverlapOption(question.Responses(), questionsLevel->Story()));
            // The local set named people hides the member, hence this->.
            this->people.Count(OnlyOptionNaming(question.Responses(), people));
        }
    } else if (auto* image = dynamic_cast<const ImageSelectionLevel*>(&level)) {
        // Levels whose story is a single word are left out, as are all picture levels when no
        // descriptions were loaded; pictureHub.items can then stay 0, which Lines words
        // differently.
        if (!pictures.Empty() && Words(image->Story()).size() > 1) {
            std::vector<std::set<std::string>> features;
            for (auto& picture : image->ImagesPaths()) {
                features.push_back(pictures.Of(level.Chapter(), picture));
            }
            pictureHub.Count(HubOption(features));
        }
    }
}

// Reports every tell, whether or not it is within its bound; Problems picks out the ones that are
// not.
std::vector<std::string> Tells::Lines() const
{
    std::vector<std::string> lines = {
        "the right answer is the shortest in " + shortest.Describe(),
        "questions: the right answer shares the most words with the story in " + overlap.Describe(),
        "questions: the right answer is the only one naming a person of the story in " + people.Describe(),
        "text levels: the right answer is the one sharing words with every other in " + textHub.Describe(),
    };
    lines.push_back(pictureHub.items == 0 ? "sentence picture levels: none, or no described pictures to compare"
                        : "sentence picture levels: the right picture is the one sharing a feature with every other in " +
                              pictureHub.Describe());
    return lines;
}

std::vector<std::string> Tells::Problems() const
{
    std::vector<std::string> problems;
    auto check = [&](const TellCount& tell, double bound, const char* name) {
        // A share exactly at the bound is accepted.
        if (tell.Share() > bound) {
            problems.push_back(fmt::format("{}: {}, above {:.0f} %", name, tell.Describe(), bound * 100));
        }
    };
    check(shortest, kMaxShortestShare, "the right answer is the shortest");
    check(overlap, kMaxOverlapShare, "the right answer shares the most words with the story");
    check(people, kMaxPeopleShare, "the right answer is the only one naming a person of the story");
    check(textHub, kMaxHubShare, "the right text shares words with every other");
    check(pictureHub, kMaxHubShare, "the right picture shares a feature with every other");
    return problems;
}

}  // namespace ContentGuards
