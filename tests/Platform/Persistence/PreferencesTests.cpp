#include "Platform/Persistence/Preferences.h"
#include "tests/Support/TestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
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
