// SPDX-License-Identifier: GPL-3.0-or-later
// The two guards of the content checker, on small chapters of their own.

#include "tests/Scripts/Content/ContentGuards.h"

#include "Platform/Json/Json.h"
#include "Scripts/Model/ChaptersFile.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<Chapter> ChapterFrom(const char* json)
{
    auto file = Platform::JsonParse(json);
    EXPECT_TRUE(file);
    return ChaptersFile::BuildChapter(*file, 1, {});
}

// Feeds the levels into one running tally. It filters nothing itself: Add has to decide which
// kinds of level count.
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
    // The right answer is options[0], so a longest option at any other index must give false. A
    // single option and an empty list are false too, since there is no other option to beat.
    // Counted in bytes, "ñandú" (7) would wrongly beat "abcdef" (6).
    struct Case {
        std::vector<std::string> options;
        bool longest;
    };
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
        // The empty case has no first option, so the message must test for it before reading
        // options[0].
        EXPECT_EQ(ContentGuards::RightAnswerIsLongest(c.options), c.longest) << c.options.size() << " options, first \""
                                                                              << (c.options.empty() ? "" : c.options[0]) << "\"";
    }
    // Four letters, a space and two characters of three bytes each: 7 code points, though 11
    // bytes.
    EXPECT_EQ(ContentGuards::CodePoints("Fuji 富士"), 7u);
}

TEST(ContentGuardsTest, TheShareCountsTextLevelsAndEveryQuestionButNotPictureLevels)
{
    // Longest in the first text level ("The cow eats grass.") and in Q1 ("In summer"), but not in
    // the second text level, Q2 or Q3. That makes 2 of 5 items; the picture level adds to neither
    // number.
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
    EXPECT_FALSE(share.TooHigh()) << "exactly 40 % passes";
    EXPECT_EQ(share.Describe(), "2/5 = 40 % (text selection 1/2, questions 1/3)");

    // Share and TooHigh are worked out from the counters at each call, so raising the fields by
    // hand is enough to cross the bound.
    share.questions += 1;
    share.questionsLongest += 1;  // 3/6 = 50 %
    EXPECT_TRUE(share.TooHigh());
}

TEST(ContentGuardsTest, APictureLevelWhoseCardPictureIsOneOfItsOptionsIsCaught)
{
    auto chapter = ChapterFrom(R"({"chapter1": [
        {"type": 0, "image": "cow", "story": "Who says moo?", "image1": "cow", "image2": "pig", "image3": "horse"},
        {"type": 0, "image": "horse", "story": "Who says moo?", "image1": "cow", "image2": "pig", "image3": "horse"},
        {"type": 0, "image": "farm_morning", "story": "Who says moo?", "image1": "cow", "image2": "pig"},
        {"type": 1, "image": "hen", "response1": "hen", "response2": "cat"}
    ]})");
    ASSERT_TRUE(chapter);
    // Stops the test here if a level failed to build, because the checks below index up to 3.
    ASSERT_EQ(chapter->Levels().size(), 4u);
    // An empty optional compares unequal to the text, so a missed giveaway fails the check without
    // being dereferenced. The option number in the message counts from 1.
    EXPECT_EQ(ContentGuards::CardPictureAmongOptions(*chapter->Levels()[0]), "card picture \"cow\" is option 1 of 3");
    EXPECT_EQ(ContentGuards::CardPictureAmongOptions(*chapter->Levels()[1]), "card picture \"horse\" is option 3 of 3");
    EXPECT_EQ(ContentGuards::CardPictureAmongOptions(*chapter->Levels()[2]), std::nullopt);
    EXPECT_EQ(ContentGuards::CardPictureAmongOptions(*chapter->Levels()[3]), std::nullopt) << "a text level shows its picture";
}

TEST(ContentGuardsTest, WordsAreLowerCaseAndSplitAtPunctuationAndApostrophes)
{
    // Lower-casing must reach beyond ASCII (É to é), and the guillemets and ¿, which take several
    // bytes in UTF-8, must split words without leaving stray bytes in them.
    EXPECT_EQ(ContentGuards::Words("L'arche de NOÉ, «grande»! ¿Dónde?"),
              (std::vector<std::string>{"l", "arche", "de", "noé", "grande", "dónde"}));
    EXPECT_EQ(ContentGuards::Words("Noah’s ark"), (std::vector<std::string>{"noah", "s", "ark"}));
}

TEST(ContentGuardsTest, EachTellPointsAtOneOptionOrAtNoneOnATie)
{
    EXPECT_EQ(ContentGuards::LongestOption({"A big ship", "A car", "A dog"}), 0);
    // "A car" and "A dog" both have 5 characters, so neither is strictly the shortest. Below,
    // "Adam" with 4 beats "A cat" with 5.
    EXPECT_EQ(ContentGuards::ShortestOption({"A big ship", "A car", "A dog"}), -1) << "a tie";
    EXPECT_EQ(ContentGuards::ShortestOption({"A big ship", "A cat", "Adam"}), 2);
    EXPECT_EQ(ContentGuards::ShortestOption({"Eve"}), -1);

    // Eve stands twice in this story and Adam once. The tie expected between them below holds only
    // because distinct words are counted: by occurrences, Eve would win 2 to 1.
    const char* story = "A sneaky snake tricked Eve. Adam and Eve had to leave the garden.";
    struct Case {
        std::vector<std::string> options;
        int best;
    };
    const Case overlaps[] = {
        {{"A sneaky snake", "A little lamb", "A big fish"}, 0},
        {{"A sneaky snake", "Adam", "Eve"}, 0},
        {{"Adam", "God", "The sneaky snake"}, 2},
        {{"Adam", "Eve", "God"}, -1},    // a tie
        {{"Noah", "Moses", "God"}, -1},  // nothing shared
    };
    for (const Case& c : overlaps) {
        EXPECT_EQ(ContentGuards::BestOverlapOption(c.options, story), c.best) << c.options[0];
    }
}

// In the German example "Riesen" drops out because neither other text writes it. "Goliat" stays
// although the first text spells it "Goliath": a match in one of the others is enough.
TEST(ContentGuardsTest, ThePeopleOfAStoryAreItsNamesInsideASentence)
{
    // "Then", "You" and "Snakes" have capitals only because they open a sentence or a quotation,
    // so they must not come out as people.
    const char* story = "Then God made Adam and Eve. “You may eat,” said God. Snakes are sly.";
    EXPECT_EQ(ContentGuards::PeopleOf(story, false, {}), (std::set<std::string>{"god", "adam", "eve"}));
    // Every German noun has a capital: only the words the story's other languages write count.
    EXPECT_EQ(ContentGuards::PeopleOf("Dann sah David den Riesen Goliat.", true, {"Then David saw the giant Goliath.", "Goliat"}),
              (std::set<std::string>{"david", "goliat"}));

    const std::set<std::string> people = {"adam", "eve", "god"};
    EXPECT_EQ(ContentGuards::OnlyOptionNaming({"Eve", "A lamb", "A fish"}, people), 0);
    // Two options name a person here and none does in the next check; both give -1, because the
    // tell needs exactly one.
    EXPECT_EQ(ContentGuards::OnlyOptionNaming({"A sneaky snake", "Adam", "God"}, people), -1);
    EXPECT_EQ(ContentGuards::OnlyOptionNaming({"A lamb", "A fish", "Noah"}, people), -1);
}

TEST(ContentGuardsTest, TheHubIsTheOnlyOptionSharingSomethingWithEveryOther)
{
    auto hub = [](std::vector<std::string> options) { return ContentGuards::HubOption(ContentGuards::WordFeatures(options)); };
    // "ripe apple" shares apple with the second option and ripe with the third, while those two
    // share nothing. The next check moves it to index 1 to show that position plays no part.
    EXPECT_EQ(hub({"ripe apple", "green apple", "ripe tomato"}), 0);
    EXPECT_EQ(hub({"green apple", "ripe apple", "ripe tomato"}), 1);
    EXPECT_EQ(hub({"The cat sleeps.", "The dog runs.", "The bird sings."}), -1) << "little words are no link";
    EXPECT_EQ(hub({"ripe apple", "green apple"}), -1) << "two options share with each other alike";
    EXPECT_EQ(hub({"ripe apple", "ripe tomato", "green apple tomato"}), -1) << "every option is a hub";

    auto pictures = ContentGuards::PictureFeatures::Parse(
        "chapter\tname\tkind\temoji\tdescription\n"
        "2\tred_apple\tsingle\tred apple\tA red apple.\n"
        "2\ttomato\tsingle\ttomato\tA red tomato.\n"
        "2\tduck_water\tscene\tbg=sea; duck @0.5,0.5,90 | water wave\tA duck swimming.\n");
    // "red" comes from the description, which gives only its colours: "swimming" is therefore
    // missing from the duck's set below, as are the background "bg=sea" and the placement numbers
    // after the @.
    EXPECT_EQ(pictures.Of(2, "tomato"), (std::set<std::string>{"tomato", "red"}));
    EXPECT_EQ(pictures.Of(2, "duck_water"), (std::set<std::string>{"duck", "water", "wave"}));
    // The chapter is part of the key, so the same picture name in another chapter finds nothing.
    EXPECT_TRUE(pictures.Of(1, "tomato").empty());
}

TEST(ContentGuardsTest, ATellAboveItsBoundIsAProblem)
{
    // Only the overlap tell may fire. The shortest option is a tie in the first question and the
    // wrong "At sea" in the second, and no option names Eve, so exactly one problem is expected.
    auto chapter = ChapterFrom(R"({"chapter1": [
        {"type": 2, "image": "d", "title": "T", "story": "A sneaky snake tricked Eve in the garden.", "questions": [
            {"question": "Who tricked Eve?", "responses": ["A sneaky snake", "A lamb", "A fish"]},
            {"question": "Where?", "responses": ["In the garden", "On a boat", "At sea"]}
        ]}
    ]})");
    ASSERT_TRUE(chapter);
    ContentGuards::Tells tells;
    tells.Add(*chapter->Levels()[0], false, {}, {});
    EXPECT_EQ(tells.overlap.Describe(), "2/2 = 100 % (a wrong option 0)");
    ASSERT_EQ(tells.Problems().size(), 1u);
    EXPECT_NE(tells.Problems()[0].find("shares the most words with the story"), std::string::npos);
}

TEST(ContentGuardsTest, ASentenceOfMoreThanFourteenWordsIsFound)
{
    // The first story holds sentences of 14, 2, 15 and 1 words, and only the one of 15 is over the
    // bound; "Done" has no closing mark. The second has 9 words before the dash and 8 after it, 17
    // in all.
    auto chapter = ChapterFrom(R"({"chapter1": [
        {"type": 0, "image": "a", "image1": "b", "image2": "c",
         "story": "One two three four five six seven eight nine ten eleven twelve thirteen fourteen. Short one! “Un deux trois quatre cinq six sept huit neuf dix onze douze treize quatorze quinze.” Done"},
        {"type": 2, "image": "d", "title": "T", "story": "L'arche de Noé est là-bas, et l'âne y va — vite, vite, vite, vite, vite, vite, vite, vite.", "questions": []}
    ]})");
    ASSERT_TRUE(chapter);
    auto first = ContentGuards::LongSentences(*chapter->Levels()[0]);
    ASSERT_EQ(first.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix: the count comes first, then the sentence with its opening quotation mark kept.
    EXPECT_EQ(first[0].rfind("15 words: “Un deux", 0), 0u) << first[0];
    auto second = ContentGuards::LongSentences(*chapter->Levels()[1]);
    ASSERT_EQ(second.size(), 1u) << "a dash is no word, an elision joins";
    EXPECT_EQ(second[0].rfind("17 words:", 0), 0u) << second[0];
}
