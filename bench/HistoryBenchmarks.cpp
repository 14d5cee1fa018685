// SPDX-License-Identifier: GPL-3.0-or-later
// The play history: the durable append the main thread waits for after a
// finished level's stars are saved, with a reader's history empty or at its
// bound of 10,000 rows (each append then also drops the oldest); a whole
// finish (the saved map and the row) as two commits and as one; and what
// the parents' progress page reads for one reader among ten.

#include "Platform/Core/TemporaryFolder.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Persistence/Statement.h"
#include "Scripts/Commons/PlayHistory.h"
#include "Scripts/Model/LevelKinds.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include <string>
#include <vector>

namespace {

constexpr std::int64_t kStart = 1'798'000'000;
// The identity of the reader the benchmarks write for.
const std::string kReader(32, '1');

// Fills a reader's history with `rows` rows, one minute apart, in one commit.
void Fill(PlayHistory&& history, const std::string& reader, std::int64_t rows)
{
    std::vector<PlayRecord> records;
    records.reserve(static_cast<std::size_t>(rows));
    const auto kinds = LevelKinds::All();
    for (std::int64_t i = 0; i < rows; ++i) {
        records.push_back({reader, GameMode::Bible, 1 + static_cast<std::int32_t>(i % 10), 1 + static_cast<std::int32_t>(i % 30),
                           static_cast<std::int32_t>(i % 4), kStart + 60 * i, kinds[static_cast<std::size_t>(i) % kinds.size()].type});
    }
    history.Merge(records);
}

void PlayHistoryAppend(benchmark::State& state)
{
    Platform::TemporaryFolder folder("story-stars-bench-history");
    const auto file = folder.Path() / "preferences.sqlite";
    Platform::Preferences preferences(file);
    Fill(PlayHistory(preferences), kReader, state.range(0));
    std::int64_t time = kStart + 60 * state.range(0);
    for (auto _ : state) {
        // As the level panel does it: PlayHistory::Open() on the store, append.
        if (!PlayHistory(preferences).Append({kReader, GameMode::Bible, 2, 7, 3, ++time, LevelType::Questions})) {
            state.SkipWithError("the row was not written");
            break;
        }
    }
    state.counters["rows"] = static_cast<double>(PlayHistory(preferences).Rows(kReader).size());
}
BENCHMARK(PlayHistoryAppend)->Arg(0)->Arg(PlayHistory::MAX_ROWS_PER_READER)->Unit(benchmark::kMillisecond);

// A finished level: the saved map (about 20 kB, ten readers' stars) and its
// history row; Arg 0 commits them one after the other, Arg 1 in one transaction.
void FinishedLevelSave(benchmark::State& state)
{
    Platform::TemporaryFolder folder("story-stars-bench-history");
    Platform::Preferences preferences(folder.Path() / "preferences.sqlite");
    const std::string map(20'000, 'x');
    std::int64_t time = kStart;
    auto save = [&] {
        preferences.SetString("DATABASE_PLAYER_PREFS_KEY", map);
        return PlayHistory(preferences).Append({kReader, GameMode::Bible, 2, 7, 3, ++time, LevelType::Questions});
    };
    for (auto _ : state) {
        bool written = false;
        if (state.range(0) == 0) {
            written = save();
        } else {
            preferences.Transaction("saving a finished level", [&] { written = save(); });
        }
        if (!written) {
            state.SkipWithError("the row was not written");
            break;
        }
    }
}
BENCHMARK(FinishedLevelSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void PlayHistoryProgressPage(benchmark::State& state)
{
    Platform::TemporaryFolder folder("story-stars-bench-history");
    Platform::Preferences preferences(folder.Path() / "preferences.sqlite");
    for (std::int32_t reader = 1; reader <= 10; ++reader) {
        Fill(PlayHistory(preferences), reader == 1 ? kReader : std::string(32, static_cast<char>('0' + reader % 10)),
             reader == 1 ? PlayHistory::MAX_ROWS_PER_READER : 1000);
    }
    const std::int64_t weekAgo = kStart + 60 * (PlayHistory::MAX_ROWS_PER_READER - 1) - 7 * 86400;
    for (auto _ : state) {
        // As a page opens it (PlayHistory::Open() on the store): every row, the last time, this week's count.
        PlayHistory page(preferences);
        auto rows = page.Rows(kReader);
        auto last = page.LastPlayed(kReader);
        auto week = page.CountSince(kReader, weekAgo);
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(last);
        benchmark::DoNotOptimize(week);
        if (rows.size() != PlayHistory::MAX_ROWS_PER_READER) {
            state.SkipWithError("the reader's rows were not all read");
            break;
        }
    }
}
BENCHMARK(PlayHistoryProgressPage)->Unit(benchmark::kMillisecond);

// The first finish on a history grown far past its limit (a store flooded
// with rows), then the steps that trim the rest and give the space back.
// The finish is one commit that trims at most TRIM_STEP_ROWS; "steps" and
// "trim_s" are what follows over later frames, "file_mb" the file after.
void PlayHistoryFirstFinishAfterAFlood(benchmark::State& state)
{
    Platform::TemporaryFolder folder("story-stars-bench-history");
    const auto file = folder.Path() / "preferences.sqlite";
    Platform::Preferences preferences(file);
    PlayHistory(preferences).Append({kReader, GameMode::Bible, 1, 1, 1, kStart, LevelType::Questions});
    preferences.Transaction("flooding", [&] {
        preferences
            .Prepare("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2) INSERT INTO reader_history "
                     "(reader, mode, chapter, level, stars, time, kind) SELECT ?1, 3, 1 + i % 10, 1 + i % 30, i % 4, ?3 + i, i % 3 FROM n",
                     "flooding")
            .BindText(1, kReader)
            .Bind(2, state.range(0))
            .Bind(3, kStart)
            .Run();
    });
    int steps = 0;
    double trimSeconds = 0;
    for (auto _ : state) {
        if (!PlayHistory(preferences).Append({kReader, GameMode::Bible, 2, 7, 3, kStart + state.range(0) + 1, LevelType::Questions})) {
            state.SkipWithError("the row was not written");
            break;
        }
        state.PauseTiming();
        auto start = std::chrono::steady_clock::now();
        for (PlayHistory history(preferences); history.TrimStep(kReader);) {
            ++steps;
        }
        trimSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["steps"] = steps;
    state.counters["trim_s"] = trimSeconds;
    auto pragma = [&](const char* sql) {
        Platform::Statement read = preferences.Prepare(sql, "measuring");
        return read.Step() ? static_cast<double>(read.Int(0)) : -1.0;
    };
    state.counters["pages"] = pragma("PRAGMA page_count");
    state.counters["free_pages"] = pragma("PRAGMA freelist_count");
    std::error_code none;
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(file, none)) / (1024.0 * 1024.0);
}
BENCHMARK(PlayHistoryFirstFinishAfterAFlood)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
