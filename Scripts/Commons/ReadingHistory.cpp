// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/ReadingHistory.h"

#include "Platform/Core/Log.h"
#include "Platform/Persistence/Preferences.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <sstream>

using Platform::Preferences;
using Platform::PreferencesError;
using Platform::Statement;

namespace {
// Keeps one row of a SQLite table for each reading and boils a reader's rows down to a short
// summary. Append makes the table when needed, inserts the row and trims the reader's oldest ones
// in one transaction; Rows reads them back newest first, the order Summary expects. The helped
// words share one text column, joined by JoinLines and split again by SplitLines. A
// PreferencesError ends inside both: Append logs it and gives false, Rows gives an empty list.
constexpr const char* TABLE =
    "CREATE TABLE IF NOT EXISTS reading_history (id INTEGER PRIMARY KEY AUTOINCREMENT, reader TEXT NOT NULL, "
    "time INTEGER NOT NULL, words INTEGER NOT NULL, read INTEGER NOT NULL, helped INTEGER NOT NULL, "
    "skipped INTEGER NOT NULL, seconds REAL NOT NULL, wcpm REAL NOT NULL, helped_words TEXT NOT NULL)";
constexpr const char* INDEX = "CREATE INDEX IF NOT EXISTS reading_history_reader_time ON reading_history (reader, time)";

// Helped words one a line: a written word holds no line break.
std::string JoinLines(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& word : words) {
        out += word;
        out += '\n';
    }
    return out;
}

// Undoes JoinLines: the break after the last word yields no extra entry, and an empty column gives
// an empty list.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            words.push_back(line);
        }
    }
    return words;
}
}  // namespace

ReadingHistory ReadingHistory::Open() { return ReadingHistory(Preferences::Default()); }

bool ReadingHistory::Append(const ReadingRecord& record)
{
    const char* what = "keeping a reading";
    try {
        store->CheckWritable(what);
        // The two CREATE statements come first because the insert cannot be prepared without its
        // table; once the table and the index exist they change nothing.
        store->Transaction(what, [&] {
            store->Prepare(TABLE, what).Run();
            store->Prepare(INDEX, what).Run();
            store->Prepare("INSERT INTO reading_history (reader, time, words, read, helped, skipped, seconds, wcpm, "
                           "helped_words) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                           what)
                .BindText(1, record.Reader)
                .Bind(2, record.Time)
                .Bind(3, record.Words)
                .Bind(4, record.Read)
                .Bind(5, record.Helped)
                .Bind(6, record.Skipped)
                .BindReal(7, record.Seconds)
                .BindReal(8, record.WordsCorrectPerMinute)
                .BindText(9, JoinLines(record.HelpedWords))
                .Run();
            // The reader's oldest past the limit go in the same commit.
            store->Prepare("DELETE FROM reading_history WHERE reader = ?1 AND id NOT IN (SELECT id FROM reading_history "
                           "WHERE reader = ?1 ORDER BY time DESC, id DESC LIMIT ?2)",
                           what)
                .BindText(1, record.Reader)
                .Bind(2, static_cast<std::int64_t>(MAX_ROWS_PER_READER))
                .Run();
        });
    } catch (const PreferencesError& error) {
        Platform::Log::Warning(fmt::format("Reading history: {0} failed: {1}", what, error.what()));
        return false;
    }
    return true;
}

std::vector<ReadingRecord> ReadingHistory::Rows(const std::string& reader, std::size_t limit) const
{
    std::vector<ReadingRecord> rows;
    try {
        // The table is first made by Append, and SQLite cannot prepare a SELECT on a table that
        // does not exist, so its presence is looked up first.
        Statement probe = store->Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'reading_history'",
                                         "reading the reading history");
        if (!probe.Step()) {
            return rows;  // nothing kept yet
        }
        Statement select = store->Prepare("SELECT time, words, read, helped, skipped, seconds, wcpm, helped_words "
                                          "FROM reading_history WHERE reader = ?1 ORDER BY time DESC, id DESC LIMIT ?2",
                                          "reading the reading history");
        // SQLite takes a negative LIMIT as no limit at all; the cap at INT64_MAX keeps a huge
        // `limit` from turning negative in the cast.
        select.BindText(1, reader).Bind(2, static_cast<std::int64_t>(std::min<std::size_t>(limit, INT64_MAX)));
        while (select.Step()) {
            ReadingRecord row;
            row.Reader = reader;
            // Result columns count from 0 in the order of the SELECT, while bound parameters count
            // from 1.
            row.Time = select.Int(0);
            row.Words = static_cast<std::int32_t>(select.Int(1));
            row.Read = static_cast<std::int32_t>(select.Int(2));
            row.Helped = static_cast<std::int32_t>(select.Int(3));
            row.Skipped = static_cast<std::int32_t>(select.Int(4));
            row.Seconds = select.Real(5);
            row.WordsCorrectPerMinute = select.Real(6);
            row.HelpedWords = SplitLines(select.Text(7));
            rows.push_back(std::move(row));
        }
    } catch (const PreferencesError&) {
        // Rows read before the failure are dropped too, so part of a history is not taken for the
        // whole.
        return {};
    }
    return rows;
}

// Averages the speed over the first `last` rows but counts helped words over all of them. With
// speeds 60, 50 and 40 and a `last` of 2, readings is 2 and the average 55.
ReadingHistory::Fluency ReadingHistory::Summary(const std::vector<ReadingRecord>& newestFirst, std::size_t last,
                                                std::size_t top)
{
    Fluency fluency;
    double sum = 0.0;
    for (const ReadingRecord& row : newestFirst) {
        if (fluency.readings == last) {
            break;
        }
        sum += row.WordsCorrectPerMinute;
        ++fluency.readings;
    }
    // No rows, or a `last` of 0, leaves readings at 0; the average is then 0 instead of a division
    // by zero.
    fluency.wordsCorrectPerMinute = fluency.readings ? sum / static_cast<double>(fluency.readings) : 0.0;
    // Counted case-blind ("The" and "the" are one word), shown as first helped.
    std::vector<std::pair<std::string, std::size_t>> counts;
    // Runs parallel to `counts`: shown[i] is the spelling in which the word of counts[i] was first
    // met.
    std::vector<std::string> shown;
    // Oldest row first, so that entries are made in the order the words were first helped.
    for (auto row = newestFirst.rbegin(); row != newestFirst.rend(); ++row) {
        for (const std::string& word : row->HelpedWords) {
            std::string key = word;
            std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == key; });
            if (found == counts.end()) {
                counts.emplace_back(key, 1);
                shown.push_back(word);
            } else {
                ++found->second;
            }
        }
    }
    std::vector<std::size_t> order(counts.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Sorts positions, so `counts` and `shown` stay aligned; being stable, it leaves equal counts
    // in order of first help. Counts of 1, 3 and 3 give the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return counts[a].second > counts[b].second; });
    for (std::size_t i = 0; i < order.size() && i < top; ++i) {
        fluency.mostHelped.push_back(shown[order[i]]);
    }
    return fluency;
}
