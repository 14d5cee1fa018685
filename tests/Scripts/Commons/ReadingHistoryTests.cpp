// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Persistence/Preferences.h"
#include "Scripts/Commons/PlayHistory.h"
#include "Scripts/Commons/ReadingHistory.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Checks that reading records kept in a preferences file come back per reader and newest first
// after a reopen, beside play history rows in the same store, and that the oldest go once a reader
// is over the limit. A second test feeds plain rows to the summary without a store. The helper
// makes records whose counts add up: with read = 12, they are 12 + 1 + 3 = 16, and the rate is 12
// * 60 / 12.5 = 57.6.
ReadingRecord Reading(const std::string& reader, std::int64_t time, std::int32_t read)
{
    return {reader, time, 16, read, 1, 15 - read, 12.5, read * 60 / 12.5, {"world"}};
}

TEST(ReadingHistoryTest, KeepsEachReadingNewestFirstBesideThePlayHistoryAcrossAReopenAndBounded)
{
    Testing::TemporaryFolder folder;
    // The inner scope destroys the first store before the file is opened again, so the later rows
    // must come from disk.
    auto file = folder.Path() / "preferences.sqlite";
    {
        Platform::Preferences store(file);
        store.SetString("USERS", "[]");
        ASSERT_TRUE(PlayHistory(store).Append({"kid-a", GameMode::Bible, 1, 1, 3, 50, LevelType::ImageSelection}));
        ReadingHistory history(store);
        EXPECT_TRUE(history.Rows("kid-a").empty()) << "nothing kept yet is no error";
        EXPECT_TRUE(history.Append(Reading("kid-a", 100, 12)));
        EXPECT_TRUE(history.Append(Reading("kid-b", 110, 9)));
        EXPECT_TRUE(history.Append(Reading("kid-a", 120, 14)));
    }
    Platform::Preferences store(file);
    ReadingHistory history(store);
    std::vector<ReadingRecord> rows = history.Rows("kid-a");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], Reading("kid-a", 120, 14));
    EXPECT_EQ(rows[1], Reading("kid-a", 100, 12));
    EXPECT_EQ(history.Rows("kid-b").size(), 1u);
    EXPECT_EQ(PlayHistory(store).Rows("kid-a").size(), 1u) << "the play history is untouched";

    // Times run from 1000 upwards, so the five surplus rows, 1000 to 1004, are the ones to go.
    for (std::size_t i = 0; i < ReadingHistory::MAX_ROWS_PER_READER + 5; ++i) {
        ASSERT_TRUE(history.Append(Reading("kid-c", 1000 + static_cast<std::int64_t>(i), 10)));
    }
    rows = history.Rows("kid-c", 100000);
    EXPECT_EQ(rows.size(), ReadingHistory::MAX_ROWS_PER_READER);
    EXPECT_EQ(rows.back().Time, 1005) << "the oldest went";
}

TEST(ReadingHistoryTest, TheSummaryAveragesTheLastReadingsAndCountsTheWordsHelpedMost)
{
    auto row = [](double wcpm, std::vector<std::string> helped) {
        ReadingRecord record;
        record.WordsCorrectPerMinute = wcpm;
        record.HelpedWords = std::move(helped);
        return record;
    };
    // Newest first.
    std::vector<ReadingRecord> rows{row(60, {"Noah"}), row(50, {"the", "boat"}), row(40, {}), row(30, {"The", "Noah"}),
                                    row(20, {"boat", "Noah"}), row(10, {"sun"})};
    // Only the five newest rows enter the mean: (60 + 50 + 40 + 30 + 20) / 5 = 40; the sixth would
    // pull it to 35. "the" and "The" count as one word, shown in the spelling of the older row.
    ReadingHistory::Fluency fluency = ReadingHistory::Summary(rows, 5, 3);
    EXPECT_EQ(fluency.readings, 5u);
    EXPECT_DOUBLE_EQ(fluency.wordsCorrectPerMinute, 40.0);
    // Noah 3, boat 2, the 2 (boat first helped earlier), sun 1.
    EXPECT_EQ(fluency.mostHelped, (std::vector<std::string>{"Noah", "boat", "The"}));
    EXPECT_EQ(ReadingHistory::Summary({}).readings, 0u);
}

}  // namespace
