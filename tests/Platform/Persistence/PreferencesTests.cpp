// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Persistence/Preferences.h"
#include "tests/Support/TestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <csignal>
#include <random>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Platform::Preferences;

TEST(PreferencesTest, KeepsEachKindAcrossReopening)
{
    Testing::TemporaryFolder folder;
    auto file = folder.Path() / "prefs.sqlite";
    {
        Preferences preferences(file);
        EXPECT_FALSE(preferences.HasKey("name"));
        EXPECT_EQ(preferences.GetString("name", "none"), "none");
        preferences.SetString("name", "Ana \"quoted\" ünïcode");
        preferences.SetInt("count", -42);
        preferences.SetFloat("volume", 0.25f);
        preferences.SetString("empty", "");
        preferences.SetInt("count", 7);
    }
    Preferences reopened(file);
    EXPECT_EQ(reopened.GetString("name"), "Ana \"quoted\" ünïcode");
    EXPECT_EQ(reopened.GetInt("count"), 7);
    EXPECT_FLOAT_EQ(reopened.GetFloat("volume"), 0.25f);
    EXPECT_TRUE(reopened.HasKey("empty"));
    // A key read as another kind gives the default rather than a guess.
    EXPECT_EQ(reopened.GetInt("name", 5), 5);
    reopened.DeleteKey("count");
    EXPECT_FALSE(reopened.HasKey("count"));
}

// The listener copies files to lasting storage, so when it runs the change
// must already be in the file: another connection reads it there.
TEST(PreferencesTest, TellsTheCommitListenerAfterEachChangeIsInTheFile)
{
    Testing::TemporaryFolder folder;
    auto file = folder.Path() / "prefs.sqlite";
    Preferences preferences(file);
    std::vector<std::string> seen;
    Preferences::SetCommitListener([&] {
        Preferences reader(file);
        seen.push_back(reader.HasKey("k") ? reader.GetString("k", "int:" + std::to_string(reader.GetInt("k"))) : "gone");
    });
    preferences.SetString("k", "one");
    preferences.SetInt("k", 2);
    preferences.DeleteKey("k");
    Preferences::SetCommitListener(nullptr);
    preferences.SetString("k", "unheard");
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "int:2", "gone"}));
}

// A transaction's changes reach the file in one commit or not at all, and
// each change that asked hears how it ended: at the commit, or at once when
// its part was undone.
TEST(PreferencesTest, ATransactionKeepsAllItsChangesOrNone)
{
    struct Case {
        const char* what;
        std::function<void(Preferences&, std::vector<std::string>&)> body;
        int commitFailure;  // SQLite code injected at the commit, or 0
        std::vector<std::string> kept;
        std::vector<std::string> heard;  // each change's outcome, in the order told
        int commits;                     // heard by the commit listener
        bool throws;
    };
    auto set = [](Preferences& store, std::vector<std::string>& heard, const std::string& key) {
        store.SetString(key, "v");
        store.WhenSaved([&heard, key](const Platform::PreferencesError* failure) { heard.push_back(key + (failure ? " lost" : " saved")); });
    };
    const Case cases[] = {
        {"committed", [&](Preferences& p, auto& h) { set(p, h, "a"); set(p, h, "b"); }, 0, {"a", "b"}, {"a saved", "b saved"}, 1, false},
        {"the body throws", [&](Preferences& p, auto& h) { set(p, h, "a"); throw std::runtime_error("no"); }, 0, {}, {"a lost"}, 0, true},
        {"the commit fails", [&](Preferences& p, auto& h) { set(p, h, "a"); set(p, h, "b"); }, 13, {}, {"a lost", "b lost"}, 0, true},
        {"a part fails alone",
         [&](Preferences& p, auto& h) {
             set(p, h, "a");
             try {
                 p.Transaction("part", [&] { set(p, h, "b"); throw std::runtime_error("no"); });
             } catch (const std::runtime_error&) {
             }
             p.Transaction("second part", [&] { set(p, h, "c"); });
         },
         0, {"a", "c"}, {"b lost", "a saved", "c saved"}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Testing::TemporaryFolder folder;
        auto file = folder.Path() / "prefs.sqlite";
        Preferences store(file);
        store.SetString("before", "kept");
        int commits = 0;
        Preferences::SetCommitListener([&] { ++commits; });
        Preferences::SetFailureInjection([&](Preferences::Operation operation, const std::string&) {
            return operation == Preferences::Operation::Commit ? c.commitFailure : 0;
        });
        std::vector<std::string> heard;
        bool threw = false;
        try {
            store.Transaction("test", [&] { c.body(store, heard); });
        } catch (const std::exception&) {
            threw = true;
        }
        Preferences::SetFailureInjection(nullptr);
        Preferences::SetCommitListener(nullptr);
        EXPECT_EQ(threw, c.throws);
        EXPECT_FALSE(store.InTransaction());
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(commits, c.commits);
        Preferences reader(file);  // another connection: only what is in the file
        std::vector<std::string> kept;
        for (const char* key : {"a", "b", "c"}) {
            if (reader.HasKey(key)) {
                kept.push_back(key);
            }
        }
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(reader.GetString("before"), "kept");
        // The store goes on committing each change alone.
        store.SetString("after", "v");
        EXPECT_EQ(Preferences(file).GetString("after"), "v");
    }
}

// A store written by an earlier build (preferences of each kind, with the
// play history beside them) reads as it was and takes new changes.
TEST(PreferencesTest, AStoreWrittenByAnEarlierBuildReadsAsItWas)
{
    Testing::TemporaryFolder folder;
    auto file = folder.Path() / "preferences.sqlite";
    std::filesystem::copy_file(std::filesystem::path(STORY_PERSISTENCE_STORES) / "written-2027-01.sqlite", file);
    Preferences store(file);
    EXPECT_EQ(store.GetString("LOCALIZATION_LANGUAGE"), "Portuguese");
    EXPECT_EQ(store.GetInt("count"), 7);
    EXPECT_FLOAT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_NE(store.GetString("DATABASE_PLAYER_PREFS_KEY").find(R"(\"Name\":\"Ana\")"), std::string::npos);
    store.SetInt("count", 8);
    // The file keeps its journal and its durability.
    Platform::Statement journal = store.Prepare("PRAGMA journal_mode", "reading");
    ASSERT_TRUE(journal.Step());
    EXPECT_EQ(journal.Text(0), "wal");
    Platform::Statement synchronous = store.Prepare("PRAGMA synchronous", "reading");
    ASSERT_TRUE(synchronous.Step());
    EXPECT_EQ(synchronous.Int(0), 2) << "FULL";
    EXPECT_EQ(Preferences(file).GetInt("count"), 8);
}

namespace {

// The value written at step n: a long text whose every part tells n, so a
// torn write cannot pass for a whole one.
std::string ValueFor(long long n)
{
    std::string unit = fmt::format("<{}>", n);
    std::string text;
    while (text.size() < 20000) {
        text += unit;
    }
    return text;
}

long long StepOf(const std::string& value)
{
    if (value.size() < 3 || value.front() != '<') {
        return -1;
    }
    std::size_t close = value.find('>');
    long long n = std::stoll(value.substr(1, close - 1));
    return value == ValueFor(n) ? n : -1;
}

[[noreturn]] void WriteForever(const std::filesystem::path& file, long long start)
{
    Preferences preferences(file);
    for (long long n = start;; ++n) {
        preferences.SetString("users", ValueFor(n));
        preferences.SetInt("step", static_cast<int>(n));
    }
}

}  // namespace

// A child process writes as fast as it can and is killed at random moments;
// after every kill each key holds a whole value, and no committed step is lost.
TEST(PreferencesTest, AKilledWriterLeavesOldOrNewValuesNeverTornOnes)
{
    Testing::TemporaryFolder folder;
    auto file = folder.Path() / "prefs.sqlite";
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay(1, 40);
    long long lastStep = -1;
    long long lastCounter = -1;
    const int kills = 40;
    int progressed = 0;
    for (int round = 0; round < kills; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                WriteForever(file, lastStep + 1);
            } catch (...) {
                _exit(3);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        Preferences check(file);
        if (!check.HasKey("users")) {
            ASSERT_EQ(lastStep, -1) << "a committed value disappeared";
            continue;
        }
        long long users = StepOf(check.GetString("users"));
        ASSERT_GE(users, 0) << "torn value after kill " << round;
        ASSERT_GE(users, lastStep) << "went back after kill " << round;
        if (check.HasKey("step")) {
            // "step" is written after "users", so it never runs ahead, and it never goes back.
            long long step = check.GetInt("step");
            ASSERT_LE(step, users);
            ASSERT_GE(step, lastCounter);
            lastCounter = step;
        }
        progressed += users > lastStep ? 1 : 0;
        lastStep = users;
    }
    // The writer got somewhere in most rounds, so the kills landed mid-work.
    EXPECT_GT(progressed, kills / 2);
}

// "No such key" gives the default; "could not read" is an error that says why.
TEST(PreferencesTest, AMissingKeyIsNoErrorAndAFailedReadSaysWhy)
{
    Testing::TemporaryFolder folder;
    Preferences preferences(folder.Path() / "prefs.sqlite");
    preferences.SetInt("count", 7);
    EXPECT_EQ(preferences.GetText("count"), "7");  // whatever the kind, as text
    EXPECT_EQ(preferences.GetText("missing"), std::nullopt);
    using Reason = Platform::PreferencesError::Reason;
    struct Case {
        int code;
        Reason reason;
    };
    // SQLITE_BUSY, SQLITE_IOERR_READ, SQLITE_CORRUPT, SQLITE_FULL, SQLITE_READONLY
    for (const Case& item : {Case{5, Reason::Busy}, Case{266, Reason::Io}, Case{11, Reason::Corrupt}, Case{13, Reason::Full},
                             Case{8, Reason::ReadOnly}}) {
        SCOPED_TRACE(item.code);
        Preferences::SetFailureInjection([&](Preferences::Operation operation, const std::string& key) {
            return operation == Preferences::Operation::Read && key == "count" ? item.code : 0;
        });
        try {
            preferences.HasKey("count");
            ADD_FAILURE() << "the failed read passed for an answer";
        } catch (const Platform::PreferencesError& error) {
            EXPECT_EQ(error.GetReason(), item.reason);
        }
        EXPECT_FALSE(preferences.HasKey("other"));  // only the failing read fails
        Preferences::SetFailureInjection(nullptr);
    }
    EXPECT_EQ(preferences.GetInt("count"), 7);
}

// A file that is not a database never throws at opening; reading it says
// so, and SetAside keeps it whole beside a new, working store.
TEST(PreferencesTest, AnUnreadableFileIsSetAsideNeverDeleted)
{
    Testing::TemporaryFolder folder;
    auto file = folder.Path() / "prefs.sqlite";
    const std::string garbage(4096, 'g');
    std::ofstream(file, std::ios::binary) << garbage;
    Preferences preferences(file);
    ASSERT_TRUE(preferences.OpenError());
    EXPECT_EQ(preferences.OpenError()->GetReason(), Platform::PreferencesError::Reason::Corrupt);
    EXPECT_THROW(preferences.HasKey("x"), Platform::PreferencesError);
    EXPECT_THROW(preferences.SetString("x", "y"), Platform::PreferencesError);

    std::filesystem::path aside = preferences.SetAside();
    EXPECT_EQ(aside.parent_path(), file.parent_path());
    EXPECT_TRUE(aside.filename().string().starts_with("prefs.sqlite.unreadable-"));
    std::ifstream in(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    preferences.SetString("x", "y");
    EXPECT_EQ(preferences.GetString("x"), "y");
}

// Two games on one data folder: the second reads but never writes, until the first has gone.
TEST(PreferencesTest, ASecondGameOnTheFolderOnlyReads)
{
    Testing::TemporaryFolder folder;
    auto file = folder.Path() / "prefs.sqlite";
    Preferences(file).SetString("users", "Ana");
    Testing::ChildProcess first([&](const std::function<void()>& ready, const std::function<void()>& waitForRelease) {
        Preferences game(file);
        ready();
        waitForRelease();
    });
    {
        Preferences second(file);
        EXPECT_EQ(second.GetAccess(), Preferences::Access::InUse);
        EXPECT_EQ(second.GetString("users"), "Ana");
        try {
            second.SetString("users", "Bo");
            ADD_FAILURE() << "the second game wrote";
        } catch (const Platform::PreferencesError& error) {
            EXPECT_EQ(error.GetReason(), Platform::PreferencesError::Reason::ReadOnly);
        }
    }
    first.Release();
    Preferences after(file);
    EXPECT_TRUE(after.IsWritable());
    EXPECT_EQ(after.GetString("users"), "Ana");
}

// A store in memory has no folder to guard: it leaves no lock file behind
// in whatever folder the process runs in, and two of them do not exclude
// each other.
TEST(PreferencesTest, AStoreInMemoryTakesNoFolderLock)
{
    Testing::TemporaryFolder folder;
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    {
        Preferences first(":memory:");
        Preferences second(":memory:");
        EXPECT_TRUE(second.IsWritable());
        second.SetString("users", "Ana");
        EXPECT_EQ(second.GetString("users"), "Ana");
    }
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}
