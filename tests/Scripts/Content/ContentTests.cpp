// SPDX-License-Identifier: GPL-3.0-or-later
// The content checker: every chapters file that ships must build without a
// single content error, name only pictures that ship, fit the panels, have
// the same shape in all six languages, and be won only by reading (see
// ContentGuards.h). tools/check-content.sh runs it.

#include "Platform/Resources/Resources.h"
#include "Platform/Speech/SpokenWords.h"
#include "Platform/Json/Json.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Commons/ResourcePaths.h"
#include "Scripts/Model/ChaptersFile.h"
#include "Scripts/Model/ImageSelectionLevel.h"
#include "Scripts/Model/LevelKinds.h"
#include "Scripts/Model/ListenAndChooseLevel.h"
#include "Scripts/Model/TilesLevel.h"
#include "Scripts/Model/QuestionsLevel.h"
#include "Scripts/Model/SoundAndRhymeLevel.h"
#include "Scripts/Model/TextSelectionLevel.h"
#include "tests/Scripts/Content/ContentGuards.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string_view>

namespace {

// What the panels can show.
constexpr int kMaxOptions = 4;
constexpr int kMaxQuestions = 4;
constexpr int kMaxAnswers = 4;

// The first entry supplies the shape that the other languages are compared with, so a new order
// changes which file the mismatches are reported against.
const std::vector<std::string> kLanguages = {Constants::LANGUAGE_ESPANOL, Constants::LANGUAGE_ENGLISH, Constants::LANGUAGE_GERMAN,
                                             Constants::LANGUAGE_ITALIAN, Constants::LANGUAGE_FRENCH, Constants::LANGUAGE_PORTUGUESE};

// The language-independent shape of one level: kind, pictures, option counts.
std::string ShapeOf(const Level& level)
{
    std::string shape = fmt::format("{}:{}", LevelTypeName(level.Type()), level.ImagePath().value_or("-"));
    if (auto* image = dynamic_cast<const ImageSelectionLevel*>(&level)) {
        for (auto& picture : image->ImagesPaths()) {
            shape += "," + picture;
        }
    } else if (auto* text = dynamic_cast<const TextSelectionLevel*>(&level)) {
        shape += fmt::format(",{} responses", text->Responses().size());
    } else if (auto* questions = dynamic_cast<const QuestionsLevel*>(&level)) {
        for (auto& question : questions->Questions()) {
            shape += fmt::format(",{} answers", question.Responses().size());
        }
    } else if (auto* listen = dynamic_cast<const ListenAndChooseLevel*>(&level)) {
        // What is heard and its letters are the language's own; only pictures are shared.
        if (listen->ShowsPictures()) {
            for (auto& picture : listen->ImagesPaths()) {
                shape += "," + picture;
            }
        } else {
            shape += fmt::format(",{} responses", listen->Responses().size());
        }
    } else if (auto* sounds = dynamic_cast<const SoundAndRhymeLevel*>(&level)) {
        for (auto& picture : sounds->ImagesPaths()) {
            shape += "," + picture;
        }
    }
    // A word's or sentence's tiles are the language's own: their number is not shared.
    return shape;
}

constexpr std::string_view NO_CHECKS_FOR_KIND = "the checker has no checks for the kind ";

// Problems of one level that the panels would show badly.
std::vector<std::string> FitProblems(const Level& level, GameMode mode)
{
    std::vector<std::string> problems;
    auto needPicture = [&](const std::string& name) {
        if (!Platform::Resources::FindPicture(ResourcePaths::ChapterPicture(mode, level.Chapter(), name))) {
            problems.push_back("missing picture " + ResourcePaths::ChapterPicture(mode, level.Chapter(), name));
        }
    };
    if (level.ImagePath()) {
        needPicture(*level.ImagePath());
    }
    if (auto* image = dynamic_cast<const ImageSelectionLevel*>(&level)) {
        for (auto& picture : image->ImagesPaths()) {
            needPicture(picture);
        }
        if (image->ImagesPaths().size() < 2 || image->ImagesPaths().size() > kMaxOptions) {
            problems.push_back(fmt::format("{} option pictures", image->ImagesPaths().size()));
        }
        if (image->Story().empty()) {
            problems.push_back("empty story");
        }
    } else if (auto* text = dynamic_cast<const TextSelectionLevel*>(&level)) {
        if (text->Responses().size() < 2 || text->Responses().size() > kMaxOptions) {
            problems.push_back(fmt::format("{} option texts", text->Responses().size()));
        }
    } else if (auto* questions = dynamic_cast<const QuestionsLevel*>(&level)) {
        if (questions->Questions().empty() || questions->Questions().size() > kMaxQuestions) {
            problems.push_back(fmt::format("{} questions", questions->Questions().size()));
        }
        for (auto& question : questions->Questions()) {
            if (question.Responses().size() < 2 || question.Responses().size() > kMaxAnswers) {
                problems.push_back(fmt::format("{} answers to \"{}\"", question.Responses().size(), question.Question()));
            }
        }
    } else if (auto* listen = dynamic_cast<const ListenAndChooseLevel*>(&level)) {
        // Nothing but the voice tells what to touch.
        if (!listen->Say() || listen->Say()->empty()) {
            problems.push_back("nothing for the voice to say");
        }
        for (auto& picture : listen->ImagesPaths()) {
            needPicture(picture);
        }
        if (listen->OptionCount() < 3 || listen->OptionCount() > kMaxOptions) {
            problems.push_back(fmt::format("{} options", listen->OptionCount()));
        }
    } else if (auto* sounds = dynamic_cast<const SoundAndRhymeLevel*>(&level)) {
        for (auto& picture : sounds->ImagesPaths()) {
            needPicture(picture);
        }
        if (sounds->ImagesPaths().size() < 3 || sounds->ImagesPaths().size() > kMaxOptions) {
            problems.push_back(fmt::format("{} option pictures", sounds->ImagesPaths().size()));
        }
        if (!sounds->Word() || sounds->Word()->empty()) {
            problems.push_back("no key word");
        }
        for (std::size_t k = 0; k < sounds->Names().size(); ++k) {
            // The voice names each picture: one without a word cannot be told.
            if (sounds->Names()[k].empty()) {
                problems.push_back(fmt::format("option picture {} has no word for the voice", k + 1));
            }
        }
    } else if (auto* tiles = dynamic_cast<const TilesLevel*>(&level)) {
        // The slots the panel has: six for a word's tiles, five for a sentence's words.
        const std::size_t most = level.Type() == LevelType::BuildWord ? 6 : 5;
        if (tiles->Tiles().size() < 2 || tiles->Tiles().size() > most) {
            problems.push_back(fmt::format("{} tiles", tiles->Tiles().size()));
        }
        std::string joined;
        for (std::size_t i = 0; i < tiles->Tiles().size(); ++i) {
            joined += (i == 0 ? "" : tiles->Joiner()) + tiles->Tiles()[i];
        }
        if (!tiles->Answer() || joined != *tiles->Answer()) {
            problems.push_back(fmt::format("the tiles make \"{}\", not \"{}\"", joined, tiles->Answer().value_or("")));
        }
    } else {
        // A kind added to the table is checked here before its content can pass.
        problems.push_back(fmt::format("{}{}", NO_CHECKS_FOR_KIND, LevelTypeName(level.Type())));
    }
    return problems;
}

// One test parameter: mode selects the resource paths, folder labels the failures and names the
// generated test.
struct Collection {
    GameMode mode;
    std::string folder;
};

// The collections being written language by language: their files so far
// are held to everything, and a language not yet written is told, not
// failed. Every other collection ships in all six languages; none is being
// written now (the first steps ship in all six).
const std::set<GameMode> kBeingWritten = {};

// The languages of a collection to check: all six, or those written so far.
std::vector<std::string> LanguagesOf(const Collection& collection)
{
    if (!kBeingWritten.count(collection.mode)) {
        return kLanguages;
    }
    std::vector<std::string> written;
    for (const std::string& language : kLanguages) {
        if (Platform::Resources::LoadText(ResourcePaths::ChaptersFile(collection.mode, language))) {
            written.push_back(language);
        } else {
            std::cout << collection.folder << ": not yet written in " << language << "\n";
        }
    }
    return written;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Collection. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Collection& collection, std::ostream* out) { *out << collection.folder; }

// The chapters file of a collection in one language.
::testing::AssertionResult LoadChapters(const Collection& collection, const std::string& language, Platform::Json& file)
{
    // Returning an AssertionResult lets the caller's ASSERT_TRUE print the reason. The output
    // argument is written only on success.
    auto text = Platform::Resources::LoadText(ResourcePaths::ChaptersFile(collection.mode, language));
    if (!text) {
        return ::testing::AssertionFailure() << "no chapters file";
    }
    auto parsed = Platform::JsonParse(*text);
    if (!parsed || !parsed->is_object()) {
        return ::testing::AssertionFailure() << "not a JSON object";
    }
    file = std::move(*parsed);
    return ::testing::AssertionSuccess();
}

std::vector<Collection> Collections()
{
    std::vector<Collection> result;
    // Each entry of the mode table becomes a parameter, so a mode added there is checked by both
    // tests without a change here.
    for (auto& [mode, folder] : Constants::RESOURCES_CHAPTERS_GAME_MODE_PREFIX) {
        result.push_back({mode, folder});
    }
    return result;
}

class ContentTest : public ::testing::TestWithParam<Collection> {};

}  // namespace

TEST(ContentCheckerTest, EveryKindOfTheTableHasItsChecks)
{
    for (const LevelKind& kind : LevelKinds::All()) {
        Testing::LogCapture log;  // an empty level only logs what it lacks
        auto level = kind.build(1, 1, Platform::Json::object(), 0);
        for (const std::string& problem : FitProblems(*level, GameMode::Bible)) {
            EXPECT_EQ(problem.find(NO_CHECKS_FOR_KIND), std::string::npos) << problem;
        }
    }
}

TEST_P(ContentTest, EveryLanguageBuildsCleanlyFitsThePanelsAndHasTheSameShape)
{
    const Collection& collection = GetParam();
    std::vector<std::vector<std::string>> reference;  // shapes per chapter, from the first language
    const std::vector<std::string> languages = LanguagesOf(collection);
    ASSERT_FALSE(languages.empty());
    for (const std::string& language : languages) {
        SCOPED_TRACE(collection.folder + " in " + language);
        Platform::Json file;
        ASSERT_TRUE(LoadChapters(collection, language, file));
        int chapters = ChaptersFile::CountChapters(file);
        EXPECT_GE(chapters, 1);

        std::vector<std::vector<std::string>> shapes;
        for (int number = 1; number <= chapters; ++number) {
            Testing::LogCapture log;
            auto chapter = ChaptersFile::BuildChapter(file, number, {});
            ASSERT_TRUE(chapter);
            for (auto& error : log.Errors()) {
                ADD_FAILURE() << error;
            }
            std::vector<std::string> chapterShapes;
            for (auto& level : chapter->Levels()) {
                for (auto& problem : FitProblems(*level, collection.mode)) {
                    ADD_FAILURE() << "chapter " << number << " level " << level->Number() << ": " << problem;
                }
                chapterShapes.push_back(ShapeOf(*level));
            }
            EXPECT_EQ(chapterShapes.size(), file[Constants::JSON_CHAPTER_PREFIX_KEY + std::to_string(number)].size());
            shapes.push_back(std::move(chapterShapes));
        }
        // The first steps are written anew in each language, in that
        // language's own teaching order: their shapes differ by design.
        if (collection.mode == GameMode::FirstSteps) {
            continue;
        }
        if (reference.empty()) {
            reference = shapes;
        } else {
            EXPECT_EQ(shapes, reference) << "differs from " << languages.front();
        }
    }
}


TEST_P(ContentTest, EveryLanguageIsWonByReadingNotByGuessing)
{
    const Collection& collection = GetParam();
    // Every language's chapters, so that a level can be read beside itself in the others.
    std::vector<std::vector<std::shared_ptr<Chapter>>> chapters;
    const std::vector<std::string> languages = LanguagesOf(collection);
    for (const std::string& language : languages) {
        Platform::Json file;
        ASSERT_TRUE(LoadChapters(collection, language, file)) << language;
        Testing::LogCapture log;  // build errors are the other test's to report
        chapters.emplace_back();
        for (int number = 1; number <= ChaptersFile::CountChapters(file); ++number) {
            chapters.back().push_back(ChaptersFile::BuildChapter(file, number, {}));
            ASSERT_TRUE(chapters.back().back());
        }
    }
    std::ifstream tsv(std::string(STORY_CONTENT_SOURCES) + "/" + collection.folder + ".pictures.tsv");
    auto pictures = ContentGuards::PictureFeatures::Parse(std::string(std::istreambuf_iterator<char>(tsv), {}));

    std::vector<std::string> giveaways;
    for (std::size_t l = 0; l < languages.size(); ++l) {
        const std::string& language = languages[l];
        ContentGuards::LongestShare share;
        ContentGuards::Tells tells;
        int longSentences = 0;
        for (std::size_t c = 0; c < chapters[l].size(); ++c) {
            auto& levels = chapters[l][c]->Levels();
            for (std::size_t i = 0; i < levels.size(); ++i) {
                const Level& level = *levels[i];
                std::vector<const Level*> others;
                for (std::size_t o = 0; o < languages.size(); ++o) {
                    if (o != l && c < chapters[o].size() && i < chapters[o][c]->Levels().size()) {
                        others.push_back(chapters[o][c]->Levels()[i].get());
                    }
                }
                share.Add(level);
                for (auto& sentence : ContentGuards::LongSentences(level)) {
                    ++longSentences;
                    std::string where = fmt::format("{} chapter {} level {}: a sentence of {}", language, c + 1, level.Number(), sentence);
                    giveaways.push_back(where);
                }
                tells.Add(level, language == Constants::LANGUAGE_GERMAN, others, pictures);
                if (auto problem = ContentGuards::CardPictureAmongOptions(level)) {
                    giveaways.push_back(fmt::format("{} chapter {} level {}: {}", language, c + 1, level.Number(), *problem));
                }
            }
        }
        std::cout << fmt::format("{} {}: the right answer is the longest in {}\n", collection.folder, language, share.Describe());
        std::cout << fmt::format("{} {}: sentences over {} words: {}\n", collection.folder, language,
                                 ContentGuards::kMaxSentenceWords, longSentences);
        for (auto& line : tells.Lines()) {
            std::cout << fmt::format("{} {}: {}\n", collection.folder, language, line);
        }
        if (share.TooHigh()) {
            giveaways.push_back(fmt::format("{}: the right answer is the longest in {}, above {:.0f} %", language, share.Describe(),
                                            ContentGuards::kMaxLongestShare * 100));
        }
        for (auto& problem : tells.Problems()) {
            giveaways.push_back(language + ": " + problem);
        }
    }
    if (pictures.Empty()) {
        std::cout << collection.folder << ": no picture descriptions to compare pictures by\n";
    }
    for (auto& giveaway : giveaways) {
        ADD_FAILURE() << giveaway;
    }
}

// A lexicon entry is matched to whole written words (first letter in either
// case); one that matches no word of its language's stories is misspelt or
// stale, and the name it was meant for is said wrongly.
TEST(ContentLexiconTest, EveryLexiconWordIsAWordOfItsLanguagesStories)
{
    auto lowerFirst = [](std::string word) {
        if (!word.empty() && word[0] >= 'A' && word[0] <= 'Z') {
            word[0] = static_cast<char>(word[0] - 'A' + 'a');
        }
        return word;
    };
    for (const Platform::InterfaceLanguage& language : Constants::LANGUAGES) {
        SCOPED_TRACE(language.name);
        std::set<std::string> words;
        for (const Collection& collection : Collections()) {
            auto text = Platform::Resources::LoadText(ResourcePaths::ChaptersFile(collection.mode, language.name));
            if (!text && kBeingWritten.count(collection.mode)) {
                continue;  // not yet written in this language
            }
            ASSERT_TRUE(text) << collection.folder;
            for (auto& range : Platform::SpokenWords::Split(*text)) {
                words.insert(lowerFirst(text->substr(range.begin, range.end - range.begin)));
            }
        }
        auto voice = Platform::Resources::LoadText("Speech/" + language.FileName());
        ASSERT_TRUE(voice);
        auto json = Platform::JsonParse(*voice);
        ASSERT_TRUE(json && json->is_object() && json->contains("lexicon"));
        for (auto& [word, spoken] : (*json)["lexicon"].items()) {
            EXPECT_TRUE(words.count(lowerFirst(word))) << "\"" << word << "\" is in no story";
        }
    }
}

// The folder becomes part of the test name, so GoogleTest needs it to be unique, not empty and
// free of characters such as spaces or slashes.
INSTANTIATE_TEST_SUITE_P(Collections, ContentTest, ::testing::ValuesIn(Collections()),
                         [](const ::testing::TestParamInfo<Collection>& info) { return info.param.folder; });
