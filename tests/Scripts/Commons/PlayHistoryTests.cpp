#include "Platform/Persistence/Preferences.h"
#include "Scripts/Commons/PlayHistory.h"
#include "tests/Support/TestSupport.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <memory>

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
    std::filesystem::path file = folder.Path() / "preferences.sqlite";
    // A second store on the folder only reads it (the first holds its lock).
    std::unique_ptr<Platform::Preferences> OnlyRead() const { return std::make_unique<Platform::Preferences>(file); }
};

}  // namespace

TEST_F(PlayHistoryTest, KeepsEveryResultNewestFirstBesideThePreferencesAcrossAReopen)
{
    {
        Platform::Preferences preferences(file);
        preferences.SetString("USERS", "[]");
        PlayHistory history(preferences);
        ASSERT_TRUE(history.IsAvailable());
        EXPECT_TRUE(history.Append(Played(1, 2, 3, 100)));
        EXPECT_TRUE(history.Append(Played(1, 2, 1, 200, LevelType::Questions)));  // worse than before: kept all the same
        EXPECT_TRUE(history.Append(Played(2, 5, 2, 150)));
        EXPECT_TRUE(history.Append(Played(1, 3, 0, 200, LevelType::TextSelection)));  // same second: written later, newer
        preferences.SetString("USERS", "[1]");
    }
    Platform::Preferences preferences(file);
    EXPECT_EQ(preferences.GetString("USERS"), "[1]");
    PlayHistory history(preferences);
    EXPECT_THAT(history.Rows(1),
                ElementsAre(Played(1, 3, 0, 200, LevelType::TextSelection), Played(1, 2, 1, 200, LevelType::Questions), Played(1, 2, 3, 100)));
    EXPECT_THAT(history.Rows(1, 1), ElementsAre(Played(1, 3, 0, 200, LevelType::TextSelection)));
    EXPECT_THAT(history.Rows(2), ElementsAre(Played(2, 5, 2, 150)));
    EXPECT_THAT(history.Rows(3), IsEmpty());
}

TEST_F(PlayHistoryTest, LastPlayedAndCountSince)
{
    Platform::Preferences store(file);
    PlayHistory history(store);
    for (std::int64_t time : {1000, 5000, 3000, 9000}) {
        ASSERT_TRUE(history.Append(Played(1, 1, 1, time)));
    }
    EXPECT_EQ(history.LastPlayed(1), 9000);
    EXPECT_EQ(history.LastPlayed(2), std::nullopt);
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
    Platform::Preferences store(file);
    PlayHistory history(store, 3);
    ASSERT_TRUE(history.Append(Played(2, 9, 1, 1)));
    for (int level = 1; level <= 5; ++level) {
        ASSERT_TRUE(history.Append(Played(1, level, 2, 10 + level)));
    }
    EXPECT_THAT(history.Rows(1), ElementsAre(Played(1, 5, 2, 15), Played(1, 4, 2, 14), Played(1, 3, 2, 13)));
    EXPECT_THAT(history.Rows(2), ElementsAre(Played(2, 9, 1, 1)));  // another reader's rows are not counted
    // An older row merged in drops out at once when the newest ones fill the bound.
    EXPECT_EQ(history.Merge({Played(1, 7, 3, 2)}), 1u);
    EXPECT_EQ(history.Rows(1).size(), 3u);
    EXPECT_EQ(history.Rows(1).back(), Played(1, 3, 2, 13));
}

TEST_F(PlayHistoryTest, MergeAddsOnlyRowsItDoesNotHold)
{
    Platform::Preferences store(file);
    PlayHistory history(store);
    ASSERT_TRUE(history.Append(Played(1, 1, 2, 100)));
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
        // Another game holds the folder and has saved nothing yet.
        int lock = ::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        auto reader = OnlyRead();
        PlayHistory missing(*reader);
        EXPECT_FALSE(missing.IsAvailable());
        EXPECT_FALSE(missing.Append(Played(1, 1, 1, 1)));
        EXPECT_THAT(missing.Rows(1), IsEmpty());
        ::close(lock);
    }
    EXPECT_FALSE(std::filesystem::exists(file)) << "reading makes no file";
    Platform::Preferences holder(file);
    ASSERT_TRUE(PlayHistory(holder).Append(Played(1, 1, 1, 1)));
    auto store = OnlyRead();
    ASSERT_FALSE(store->IsWritable());
    PlayHistory readOnly(*store);
    EXPECT_FALSE(readOnly.Append(Played(1, 2, 2, 2)));
    EXPECT_EQ(readOnly.Merge({Played(1, 2, 2, 2)}), std::nullopt);
    EXPECT_THAT(readOnly.Rows(1), ElementsAre(Played(1, 1, 1, 1)));
}

TEST_F(PlayHistoryTest, AFileThatIsNoDatabaseLeavesTheHistoryUnavailable)
{
    std::ofstream(file) << "not a database, and long enough to be read as a header of one";
    Testing::LogCapture log;
    Platform::Preferences store(file);
    PlayHistory history(store);
    EXPECT_FALSE(history.IsAvailable());
    EXPECT_FALSE(history.Append(Played(1, 1, 1, 1)));
    EXPECT_THAT(history.Rows(1), IsEmpty());
    EXPECT_EQ(history.LastPlayed(1), std::nullopt);
}

TEST_F(PlayHistoryTest, AHistoryWrittenByAnEarlierBuildReadsAsItWasAndGrows)
{
    std::filesystem::copy_file(std::filesystem::path(STORY_PERSISTENCE_STORES) / "written-2027-01.sqlite", file);
    Platform::Preferences store(file);
    PlayHistory history(store);
    EXPECT_THAT(history.Rows(1), ElementsAre(Played(1, 3, 1, 1700000100, LevelType::Questions), Played(1, 2, 3, 1700000000)));
    EXPECT_THAT(history.Rows(2), ElementsAre(Played(2, 1, 2, 1700000050, LevelType::TextSelection)));
    ASSERT_TRUE(history.Append(Played(2, 4, 1, 1700000200)));
    EXPECT_EQ(history.LastPlayed(2), 1700000200);
    EXPECT_EQ(store.GetInt("count"), 7);
}

// One connection serves the preferences and the history: a finish's stars
// and its row commit together, and a row that fails alone leaves the stars.
TEST_F(PlayHistoryTest, InTheStoresTransactionTheRowCommitsWithTheStarsOrFailsAlone)
{
    Platform::Preferences store(file);
    PlayHistory history(store);
    int commits = 0;
    Platform::Preferences::SetCommitListener([&] { ++commits; });
    store.Transaction("saving a finished level", [&] {
        store.SetString("USERS", "[3]");
        EXPECT_TRUE(history.Append(Played(1, 1, 3, 100)));
    });
    EXPECT_EQ(commits, 1);
    // The history's own commits are heard too (the browser copies the file then).
    EXPECT_EQ(history.Merge({Played(2, 1, 1, 50)}), 1u);
    EXPECT_EQ(commits, 2);

    Platform::Preferences::SetFailureInjection([](Platform::Preferences::Operation operation, const std::string& what) {
        return operation == Platform::Preferences::Operation::Write && what == "saving a finished level" ? 13 : 0;  // SQLITE_FULL
    });
    store.Transaction("saving a finished level", [&] {
        store.SetString("USERS", "[2]");
        EXPECT_FALSE(history.Append(Played(1, 1, 2, 200)));
    });
    Platform::Preferences::SetFailureInjection(nullptr);
    Platform::Preferences::SetCommitListener(nullptr);
    EXPECT_EQ(commits, 3);
    auto reader = OnlyRead();
    EXPECT_EQ(reader->GetString("USERS"), "[2]");
    EXPECT_THAT(PlayHistory(*reader).Rows(1), ElementsAre(Played(1, 1, 3, 100)));
}
