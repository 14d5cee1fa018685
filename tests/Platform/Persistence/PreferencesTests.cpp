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
