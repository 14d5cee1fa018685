// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/LevelKinds.h"
#include "Platform/Json/Json.h"
#include "Scripts/Model/ReaderProgress.h"
#include "tests/Support/TestSupport.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using Platform::Json;
using ::testing::ElementsAreArray;

namespace {

// Bible: chapter 1 has a picture level (3 stars), a words level (2) and a
// story level (2 questions); chapter 2 one picture level of a single star.
// Animals: one chapter with one words level (2 stars).
std::vector<CollectionContent> Content()
{
    // A picture or words level gives one star fewer than its options, a story level one per
    // question. The Bible total is 3 + 2 + 2 + 1 = 8 and the Animals total 2; the expected figures
    // below rest on these sums, so a changed option here changes them too.
    Json bible1 = Json::parse(R"([
      {"type": 0, "image": "sun", "story": "s", "image1": "a", "image2": "b", "image3": "c", "image4": "d"},
      {"type": 1, "image": "ark", "response1": "x", "response2": "y", "response3": "z"},
      {"type": 2, "image": "eden", "title": "t", "story": "s",
       "questions": [{"question": "q1", "responses": ["a", "b"]}, {"question": "q2", "responses": ["a", "b"]}]} ])");
    Json bible2 = Json::parse(R"([{"type": 0, "image": "star", "story": "s", "image1": "a", "image2": "b"}])");
    Json animals1 = Json::parse(R"([{"type": 1, "image": "cat", "response1": "x", "response2": "y", "response3": "z"}])");
    // The chapters are built without progress. The reader's stars reach Compute separately, which
    // lets one content serve several readers.
    return {{GameMode::Bible, {std::make_shared<Chapter>(1, bible1, ChapterProgress{}), std::make_shared<Chapter>(2, bible2, ChapterProgress{})}},
            {GameMode::Animals, {std::make_shared<Chapter>(1, animals1, ChapterProgress{})}}};
}

// Goes through User::FromJson so that the rows can be written in the saved shape. A row with a
// mistyped mode or key fails here with its text, not later as a puzzling figure.
UserProgress ProgressOf(const std::string& savedProgress)
{
    std::vector<std::string> faults;
    User user = User::FromJson(Json::parse(R"({"Progress": )" + savedProgress + "}"), faults);
    EXPECT_TRUE(faults.empty()) << savedProgress;
    return user.Progress;
}

// "earned/possible finished/levels"
std::string Text(const StarTally& tally)
{
    // For example "3/8 1/4": 3 of 8 stars, with 1 of 4 levels finished.
    return std::to_string(tally.earned) + "/" + std::to_string(tally.possible) + " " + std::to_string(tally.finished) + "/" +
           std::to_string(tally.levels);
}

struct Reader {
    const char* name;
    // The exact text "{}" also tells the test that this reader has not played.
    const char* progress;
    std::vector<std::string> collections;  // Bible, Animals
    std::vector<std::string> bibleChapters;
    std::vector<std::string> retries;  // "mode chapter.level stars/possible"
    // No value when no kind stands out as the hardest.
    std::optional<LevelType> hardest;
};

// In the 0 and 1 star row, pictures have 0 + 1 of 3 + 1 stars, a share of 0.25, against 0.5 for
// words and 1 for stories, so pictures are hardest. In the last row a picture level with 2 of 3 is
// not offered again, while a story with 1 of 2 is. In the stale row, 9 counts as 2 and -4 as 0,
// and entries without a level are dropped; only words were played, so there is no second kind to
// compare and no hardest.
const Reader READERS[] = {
    {"no history", "{}", {"0/8 0/4", "0/2 0/1"}, {"0/7 0/3", "0/1 0/1"}, {}, std::nullopt},
    {"some levels, one kind", R"({"Bible": {"1": {"1": 3}}})", {"3/8 1/4", "0/2 0/1"}, {"3/7 1/3", "0/1 0/1"}, {}, std::nullopt},
    {"all stars: nothing to try again, no kind is hardest",
     R"({"Bible": {"1": {"1": 3, "2": 2, "3": 2}, "2": {"1": 1}}, "Animals": {"1": {"1": 2}}})",
     {"8/8 4/4", "2/2 1/1"},
     {"7/7 3/3", "1/1 1/1"},
     {},
     std::nullopt},
    {"levels with 0 and 1 star; one star of one is full",
     R"({"Bible": {"1": {"1": 0, "2": 1, "3": 2}, "2": {"1": 1}}})",
     {"4/8 4/4", "0/2 0/1"},
     {"3/7 3/3", "1/1 1/1"},
     {"Bible 1.1 0/3", "Bible 1.2 1/2"},
     LevelType::ImageSelection},
    {"several collections, stale and out-of-range entries",
     R"({"Animals": {"1": {"1": 9}}, "Bible": {"1": {"2": -4, "7": 2}, "9": {"1": 3}}, "Countries": {"1": {"1": 1}}})",
     {"0/8 1/4", "2/2 1/1"},
     {"0/7 1/3", "0/1 0/1"},
     {"Bible 1.2 0/2"},
     std::nullopt},
    {"the kind with the lowest share of its stars is hardest", R"({"Bible": {"1": {"1": 2, "3": 1}}})",
     {"3/8 2/4", "0/2 0/1"},
     {"3/7 2/3", "0/1 0/1"},
     {"Bible 1.3 1/2"},
     LevelType::Questions},
};

}  // namespace

TEST(ReaderProgressTest, FiguresOfFixtureReaders)
{
    const auto content = Content();
    for (const Reader& reader : READERS) {
        SCOPED_TRACE(reader.name);
        ReaderProgress figures = ReaderProgress::Compute(ProgressOf(reader.progress), content);

        std::vector<std::string> collections;
        // The order follows the content, Bible first, whatever the order in the saved text.
        // Countries has saved progress but no content, so it gets no entry.
        for (const auto& collection : figures.Collections()) {
            collections.push_back(Text(collection.tally));
        }
        EXPECT_THAT(collections, ElementsAreArray(reader.collections));
        std::vector<std::string> chapters;
        // Entry 0 is the Bible, the only collection with more than one chapter.
        for (const auto& chapter : figures.Collections().at(0).chapters) {
            chapters.push_back(Text(chapter.tally));
        }
        EXPECT_THAT(chapters, ElementsAreArray(reader.bibleChapters));

        std::vector<std::string> retries;
        for (const RetryLevel& retry : figures.Retries()) {
            retries.push_back(GameModeName(retry.mode) + " " + std::to_string(retry.chapter) + "." + std::to_string(retry.level) + " " +
                              std::to_string(retry.stars) + "/" + std::to_string(retry.possible));
        }
        // The order of the retries is compared too, not only which levels they are.
        EXPECT_THAT(retries, ElementsAreArray(reader.retries));
        EXPECT_EQ(figures.Hardest(), reader.hardest);
        // Any saved entry counts as having played, even one worth 0 stars.
        EXPECT_EQ(figures.HasPlayed(), std::string(reader.progress) != "{}" );
    }
}

TEST(ReaderProgressTest, KindsAverageTheBestStarsOfTheirFinishedLevels)
{
    // Finished here are two picture levels, 0 of 3 and 1 of 1, and two words levels, 1 of 2 and 2
    // of 2. The story level has no entry and stays unfinished.
    ReaderProgress figures =
        ReaderProgress::Compute(ProgressOf(R"({"Bible": {"1": {"1": 0, "2": 1}, "2": {"1": 1}}, "Animals": {"1": {"1": 2}}})"), Content());
    // One figure for each kind of the table, in its order.
    ASSERT_EQ(figures.Kinds().size(), LevelKinds::All().size());
    for (std::size_t i = 0; i < figures.Kinds().size(); ++i) {
        EXPECT_EQ(figures.Kinds()[i].kind, LevelKinds::All()[i].type);
    }
    // The fixed indices lean on the order of the kinds table. If a row were inserted before these
    // three, the indices would have to move with it.
    const auto& pictures = figures.Kinds()[0];
    const auto& words = figures.Kinds()[1];
    const auto& stories = figures.Kinds()[2];
    EXPECT_EQ(pictures.kind, LevelType::ImageSelection);
    EXPECT_DOUBLE_EQ(pictures.AverageStars(), 0.5);  // 0 of 3 and 1 of 1
    // (3 + 1) / 2 finished levels.
    EXPECT_DOUBLE_EQ(pictures.AveragePossible(), 2.0);
    EXPECT_DOUBLE_EQ(words.AverageStars(), 1.5);  // 1 of 2 and 2 of 2
    // Stars over possible stars, 3 / 4, and not the average per level.
    EXPECT_FLOAT_EQ(words.tally.Share(), 0.75f);
    EXPECT_EQ(Text(pictures.tally), "1/4 2/2");
    EXPECT_EQ(Text(words.tally), "3/4 2/2");
    // A kind's possible stars count finished levels only, so the unplayed story adds to the levels
    // but not to the stars. The tallies of collections and chapters do count unplayed levels as
    // possible.
    EXPECT_EQ(Text(stories.tally), "0/0 0/1");
    // With no finished level the average is 0 and not the result of dividing by zero.
    EXPECT_DOUBLE_EQ(stories.AverageStars(), 0.0);
    // Pictures have a share of 1/4 against 3/4 for words. Stories, without a finished level, must
    // not win with their empty tally.
    EXPECT_EQ(figures.Hardest(), LevelType::ImageSelection);
    // The retry card carries what it needs to open its level.
    ASSERT_EQ(figures.Retries().size(), 2u);
    EXPECT_EQ(figures.Retries()[0].kind, LevelType::ImageSelection);
    EXPECT_EQ(figures.Retries()[0].image, "sun");
}
