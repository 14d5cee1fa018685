// The two guards of the content checker, on small chapters of their own.

#include "tests/Scripts/Content/ContentGuards.h"

#include "Scripts/Model/ChaptersFile.h"

#include <gtest/gtest.h>

namespace {

// Builds chapter 1, so the JSON passed in must keep its levels under "chapter1". Callers assert
// the returned pointer themselves, because GoogleTest's ASSERT macros work only in functions that
// return void.
std::shared_ptr<Chapter> ChapterFrom(const char* json)
{
    auto file = Platform::JsonParse(json);
    EXPECT_TRUE(file);
    return ChaptersFile::BuildChapter(*file, 1, {});
}

ContentGuards::LongestShare ShareOf(const Chapter& chapter)
{
    ContentGuards::LongestShare share;
    for (auto& level : chapter.Levels()) {
        share.Add(*level);
    }
    return share;
}

}  // namespace

TEST(ContentGuardsTest, TheRightAnswerIsLongestOnlyWhenEveryOtherOptionIsShorterInCharacters)
{
    struct Case {
        std::vector<std::string> options;
        bool longest;
    };
    // The options are compared by code points: "Größe" has 5 against 4 for "Maße", and "¿Adónde?"
    // has 8 against 7 for "¿Dónde?".
    const Case cases[] = {
        {{"A big ship sails.", "A car.", "A dog runs."}, true},
        {{"A car.", "A big ship sails.", "A dog runs."}, false},
        {{"Tacos", "Sushi", "Pizza"}, false},      // a tie is no tell
        {{"Tacos!", "Sushi", "Pizzas"}, false},    // nor a tie with one of several
        {{"ñandú", "abcdef"}, false},              // 7 bytes but 5 characters
        {{"Größe", "Maße"}, true},
        {{"¿Adónde?", "¿Dónde?"}, true},
        {{"Only one"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContentGuards::RightAnswerIsLongest(c.options), c.longest) << c.options.size() << " options, first \""
                                                                              << (c.options.empty() ? "" : c.options[0]) << "\"";
    }
    // Five ASCII characters, the space included, plus two characters of three bytes each: 11
    // bytes, 7 code points.
    EXPECT_EQ(ContentGuards::CodePoints("Fuji 富士"), 7u);
}

TEST(ContentGuardsTest, TheShareCountsTextLevelsAndEveryQuestionButNotPictureLevels)
{
    // The first text level counts as longest; "A hen." loses to "The hen swims.". Of the
    // questions, "In summer" (9) beats "Never" (5), while "Snow" loses to "Glass" and "Sleep" to
    // "To swim far". The picture level adds nothing, which leaves 2 longest among 5 items.
    auto chapter = ChapterFrom(R"({"chapter1": [
        {"type": 1, "image": "a", "response1": "The cow eats grass.", "response2": "A cow.", "response3": "A pig."},
        {"type": 1, "image": "b", "response1": "A hen.", "response2": "The hen swims.", "response3": "A cat."},
        {"type": 0, "image": "c", "story": "Who says moo?", "image1": "cow", "image2": "pig"},
        {"type": 2, "image": "d", "title": "T", "story": "S", "questions": [
            {"question": "Q1", "responses": ["In summer", "Never", "Soon"]},
            {"question": "Q2", "responses": ["Snow", "Wood", "Glass"]},
            {"question": "Q3", "responses": ["Sleep", "To swim far", "Sing"]}
        ]}
    ]})");
    ASSERT_TRUE(chapter);
    auto share = ShareOf(*chapter);
    EXPECT_EQ(share.textLevels, 2);
    EXPECT_EQ(share.textLongest, 1);
    EXPECT_EQ(share.questions, 3);
    EXPECT_EQ(share.questionsLongest, 1);
    EXPECT_DOUBLE_EQ(share.Share(), 0.4);
    // TooHigh uses a strict comparison, and 2.0 / 5 gives the same double as the literal 0.40, so
    // the limit itself needs no tolerance.
    EXPECT_FALSE(share.TooHigh()) << "exactly 40 % passes";
    EXPECT_EQ(share.Describe(), "2/5 = 40 % (text selection 1/2, questions 1/3)");

    share.questions += 1;
    share.questionsLongest += 1;  // 3/6 = 50 %
    EXPECT_TRUE(share.TooHigh());
}

TEST(ContentGuardsTest, APictureLevelWhoseCardPictureIsOneOfItsOptionsIsCaught)
{
    // The first two levels hit the first and last option, which pins the counting from one. The
    // third has a card picture that is not an option. The fourth has a response spelled like its
    // picture, yet it is a text level and fails the cast to ImageSelectionLevel.
    auto chapter = ChapterFrom(R"({"chapter1": [
        {"type": 0, "image": "cow", "story": "Who says moo?", "image1": "cow", "image2": "pig", "image3": "horse"},
        {"type": 0, "image": "horse", "story": "Who says moo?", "image1": "cow", "image2": "pig", "image3": "horse"},
        {"type": 0, "image": "farm_morning", "story": "Who says moo?", "image1": "cow", "image2": "pig"},
        {"type": 1, "image": "hen", "response1": "hen", "response2": "cat"}
    ]})");
    ASSERT_TRUE(chapter);
    // The checks below use fixed indexes, so a level dropped by the build has to stop the test
    // here.
    ASSERT_EQ(chapter->Levels().size(), 4u);
    EXPECT_EQ(ContentGuards::CardPictureAmongOptions(*chapter->Levels()[0]), "card picture \"cow\" is option 1 of 3");
    EXPECT_EQ(ContentGuards::CardPictureAmongOptions(*chapter->Levels()[1]), "card picture \"horse\" is option 3 of 3");
    EXPECT_EQ(ContentGuards::CardPictureAmongOptions(*chapter->Levels()[2]), std::nullopt);
    EXPECT_EQ(ContentGuards::CardPictureAmongOptions(*chapter->Levels()[3]), std::nullopt) << "a text level shows its picture";
}
