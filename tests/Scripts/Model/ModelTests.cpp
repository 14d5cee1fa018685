// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/Chapter.h"
#include "Platform/Json/Json.h"
#include "Scripts/Model/ChaptersFile.h"
#include "Scripts/Model/ImageSelectionLevel.h"
#include "Scripts/Model/LevelKinds.h"
#include "Scripts/Model/BuildWordLevel.h"
#include "Scripts/Model/ListenAndChooseLevel.h"
#include "Scripts/Model/SoundAndRhymeLevel.h"
#include "Scripts/Model/WordOrderLevel.h"
#include "Scripts/Model/QuestionsLevel.h"
#include "Scripts/Model/TextSelectionLevel.h"
#include "Scripts/Model/User.h"
#include "tests/Support/TestSupport.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <fstream>
#include <set>
#include <sstream>

using Platform::Json;
using ::testing::ElementsAre;

namespace {

// Checks how chapter JSON becomes levels, what is logged and left empty when content is missing or
// malformed, and how a User is written and read back. The JSON is inline text or, through Fixture,
// a file opened by a relative path, so the tests must run from the directory that holds tests/.
// The chapter tests start a LogCapture before building anything, because the errors logged during
// the build are part of what they compare. Levels are then examined by number, or cast to their
// own kind to read the members that only that kind has.
Json Fixture(const std::string& name)
{
    std::ifstream in("tests/Scripts/Model/Fixtures/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

// Returns the numbers in list order, so a skipped level shows as a gap, as in 1, 3.
std::vector<int> Numbers(const Chapter& chapter)
{
    std::vector<int> numbers;
    for (auto& level : chapter.Levels()) {
        numbers.push_back(level->Number());
    }
    return numbers;
}

// Casting to a reference throws std::bad_cast when the level is of another kind, so a wrong kind
// fails the test at once. The result refers into the chapter's level and must not outlive it.
template <class T>
const T& As(const std::shared_ptr<Level>& level)
{
    return dynamic_cast<const T&>(*level);
}

}  // namespace

TEST(ChapterTest, AnUnsupportedTypeIsSkippedAndTheOthersKeepTheirNumbers)
{
    Testing::LogCapture log;
    Json levels = Json::parse(R"([
      { "type": 1, "image": "a", "response1": "x", "response2": "y" },
      { "type": 99, "image": "b" },
      { "type": 1, "image": "c", "response1": "x", "response2": "y", "response3": "z" } ])");
    // Progress is keyed by level number, which is the position in the JSON counted from 1, not the
    // index in Levels(). Key 3 therefore reaches Levels()[1]; renumbering after a skip would
    // attach saved stars to the wrong level.
    Chapter chapter(1, levels, {{3, 2}});
    EXPECT_THAT(Numbers(chapter), ElementsAre(1, 3));
    EXPECT_EQ(chapter.Levels()[1]->Progress(), 2);
    // The next level is the next one that was built, so level 1 leads over the unsupported level 2
    // to level 3.
    EXPECT_EQ(chapter.GetNextLevel(*chapter.Levels()[0]), chapter.Levels()[1]);
    // Null marks the end of the chapter.
    EXPECT_EQ(chapter.GetNextLevel(*chapter.Levels()[1]), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], R"(Chapter number 1, Level number 2 type not supported. Type: 99. Json: {"type":99,"image":"b"})");
}

TEST(LevelKindsTest, EachRowIsFoundByItsNumberBuildsItsKindAndNamesIt)
{
    std::set<long long> numbers;
    std::set<std::string_view> names;
    for (const LevelKind& kind : LevelKinds::All()) {
        SCOPED_TRACE(kind.name);
        const long long number = static_cast<long long>(kind.type);
        // insert reports false in second when the value was already there, which is how a
        // duplicate row is caught.
        EXPECT_TRUE(numbers.insert(number).second) << "two rows share a number";
        EXPECT_TRUE(names.insert(kind.name).second) << "two rows share a name";
        EXPECT_FALSE(kind.label.empty());
        // Addresses are compared, so the lookups must return the table's own row and not a copy of
        // it.
        EXPECT_EQ(LevelKinds::FindNumber(number), &kind);
        EXPECT_EQ(LevelKinds::Find(kind.type), &kind);
        EXPECT_EQ(&LevelKinds::All()[*LevelKinds::IndexOf(kind.type)], &kind);
        EXPECT_EQ(LevelTypeName(kind.type), kind.name);

        // A chapter makes a level of the row's kind from its number, and its faults name the kind.
        Testing::LogCapture log;
        // The level has a type and nothing else, so a row passes only if its kind logs at least
        // one missing key and still builds a level.
        Chapter chapter(1, Json::array({Json{{"type", number}}}), {{1, 0}});
        ASSERT_EQ(chapter.Levels().size(), 1u);
        EXPECT_EQ(chapter.Levels()[0]->Type(), kind.type);
        ASSERT_FALSE(log.Errors().empty());
        EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr(fmt::format("of type {} does not contain", kind.name)));
    }
    // A number no row has is no kind, and is named by its number.
    const long long unknown = *numbers.rbegin() + 1;
    // The set is ordered, so its last element is the largest number and one more belongs to no
    // row.
    EXPECT_EQ(LevelKinds::FindNumber(unknown), nullptr);
    EXPECT_EQ(LevelKinds::FindNumber(-1), nullptr);
    EXPECT_EQ(LevelTypeName(static_cast<LevelType>(unknown)), std::to_string(unknown));
    EXPECT_FALSE(LevelKinds::IndexOf(static_cast<LevelType>(unknown)));
}

TEST(ChapterTest, EveryContentFaultIsLoggedOnceAndTheLevelBuiltEmpty)
{
    Testing::LogCapture log;
    Json file = Fixture("Faults.json");
    EXPECT_EQ(ChaptersFile::CountChapters(file), 1);
    // An absent chapter gives null and logs an error. As this call comes before the build of
    // chapter 1, its message is the first in the list below.
    EXPECT_EQ(ChaptersFile::BuildChapter(file, 2, {}), nullptr);
    auto chapter = ChaptersFile::BuildChapter(file, 1, {});
    ASSERT_NE(chapter, nullptr);
    // Of seven entries, three have no usable type and are dropped: number 2 has none, 3 has 99 and
    // 7 has the text "two". Missing content, unlike a missing type, still leaves a level.
    EXPECT_THAT(Numbers(*chapter), ElementsAre(1, 4, 5, 6));

    const auto& image = As<ImageSelectionLevel>(chapter->Levels()[0]);
    EXPECT_THAT(image.ImagesPaths(), ElementsAre("cat", "car"));  // image4 after a gap is ignored
    // Two pictures remain, so 2 - 1 = 1 star; the ignored picture does not raise it.
    EXPECT_EQ(image.GetAmountStars(), 1);
    EXPECT_EQ(image.Type(), LevelType::ImageSelection);

    const auto& text = As<TextSelectionLevel>(chapter->Levels()[1]);
    // A missing image is an empty optional, distinct from an image with an empty name.
    EXPECT_EQ(text.ImagePath(), std::nullopt);
    EXPECT_EQ(text.GetAmountStars(), 1);

    const auto& questions = As<QuestionsLevel>(chapter->Levels()[2]);
    // The first question lacks its text and the second its responses. Both stay in the list,
    // because stars are counted per question: two questions give 2 even though one has no
    // responses.
    ASSERT_EQ(questions.Questions().size(), 2u);
    EXPECT_EQ(questions.Questions()[0].Question(), "");
    EXPECT_THAT(questions.Questions()[0].Responses(), ElementsAre("Noah", "Jonah"));
    EXPECT_TRUE(questions.Questions()[1].Responses().empty());
    EXPECT_EQ(questions.GetAmountStars(), 2);

    const auto& noQuestions = As<QuestionsLevel>(chapter->Levels()[3]);
    EXPECT_TRUE(noQuestions.Questions().empty());
    // With no questions the maximum is 0, not the -1 of a picture level without options.
    EXPECT_EQ(noQuestions.GetAmountStars(), 0);

    // The order is part of the check: errors follow the levels, and within a level the order in
    // which its members are read. A level with two missing keys logs two lines, as number 6 does.
    // StartsWith is used where the rest of the JSON excerpt does not matter.
    EXPECT_THAT(log.Errors(),
                ElementsAre("Chapter or json key chapter2 is not present in the chapters json. Json: " + Platform::JsonExcerpt(file),
                            R"(Chapter number 1, Level number 2 does not contain the json key "type". Json: {"image":"no_type"})",
                            R"(Chapter number 1, Level number 3 type not supported. Type: 99. Json: {"type":99,"image":"odd"})",
                            R"(Level number 4 of type TextSelection does not contain the json key "image". Json: {"type":1,"response1":"A dog runs.","response2":"A cat sleeps."})",
                            ::testing::StartsWith(R"(Level number 5 of type Questions does not contain the json key "question". Json: )"),
                            ::testing::StartsWith(R"(Level number 5 of type Questions does not contain the json key "responses". Json: )"),
                            R"(Level number 6 of type Questions does not contain the json key "story". Json: {"type":2,"image":"sea","title":"The sea"})",
                            R"(Level number 6 of type Questions does not contain the json key "questions". Json: {"type":2,"image":"sea","title":"The sea"})",
                            R"(Chapter number 1, Level number 7 type not supported. Type: two. Json: {"type":"two","image":"words"})"));
}

// The first steps' kinds read their own members; what a level lacks is logged and left empty.
TEST(ChapterTest, TheFirstStepsKindsReadTheirMembers)
{
    Testing::LogCapture log;
    Chapter chapter(1, Json::parse(R"([
      {"type": 3, "image": "a", "say": "mmm", "response1": "m", "response2": "s", "response3": "a"},
      {"type": 3, "image": "a", "say": "cat", "image1": "cat", "image2": "dog", "response1": "not read"},
      {"type": 3, "image": "a", "response1": "m", "response2": "s"},
      {"type": 5, "image": "cat", "word": "cat", "tiles": ["c", "a", "t"]},
      {"type": 6, "image": "cat", "sentence": "The cat sits.", "tiles": ["The", 2, "", null]},
      {"type": 5, "image": "cat", "word": "cat", "tiles": "cat"},
      {"type": 4, "task": "rhyme", "word": "cat", "image": "cat", "image1": "hat", "name1": "hat", "image2": "dog"},
      {"type": 4, "task": "ends", "word": "sun", "image": "sun", "image1": "sock", "name1": "sock"} ])"),
                    {});
    // All eight entries are built, so from here on the index is the level number less one.
    ASSERT_EQ(chapter.Levels().size(), 8u);
    const auto& rhyme = As<SoundAndRhymeLevel>(chapter.Levels()[6]);
    EXPECT_EQ(rhyme.GetTask(), SoundAndRhymeLevel::Task::Rhyme);
    EXPECT_EQ(rhyme.Word(), "cat");
    // Names and pictures are paired by index. image2 has no name2, so an empty name holds its
    // place, and the gap is logged as level 7's error.
    EXPECT_THAT(rhyme.Names(), ElementsAre("hat", ""));  // as many words as pictures
    EXPECT_EQ(rhyme.GetAmountStars(), 1);
    // The unknown task "ends" falls back to Start; the level stays usable and the log names the
    // rejected value.
    EXPECT_EQ(As<SoundAndRhymeLevel>(chapter.Levels()[7]).GetTask(), SoundAndRhymeLevel::Task::Start);
    const auto& letters = As<ListenAndChooseLevel>(chapter.Levels()[0]);
    EXPECT_EQ(letters.Say(), "mmm");
    EXPECT_FALSE(letters.ShowsPictures());
    EXPECT_THAT(letters.Responses(), ElementsAre("m", "s", "a"));
    // Pictures are the options when there are any: the level shows nothing else.
    const auto& pictures = As<ListenAndChooseLevel>(chapter.Levels()[1]);
    EXPECT_TRUE(pictures.ShowsPictures());
    EXPECT_THAT(pictures.ImagesPaths(), ElementsAre("cat", "dog"));
    // response1 is present in the JSON but dropped without an error, because pictures take
    // precedence over written responses.
    EXPECT_TRUE(pictures.Responses().empty());
    EXPECT_EQ(pictures.GetAmountStars(), 1);
    const auto& silent = As<ListenAndChooseLevel>(chapter.Levels()[2]);
    // A missing "say" is an empty optional and is logged; the level keeps its responses.
    EXPECT_EQ(silent.Say(), std::nullopt);

    const auto& word = As<BuildWordLevel>(chapter.Levels()[3]);
    EXPECT_EQ(word.Answer(), "cat");
    EXPECT_THAT(word.Tiles(), ElementsAre("c", "a", "t"));
    // Three tiles make three steps. The three stars are a separate figure that merely matches
    // here.
    EXPECT_EQ(word.Steps(), 3);
    EXPECT_EQ(word.GetAmountStars(), 3);
    // An empty tile could never be touched in its place: it is left out, and said so.
    const auto& sentence = As<WordOrderLevel>(chapter.Levels()[4]);
    EXPECT_EQ(sentence.Answer(), "The cat sits.");
    // The number 2 is taken as the text "2", while the empty text and the null are both dropped.
    // That is why the same message for level 5 is expected twice below.
    EXPECT_THAT(sentence.Tiles(), ElementsAre("The", "2"));
    // A sentence's tiles are joined with a space, so "The" and "cat" make "The cat".
    EXPECT_EQ(sentence.Joiner(), " ");
    const auto& notAList = As<BuildWordLevel>(chapter.Levels()[5]);
    // Text in place of a list is not split into letters: it counts as no tiles, and therefore as
    // no stars.
    EXPECT_TRUE(notAList.Tiles().empty());
    EXPECT_EQ(notAList.GetAmountStars(), 0);

    // Levels 1, 2 and 4 log nothing, so the ignored response1 of level 2 must not appear here.
    EXPECT_THAT(log.Errors(),
                ElementsAre(R"(Level number 3 of type ListenAndChoose does not contain the json key "say". Json: {"type":3,"image":"a","response1":"m","response2":"s"})",
                            ::testing::StartsWith("Level number 5 of type WordOrder: an empty tile is left out."),
                            ::testing::StartsWith("Level number 5 of type WordOrder: an empty tile is left out."),
                            ::testing::StartsWith(R"(Level number 6 of type BuildWord: "tiles" is not a list; it is read as none.)"),
                            ::testing::StartsWith(R"(Level number 7 of type SoundAndRhyme does not contain the json key "name2".)"),
                            ::testing::StartsWith(R"(Level number 8 of type SoundAndRhyme: the task "ends" is neither "start" nor "rhyme"; it is read as "start".)")));
}

TEST(ChapterTest, ProgressIsReadAtBuildAndRefreshedOnlyWhereGiven)
{
    Testing::LogCapture log;
    Json levels = Json::parse(R"([
      { "type": 0, "image": "a", "story": "s", "image1": "a", "image2": "b", "image3": "c" },
      { "type": 1, "image": "b", "response1": "x", "response2": "y", "response3": "z", "response4": "w" },
      { "type": 0, "image": "c", "story": "s" } ])");
    // Key 7 matches no level of this chapter and is passed over without an error. Level 2 has no
    // entry and starts at 0.
    Chapter chapter(2, levels, {{1, 2}, {7, 3}});
    EXPECT_EQ(chapter.Levels()[0]->Progress(), 2);
    EXPECT_EQ(chapter.Levels()[1]->Progress(), 0);
    // Four responses give 4 - 1 = 3.
    EXPECT_EQ(chapter.Levels()[1]->GetAmountStars(), 3);
    EXPECT_EQ(chapter.Levels()[2]->GetAmountStars(), -1);  // no option at all
    // An empty map means nothing to update, not a reset: level 1 keeps its 2 stars.
    chapter.RefreshProgress({});
    EXPECT_EQ(chapter.Levels()[0]->Progress(), 2);
    // Only level 2 is named, so level 1 must keep its stars here as well.
    chapter.RefreshProgress({{2, 1}});
    EXPECT_EQ(chapter.Levels()[0]->Progress(), 2);
    EXPECT_EQ(chapter.Levels()[1]->Progress(), 1);
    // An empty list is a valid chapter with no levels, so it logs no error.
    EXPECT_EQ(Chapter(3, Json::array(), {}).Levels().size(), 0u);
    EXPECT_TRUE(log.Errors().empty());
}

TEST(ChapterTest, SavedStarsAreShownWithinWhatTheLevelCanGive)
{
    Testing::LogCapture log;
    // Four options give three stars; no option gives none.
    Json levels = Json::parse(R"([
      { "type": 1, "image": "a", "response1": "w", "response2": "x", "response3": "y", "response4": "z" },
      { "type": 1, "image": "b", "response1": "w", "response2": "x", "response3": "y", "response4": "z" },
      { "type": 1, "image": "c", "response1": "w", "response2": "x", "response3": "y", "response4": "z" },
      { "type": 0, "image": "d", "story": "s" } ])");
    // Saved stars are held between 0 and the level's maximum: 2147483647 becomes 3, -5 becomes 0
    // and 3 stays. The fourth level has a maximum of -1, and its saved 1 must show as 0, not as
    // -1.
    Chapter chapter(1, levels, {{1, 2147483647}, {2, -5}, {3, 3}, {4, 1}});
    std::vector<int> shown;
    for (auto& level : chapter.Levels()) {
        shown.push_back(level->Progress());
    }
    EXPECT_THAT(shown, ElementsAre(3, 0, 3, 0));
    // Out-of-range stars are corrected silently; they are not a content fault.
    EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
    // A refresh applies the same limits as the build, so 99 shows as 3.
    chapter.RefreshProgress({{3, 99}});
    EXPECT_EQ(chapter.Levels()[2]->Progress(), 3);
}

TEST(ChapterTest, NullIsAbsentNotTheTextNullAndAListThatIsNotOneIsLogged)
{
    Testing::LogCapture log;
    Json levels = Json::parse(R"([
      { "type": 0, "image": null, "story": "s", "image1": "a", "image2": null, "image3": "c" },
      { "type": 2, "image": "q", "title": null, "story": "s",
        "questions": [ { "question": null, "responses": ["yes", null, "no"] } ] } ])");
    Chapter chapter(1, levels, {});
    const auto& image = As<ImageSelectionLevel>(chapter.Levels()[0]);
    EXPECT_EQ(image.ImagePath(), std::nullopt);
    // A null ends the run of numbered pictures just as a missing key does, so image3 after it is
    // not read. One picture is left, which gives 1 - 1 = 0 stars.
    EXPECT_THAT(image.ImagesPaths(), ElementsAre("a"));
    EXPECT_EQ(image.GetAmountStars(), 0);
    const auto& questions = As<QuestionsLevel>(chapter.Levels()[1]);
    EXPECT_EQ(questions.Title(), "");
    EXPECT_EQ(questions.Questions()[0].Question(), "");
    // Inside a list a null is only left out and reading goes on, so "no" after it is kept, unlike
    // image3 above.
    EXPECT_THAT(questions.Questions()[0].Responses(), ElementsAre("yes", "no"));
    auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 5u);
    // One message per null: two in the first level and three in the second. The null inside the
    // list is reported under the key of the list itself, "responses".
    for (const char* key : {"image", "image2", "title", "question", "responses"}) {
        EXPECT_TRUE(log.HasError("null for the json key \"" + std::string(key) + "\"")) << key;
    }

    // Without this the five messages above would still be in the list compared next.
    log.Clear();
    // This is a JSON value of type string, not text to be parsed; it stands for a chapter whose
    // value is no list.
    EXPECT_TRUE(Chapter(2, Json("not a list"), {}).Levels().empty());
    EXPECT_THAT(log.Errors(), ElementsAre(R"(Chapter number 2 is not a list of levels; it is shown empty. Json: "not a list")"));
}

TEST(ChaptersFileTest, AFileThatShowsNoChapterSaysWhy)
{
    struct Case {
        // No value stands for a file that does not exist; an empty text is a file that exists but
        // holds nothing. The two must be reported differently.
        std::optional<std::string> text;
        const char* logged;
    };
    // The broken text is 27 characters long and stops in the middle of an object, which is why the
    // parse error is expected at column 28. The last row is valid JSON apart from its depth:
    // 50,000 nested lists must be refused with a message.
    const Case cases[] = {
        {std::nullopt, "cannot be found"},
        {"", "is empty"},
        {" \n", "is empty"},
        {R"({"chapter1": [ { "type": 0 )", "cannot be read (parse error at line 1, column 28"},
        {"[1, 2]", "is not a JSON object"},
        {R"({"chapters": []})", "has no \"chapter1\""},
        {R"({"chapter1": )" + std::string(50'000, '[') + std::string(50'000, ']') + "}", "nest deeper than 256 levels"},
    };
    for (const Case& item : cases) {
        Testing::LogCapture log;
        // The view points into the text held by cases, which outlives the call.
        Json file = ChaptersFile::Parse(item.text ? std::optional<std::string_view>(*item.text) : std::nullopt, "Bible/Chapters/English");
        // Even a failed parse returns an object, so callers can count chapters without testing for
        // failure first.
        EXPECT_TRUE(file.is_object());
        EXPECT_EQ(ChaptersFile::CountChapters(file), 0);
        // Exactly one message per failure, so the reason is not buried under follow-up errors.
        ASSERT_EQ(log.Errors().size(), 1u) << item.logged;
        EXPECT_TRUE(log.HasError("The chapters file Bible/Chapters/English")) << log.Errors()[0];
        EXPECT_TRUE(log.HasError(item.logged)) << log.Errors()[0];
        // The last row is over 100,000 characters long, so the message must not quote the whole
        // text.
        EXPECT_LT(log.Errors()[0].size(), 400u);
    }
    Testing::LogCapture log;
    // Chapters are counted by their keys, so two empty ones still count as 2.
    EXPECT_EQ(ChaptersFile::CountChapters(ChaptersFile::Parse(R"({"chapter1": [], "chapter2": []})", "good")), 2);
    EXPECT_TRUE(log.Errors().empty());
}

TEST(UserTest, SavedShapeKeepsMemberOrderAndReadsBackEqual)
{
    User ana;
    ana.Id = 1;
    ana.Name = "Ana";
    ana.Picture = "photo.png";
    // The keys are the mode, then the chapter number, then the level number. The indexing creates
    // the entries that are missing.
    ana.Progress[GameMode::Bible][1][2] = 3;
    ana.Progress[GameMode::Animals][2][1] = 0;
    // The text is compared as a whole, so member order matters. Picture is not written, and a
    // level finished with 0 stars is, since 0 differs from no entry.
    EXPECT_EQ(Platform::JsonCompactText(ana.ToJson()),
              R"({"Id":1,"Name":"Ana","ImagePath":"","AvatarIndex":0,"Progress":{"Bible":{"1":{"2":3}},"Animals":{"2":{"1":0}}}})");

    std::vector<std::string> faults;
    User back = User::FromJson(ana.ToJson(), faults);
    EXPECT_TRUE(faults.empty());
    // Equal although ana has a Picture and back has none, so the comparison must leave Picture
    // out.
    EXPECT_EQ(back, ana);
    EXPECT_EQ(back.Picture, std::nullopt);

    // Members are found by name, not by order. The absent ImagePath becomes empty without counting
    // as a fault, and an AvatarIndex of -1 is accepted as it is.
    User reordered = User::FromJson(Json::parse(R"({"Progress":{},"AvatarIndex":-1,"Name":"Bo","Id":4})"), faults);
    EXPECT_TRUE(faults.empty());
    EXPECT_EQ(reordered.AvatarIndex, -1);
    EXPECT_EQ(reordered.ImagePath, "");
}

TEST(UserTest, UnreadableMembersAreSkippedAndReported)
{
    std::vector<std::string> faults;
    // Three members cannot be read: the Id "x", the level key "two" and the mode "Space". Each
    // must cost only itself, so "1":2 beside "two" survives.
    User user = User::FromJson(
        Json::parse(R"({"Id":"x","Name":"Cy","Progress":{"Bible":{"1":{"1":2,"two":1}},"Space":{"1":{"1":1}}}})"), faults);
    EXPECT_EQ(user.Name, "Cy");
    // An unreadable Id leaves the default 0.
    EXPECT_EQ(user.Id, 0);
    EXPECT_EQ(faults.size(), 3u);
    ASSERT_NE(user.Progress.Find(GameMode::Bible), nullptr);
    EXPECT_EQ(*user.Progress.Find(GameMode::Bible)->Find(1)->Find(1), 2);
    // Find returns null for a mode without progress.
    EXPECT_EQ(user.Progress.Find(GameMode::Countries), nullptr);
}
