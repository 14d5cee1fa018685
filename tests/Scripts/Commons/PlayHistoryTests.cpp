// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/WallClock.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Persistence/Statement.h"
#include "Scripts/Commons/PlayHistory.h"
#include "tests/Support/TestSupport.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Reader n's identity.
std::string Kid(int n) { return fmt::format("{:032x}", n); }

PlayRecord Played(int reader, int level, int stars, std::int64_t time, LevelType kind = LevelType::ImageSelection)
{
    return {Kid(reader), GameMode::Bible, 1, level, stars, time, kind};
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
    EXPECT_THAT(history.Rows(Kid(1)),
                ElementsAre(Played(1, 3, 0, 200, LevelType::TextSelection), Played(1, 2, 1, 200, LevelType::Questions), Played(1, 2, 3, 100)));
    EXPECT_THAT(history.Rows(Kid(1), 1), ElementsAre(Played(1, 3, 0, 200, LevelType::TextSelection)));
    EXPECT_THAT(history.Rows(Kid(2)), ElementsAre(Played(2, 5, 2, 150)));
    EXPECT_THAT(history.Rows(Kid(3)), IsEmpty());
}

TEST_F(PlayHistoryTest, LastPlayedAndCountSince)
{
    Platform::Preferences store(file);
    PlayHistory history(store);
    for (std::int64_t time : {1000, 5000, 3000, 9000}) {
        ASSERT_TRUE(history.Append(Played(1, 1, 1, time)));
    }
    EXPECT_EQ(history.LastPlayed(Kid(1)), 9000);
    EXPECT_EQ(history.LastPlayed(Kid(2)), std::nullopt);
    struct Case {
        std::int64_t since;
        std::size_t count;
    } cases[] = {{0, 4}, {1000, 4}, {1001, 3}, {5000, 2}, {9000, 1}, {9001, 0}};
    for (auto& c : cases) {
        EXPECT_EQ(history.CountSince(Kid(1), c.since), c.count) << "since " << c.since;
    }
    EXPECT_EQ(history.CountSince(Kid(2), 0), 0u);
}

TEST_F(PlayHistoryTest, CountLevelsSinceCountsEachLevelOnceWhateverItsReplays)
{
    Platform::Preferences store(file);
    PlayHistory history(store);
    // Level 1 three times, level 2 once, and a level 1 of another chapter and of another collection.
    for (std::int64_t time : {1000, 2000, 3000}) {
        ASSERT_TRUE(history.Append(Played(1, 1, 1, time)));
    }
    ASSERT_TRUE(history.Append(Played(1, 2, 0, 2500)));
    PlayRecord otherChapter = Played(1, 1, 2, 4000);
    otherChapter.Chapter = 2;
    PlayRecord otherCollection = Played(1, 1, 2, 4000);
    otherCollection.Mode = GameMode::Animals;
    ASSERT_TRUE(history.Append(otherChapter));
    ASSERT_TRUE(history.Append(otherCollection));
    ASSERT_TRUE(history.Append(Played(2, 1, 1, 5000)));
    struct Case {
        std::int64_t since;
        std::size_t levels;
        std::size_t plays;
    } cases[] = {{0, 4, 6}, {2001, 4, 4}, {2501, 3, 3}, {3001, 2, 2}, {4001, 0, 0}};
    for (auto& c : cases) {
        EXPECT_EQ(history.CountLevelsSince(Kid(1), c.since), c.levels) << "since " << c.since;
        EXPECT_EQ(history.CountSince(Kid(1), c.since), c.plays) << "since " << c.since;
    }
}

// Rows dated past tomorrow (a clock set to the year 3000, the largest time
// there is) are left out of every read: they neither are "last played" nor
// count as this week for ever. They stay in the file.
TEST_F(PlayHistoryTest, RowsDatedInTheFutureAreLeftOutOfEveryRead)
{
    const std::int64_t now = 1'800'000'000;
    Platform::WallClock::SetCurrent(std::make_shared<Platform::FixedWallClock>(now));
    Platform::Preferences store(file);
    PlayHistory history(store);
    for (std::int64_t time : {now - 3600, now + 3600, now + PlayHistory::LATEST_AHEAD, now + PlayHistory::LATEST_AHEAD + 1,
                              std::int64_t{32'503'680'000}, INT64_MAX}) {
        ASSERT_TRUE(history.Append(Played(1, 1, 1, time)));
    }
    EXPECT_EQ(history.LastPlayed(Kid(1)), now + PlayHistory::LATEST_AHEAD);
    EXPECT_EQ(history.CountSince(Kid(1), now - 7 * 86400), 3u);
    EXPECT_THAT(history.Rows(Kid(1)), ElementsAre(Played(1, 1, 1, now + PlayHistory::LATEST_AHEAD), Played(1, 1, 1, now + 3600),
                                                  Played(1, 1, 1, now - 3600)));
    // A day later the row of tomorrow is in the past: it was kept, not dropped.
    Platform::WallClock::SetCurrent(std::make_shared<Platform::FixedWallClock>(now + 2 * 86400));
    EXPECT_EQ(history.Rows(Kid(1)).size(), 4u);
    Platform::WallClock::SetCurrent(nullptr);
}

TEST_F(PlayHistoryTest, KeepsOnlyTheNewestRowsOfEachReader)
{
    Platform::Preferences store(file);
    PlayHistory history(store, 3);
    ASSERT_TRUE(history.Append(Played(2, 9, 1, 1)));
    for (int level = 1; level <= 5; ++level) {
        ASSERT_TRUE(history.Append(Played(1, level, 2, 10 + level)));
    }
    EXPECT_THAT(history.Rows(Kid(1)), ElementsAre(Played(1, 5, 2, 15), Played(1, 4, 2, 14), Played(1, 3, 2, 13)));
    EXPECT_THAT(history.Rows(Kid(2)), ElementsAre(Played(2, 9, 1, 1)));  // another reader's rows are not counted
    // An older row merged in drops out at once when the newest ones fill the bound.
    EXPECT_EQ(history.Merge({Played(1, 7, 3, 2)}), 1u);
    EXPECT_EQ(history.Rows(Kid(1)).size(), 3u);
    EXPECT_EQ(history.Rows(Kid(1)).back(), Played(1, 3, 2, 13));
}

TEST_F(PlayHistoryTest, MergeAddsOnlyRowsItDoesNotHold)
{
    Platform::Preferences store(file);
    PlayHistory history(store);
    ASSERT_TRUE(history.Append(Played(1, 1, 2, 100)));
    EXPECT_EQ(history.Merge({Played(1, 1, 2, 100), Played(1, 1, 3, 100), Played(1, 2, 2, 100), Played(4, 1, 2, 100)}), 3u);
    EXPECT_EQ(history.Merge({Played(1, 1, 3, 100)}), 0u);
    EXPECT_EQ(history.Rows(Kid(1)).size(), 3u);
    EXPECT_TRUE(history.Forget(Kid(1)));
    EXPECT_THAT(history.Rows(Kid(1)), IsEmpty());
    EXPECT_EQ(history.Rows(Kid(4)).size(), 1u);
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
        EXPECT_THAT(missing.Rows(Kid(1)), IsEmpty());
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
    EXPECT_THAT(readOnly.Rows(Kid(1)), ElementsAre(Played(1, 1, 1, 1)));
}

TEST_F(PlayHistoryTest, AFileThatIsNoDatabaseLeavesTheHistoryUnavailable)
{
    std::ofstream(file) << "not a database, and long enough to be read as a header of one";
    Testing::LogCapture log;
    Platform::Preferences store(file);
    PlayHistory history(store);
    EXPECT_FALSE(history.IsAvailable());
    EXPECT_FALSE(history.Append(Played(1, 1, 1, 1)));
    EXPECT_THAT(history.Rows(Kid(1)), IsEmpty());
    EXPECT_EQ(history.LastPlayed(Kid(1)), std::nullopt);
}

TEST_F(PlayHistoryTest, AHistoryWrittenByAnEarlierBuildReadsAsItWasAndGrows)
{
    std::filesystem::copy_file(std::filesystem::path(STORY_PERSISTENCE_STORES) / "written-2027-01.sqlite", file);
    Platform::Preferences store(file);
    PlayHistory history(store);
    // That build filed the rows by reader number: they are filed by identity once, then read as they were.
    EXPECT_THAT(history.Rows(Kid(1)), IsEmpty());
    EXPECT_EQ(history.FileByIdentity({{1, Kid(1)}, {2, Kid(2)}}), 3u);
    EXPECT_EQ(history.FileByIdentity({{1, Kid(1)}, {2, Kid(2)}}), std::nullopt) << "moved once";
    EXPECT_THAT(history.Rows(Kid(1)), ElementsAre(Played(1, 3, 1, 1700000100, LevelType::Questions), Played(1, 2, 3, 1700000000)));
    EXPECT_THAT(history.Rows(Kid(2)), ElementsAre(Played(2, 1, 2, 1700000050, LevelType::TextSelection)));
    ASSERT_TRUE(history.Append(Played(2, 4, 1, 1700000200)));
    EXPECT_EQ(history.LastPlayed(Kid(2)), 1700000200);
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
    EXPECT_THAT(PlayHistory(*reader).Rows(Kid(1)), ElementsAre(Played(1, 1, 3, 100)));
}

namespace {
// Rows of the old table, filed by reader number, in one commit.
void WriteOldRows(const std::filesystem::path& file, const std::vector<std::pair<std::int32_t, int>>& rowsPerNumber)
{
    Platform::Preferences store(file);
    store.Transaction("writing rows as an older version did", [&] {
        store.Prepare("CREATE TABLE play_history (id INTEGER PRIMARY KEY AUTOINCREMENT, reader INTEGER NOT NULL, mode INTEGER NOT NULL, "
                      "chapter INTEGER NOT NULL, level INTEGER NOT NULL, stars INTEGER NOT NULL, time INTEGER NOT NULL, kind INTEGER NOT NULL)",
                      "old table")
            .Run();
        for (const auto& [number, rows] : rowsPerNumber) {
            for (int i = 0; i < rows; ++i) {
                store.Prepare("INSERT INTO play_history (reader, mode, chapter, level, stars, time, kind) VALUES (?1, 3, 1, ?2, 1, ?3, 0)", "old row")
                    .Bind(1, number)
                    .Bind(2, 1 + i % 30)
                    .Bind(3, 1'700'000'000 + i)
                    .Run();
            }
        }
    });
}

std::int64_t Count(Platform::Preferences& store, const std::string& sql)
{
    Platform::Statement count = store.Prepare(sql.c_str(), "counting");
    return count.Step() ? count.Int(0) : -1;
}
}  // namespace

// The one-time move of the history to identities, killed at random moments:
// after every kill the rows are either all where they were or all moved
// (the unmatched ones kept aside), never some of each; the next start
// finishes it.
TEST_F(PlayHistoryTest, AMoveToIdentitiesKilledAtAnyMomentLosesNoRow)
{
    const std::vector<std::pair<std::int32_t, std::string>> readers{{1, Kid(1)}, {2, Kid(2)}, {3, Kid(3)}};
    WriteOldRows(file, {{1, 60'000}, {2, 30'000}, {3, 10}, {9, 5'000}});
    std::mt19937 random(2027);
    std::uniform_int_distribution<int> delay(0, 40);
    int killedDuring = 0;
    bool moved = false;
    for (int round = 0; round < 30 && !moved; ++round) {
        // The child says when its store is open and the move begins, so that
        // however slowly it starts (a sanitizer build, a busy machine) the
        // kill comes while it moves.
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(started[0]);
            Platform::Preferences store(file);
            PlayHistory history(store);
            const char go = 'g';
            if (::write(started[1], &go, 1) != 1) {
                _exit(2);
            }
            history.FileByIdentity(readers);
            _exit(0);
        }
        ::close(started[1]);
        char go = 0;
        ASSERT_EQ(::read(started[0], &go, 1), 1);
        ::close(started[0]);
        int status = 0;
        if (round < 20) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
            kill(child, SIGKILL);
        }
        waitpid(child, &status, 0);
        // Pages of an uncommitted move in the journal: the kill came while it ran.
        std::error_code none;
        const bool wasMoving = std::filesystem::file_size(file.string() + "-wal", none) > 256 * 1024;

        Platform::Preferences store(file);
        const bool old = Count(store, "SELECT count(*) FROM sqlite_master WHERE name = 'play_history'") == 1;
        if (old) {
            killedDuring += wasMoving ? 1 : 0;
            ASSERT_EQ(Count(store, "SELECT count(*) FROM play_history"), 95'010) << "after kill " << round;
            ASSERT_EQ(Count(store, "SELECT count(*) FROM sqlite_master WHERE name = 'reader_history'") == 0 ||
                          Count(store, "SELECT count(*) FROM reader_history") == 0,
                      true);
            continue;
        }
        moved = true;
        PlayHistory history(store, 100'000);
        EXPECT_EQ(history.Rows(Kid(1), 100'000).size(), 60'000u);
        EXPECT_EQ(history.Rows(Kid(2), 100'000).size(), 30'000u);
        EXPECT_EQ(history.Rows(Kid(3)).size(), 10u);
        EXPECT_EQ(Count(store, "SELECT count(*) FROM play_history_unmatched WHERE reader = 9"), 5'000);
        EXPECT_EQ(Count(store, "SELECT count(*) FROM play_history_unmatched"), 5'000);
    }
    EXPECT_TRUE(moved);
    EXPECT_GT(killedDuring, 0) << "no kill came during the move: the test proved nothing";
}

namespace {
// `rows` rows of one reader, a second apart, written straight into the table in one commit.
void Flood(Platform::Preferences& store, const std::string& reader, std::int64_t rows)
{
    PlayHistory(store).Append({reader, GameMode::Bible, 1, 1, 1, 0, LevelType::ImageSelection});  // makes the table
    store.Transaction("flooding", [&] {
        store.Prepare("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2) "
                      "INSERT INTO reader_history (reader, mode, chapter, level, stars, time, kind) SELECT ?1, 3, 1, 1 + i % 30, i % 4, 1000 + i, 0 FROM n",
                      "flooding")
            .BindText(1, reader)
            .Bind(2, rows)
            .Run();
    });
}
}  // namespace

// A history far past its limit: a finish trims one bounded step, later steps
// trim the rest one commit each, and the space goes back to the device.
TEST_F(PlayHistoryTest, AHistoryFarPastItsLimitIsTrimmedInShortStepsAndItsSpaceGivenBack)
{
    Platform::Preferences store(file);
    Flood(store, Kid(1), 20'000);
    Flood(store, Kid(2), 50);
    PlayHistory history(store, 100);
    auto pages = [&] { return Count(store, "PRAGMA page_count"); };
    const std::int64_t before = pages();
    ASSERT_TRUE(history.Append(Played(1, 2, 3, 50'000)));
    EXPECT_EQ(Count(store, "SELECT count(*) FROM reader_history WHERE reader = '" + Kid(1) + "'"),
              20'000 + 2 - static_cast<std::int64_t>(PlayHistory::TRIM_STEP_ROWS));
    EXPECT_TRUE(history.NeedsTrim(Kid(1)));
    EXPECT_FALSE(history.NeedsTrim(Kid(2)));
    int steps = 0;
    while (history.TrimStep(Kid(1))) {
        ASSERT_LT(++steps, 100);
    }
    EXPECT_EQ(steps, 9);  // 17,902 rows past the limit, 2,000 a step
    EXPECT_EQ(history.Rows(Kid(1), 1000).size(), 100u);
    EXPECT_EQ(history.Rows(Kid(1), 1).front(), Played(1, 2, 3, 50'000));  // the newest stay
    EXPECT_EQ(history.Rows(Kid(2), 1000).size(), 51u);
    EXPECT_LT(pages(), before / 4) << "the file shrinks";
    EXPECT_EQ(Count(store, "PRAGMA freelist_count"), 0);
    // From then on the file gives freed pages back as it goes.
    EXPECT_EQ(Count(store, "PRAGMA auto_vacuum"), 2);
}
