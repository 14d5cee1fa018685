// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Localization/Localization.h"
#include "Scripts/Commons/DateText.h"
#include "tests/Scripts/Shared/SharedTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Checks how a calendar date is written in each language and which local day a moment falls on.
// Both tests lean on state that outlives them: the current language, which the fixture resets on
// each side of a test, and the TZ variable, which the second test puts back itself.
class DateTextTest : public Testing::ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Platform::Localization::Reset();
    }
    void TearDown() override
    {
        Platform::Localization::Reset();
        ServicesTest::TearDown();
    }
};

}  // namespace

TEST_F(DateTextTest, EachLanguageWritesItsOwnOrderAndMonthNames)
{
    struct Case {
        const char* language;
        CalendarDate date;
        const char* text;
    };
    const Case cases[] = {
        {"English", {2026, 12, 24}, "24 December 2026"}, {"German", {2026, 3, 5}, "5. März 2026"},
        {"Español", {2025, 8, 31}, "31 de agosto de 2025"}, {"French", {2026, 2, 1}, "1er février 2026"},
        {"French", {2026, 2, 2}, "2 février 2026"}, {"Italian", {2026, 1, 1}, "1 gennaio 2026"},
        {"Portuguese", {2026, 6, 15}, "15 de junho de 2026"},
        // A month out of range is not read past the table.
        {"English", {2026, 13, 2}, "2 January 2026"},
    };
    for (const Case& each : cases) {
        ASSERT_TRUE(Platform::Localization::SetCurrentLanguage(each.language));
        EXPECT_EQ(DateText::Format(each.date), each.text) << each.language;
    }
}

TEST_F(DateTextTest, TheLocalDayOfAMoment)
{
    const char* previous = std::getenv("TZ");
    // Copied, because the setenv calls below can invalidate the pointer getenv gave.
    std::string saved = previous ? previous : "";
    // 1 March 2024 00:30 UTC is still 29 February two hours west of it.
    for (auto [zone, day] : {std::pair{"UTC0", CalendarDate{2024, 3, 1}}, std::pair{"XST2", CalendarDate{2024, 2, 29}}}) {
        // POSIX counts offsets westward, so XST2 is two hours behind UTC and the moment reads
        // 22:30 on 29 February there.
        setenv("TZ", zone, 1);
        tzset();
        EXPECT_EQ(DateText::LocalDate(1709253000), day) << zone;
    }
    if (previous) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        // A TZ that was absent is removed again; setting it to an empty text would leave it
        // defined.
        unsetenv("TZ");
    }
    tzset();
}
