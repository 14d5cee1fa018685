/*
 * Exercises the store of played results, which lives in the same SQLite file as the preferences.
 * Results go in through Append or Merge and come back per reader, newest first, with a bound on
 * how many rows a reader keeps. The tests also open the store for reading alone, on an absent file
 * and on a file that is no database, where it must answer with empty results and refuse writes.
 */
#include "Platform/Persistence/Preferences.h"
#include "Scripts/Commons/PlayHistory.h"
#include "tests/Support/TestSupport.h"

#include <gmock/gmock.h>

#include <fstream>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

PlayRecord Played(std::int32_t reader, int level, int stars, std::int64_t time, LevelType kind = LevelType::ImageSelection)
{
    return {reader, GameMode::Bible, 1, level, stars, time, kind};
}

class PlayHistoryTest : public ::testing::Test {
protected:
    Testing::TemporaryFolder folder;
    // Declared after the folder because its initialiser uses the folder's path, and members are
    // initialised in order of declaration.
    std::filesystem::path file = folder.Path() / "preferences.sqlite";
};

}  // namespace

TEST_F(PlayHistoryTest, KeepsEveryResultNewestFirstBesideThePreferencesAcrossAReopen)
{
    {
        // Both stores are open on one file while their writes alternate. The block closes them, so
        // the checks below read what reached the disk.
        Platform::Preferences preferences(file);
        preferences.SetString("USERS", "[]");
        PlayHistory history(file, true);
        ASSERT_TRUE(history.IsAvailable());
        EXPECT_TRUE(history.Append(Played(1, 2, 3, 100)));
        EXPECT_TRUE(history.Append(Played(1, 2, 1, 200, LevelType::Questions)));  // worse than before: kept all the same
        EXPECT_TRUE(history.Append(Played(2, 5, 2, 150)));
        EXPECT_TRUE(history.Append(Played(1, 3, 0, 200, LevelType::TextSelection)));  // same second: written later, newer
        preferences.SetString("USERS", "[1]");
    }
    Platform::Preferences preferences(file);
    EXPECT_EQ(preferences.GetString("USERS"), "[1]");
    PlayHistory history(file, true);
    EXPECT_THAT(history.Rows(1),
                ElementsAre(Played(1, 3, 0, 200, LevelType::TextSelection), Played(1, 2, 1, 200, LevelType::Questions), Played(1, 2, 3, 100)));
    EXPECT_THAT(history.Rows(1, 1), ElementsAre(Played(1, 3, 0, 200, LevelType::TextSelection)));
    EXPECT_THAT(history.Rows(2), ElementsAre(Played(2, 5, 2, 150)));
    EXPECT_THAT(history.Rows(3), IsEmpty());
}

TEST_F(PlayHistoryTest, LastPlayedAndCountSince)
{
    PlayHistory history(file, true);
    for (std::int64_t time : {1000, 5000, 3000, 9000}) {
        ASSERT_TRUE(history.Append(Played(1, 1, 1, time)));
    }
    EXPECT_EQ(history.LastPlayed(1), 9000);
    EXPECT_EQ(history.LastPlayed(2), std::nullopt);
    // The bound itself counts: since 5000 finds 5000 and 9000, while since 1001 just misses the
    // row at 1000.
    struct Case {
        std::int64_t since;
        std::size_t count;
    } cases[] = {{0, 4}, {1000, 4}, {1001, 3}, {5000, 2}, {9000, 1}, {9001, 0}};
    for (auto& c : cases) {
        EXPECT_EQ(history.CountSince(1, c.since), c.count) << "since " << c.since;
    }
    EXPECT_EQ(history.CountSince(2, 0), 0u);
}

TEST_F(PlayHistoryTest, KeepsOnlyTheNewestRowsOfEachReader)
{
    // The third argument is the number of rows kept for a reader, here 3, so levels 1 and 2 are
    // gone after five results.
    PlayHistory history(file, true, 3);
    ASSERT_TRUE(history.Append(Played(2, 9, 1, 1)));
    for (int level = 1; level <= 5; ++level) {
        ASSERT_TRUE(history.Append(Played(1, level, 2, 10 + level)));
    }
    EXPECT_THAT(history.Rows(1), ElementsAre(Played(1, 5, 2, 15), Played(1, 4, 2, 14), Played(1, 3, 2, 13)));
    EXPECT_THAT(history.Rows(2), ElementsAre(Played(2, 9, 1, 1)));  // another reader's rows are not counted
    // An older row merged in drops out at once when the newest ones fill the bound.
    EXPECT_EQ(history.Merge({Played(1, 7, 3, 2)}), 1u);
    // Merge reported one row added, yet its time of 2 is older than 13, 14 and 15, so the bound
    // has already removed it and level 3 is still the oldest.
    EXPECT_EQ(history.Rows(1).size(), 3u);
    EXPECT_EQ(history.Rows(1).back(), Played(1, 3, 2, 13));
}

TEST_F(PlayHistoryTest, MergeAddsOnlyRowsItDoesNotHold)
{
    PlayHistory history(file, true);
    ASSERT_TRUE(history.Append(Played(1, 1, 2, 100)));
    // The first row equals the stored one in all its fields and is skipped. The second differs
    // just in its stars, which is enough to make it another result.
    EXPECT_EQ(history.Merge({Played(1, 1, 2, 100), Played(1, 1, 3, 100), Played(1, 2, 2, 100), Played(4, 1, 2, 100)}), 3u);
    EXPECT_EQ(history.Merge({Played(1, 1, 3, 100)}), 0u);
    EXPECT_EQ(history.Rows(1).size(), 3u);
    EXPECT_TRUE(history.Forget(1));
    EXPECT_THAT(history.Rows(1), IsEmpty());
    EXPECT_EQ(history.Rows(4).size(), 1u);
}

TEST_F(PlayHistoryTest, AStoreThatIsOnlyReadIsReadAndNeverWritten)
{
    {
        PlayHistory missing(file, false);
        EXPECT_FALSE(missing.IsAvailable());
        EXPECT_FALSE(missing.Append(Played(1, 1, 1, 1)));
        EXPECT_THAT(missing.Rows(1), IsEmpty());
        EXPECT_FALSE(std::filesystem::exists(file)) << "reading makes no file";
    }
    // The writing store is a temporary, closed at the end of this statement, before the reading
    // one opens.
    ASSERT_TRUE(PlayHistory(file, true).Append(Played(1, 1, 1, 1)));
    PlayHistory readOnly(file, false);
    EXPECT_FALSE(readOnly.Append(Played(1, 2, 2, 2)));
    // No value means that nothing could be written; a count of 0 would mean that the rows were
    // already there.
    EXPECT_EQ(readOnly.Merge({Played(1, 2, 2, 2)}), std::nullopt);
    EXPECT_THAT(readOnly.Rows(1), ElementsAre(Played(1, 1, 1, 1)));
}

TEST_F(PlayHistoryTest, AFileThatIsNoDatabaseLeavesTheHistoryUnavailable)
{
    std::ofstream(file) << "not a database, and long enough to be read as a header of one";
    Testing::LogCapture log;
    PlayHistory history(file, true);
    EXPECT_FALSE(history.IsAvailable());
    EXPECT_FALSE(history.Append(Played(1, 1, 1, 1)));
    EXPECT_THAT(history.Rows(1), IsEmpty());
    EXPECT_EQ(history.LastPlayed(1), std::nullopt);
}
