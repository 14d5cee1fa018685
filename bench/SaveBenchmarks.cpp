// SPDX-License-Identifier: GPL-3.0-or-later
// A finished level's better result saved for one reader among 1, 10 or 100,
// each with stars on 300 levels: the whole list is turned into text and
// committed durably, which is what the main thread waits for at a level's end.
// The second argument is 0 for more stars on a level played before (the saved
// text keeps its length) and 1 for a level finished the first time (the text
// grows). Each save changes the text, so each is a real durable commit: the
// store writes nothing for a value that did not change.

#include "Platform/Core/Engine.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Persistence/Preferences.h"
#include "Scripts/Commons/GameStartup.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <unistd.h>

namespace {

constexpr int kChapters = 10;
constexpr int kLevelsPerChapter = 30;

void LevelResultSave(benchmark::State& state)
{
    using Shared::DependencyInjection::InstanceLocator;
    auto folder = std::filesystem::temp_directory_path() / fmt::format("story-stars-bench-save-{}", getpid());
    GameStartup::Reset();
    Platform::Preferences::SetDefault(std::make_unique<Platform::Preferences>(folder / "preferences.sqlite"));
    {
        Platform::Engine engine;
        auto services = Platform::ObjectTemplate::FromText(R"({ "components": [ { "type": "DatabaseService" } ] })", "bench");
        Platform::Instantiate(*services, nullptr, false);
        auto users = std::make_shared<Users>();
        for (int id = 0; id < state.range(0); ++id) {
            auto user = std::make_shared<User>();
            user->Id = id;
            user->Name = fmt::format("Reader {}", id + 1);
            user->AvatarIndex = id % 8;
            for (int chapter = 1; chapter <= kChapters; ++chapter) {
                for (int level = 1; level <= kLevelsPerChapter; ++level) {
                    user->Progress[GameMode::Bible][chapter][level] = 1 + (id + level) % 3;
                }
            }
            users->push_back(user);
        }
        InstanceLocator::Bind<Users>(users, true);
        UserProfiles::Save();
        User& reader = *users->back();
        int turn = 0;
        const bool firstFinish = state.range(1) != 0;
        for (auto _ : state) {
            int chapter = 1 + turn % kChapters;
            int level = firstFinish ? kLevelsPerChapter + 1 + turn / kChapters : 1 + (turn / kChapters) % kLevelsPerChapter;
            ++turn;
            state.PauseTiming();
            int& best = reader.Progress[GameMode::Bible][chapter][level];
            const int stars = firstFinish ? 3 : best % 3 + 1;  // never the saved count
            best = 0;
            state.ResumeTiming();
            if (!UserProfiles::RecordLevelResult(reader, GameMode::Bible, chapter, level, stars, nullptr)) {
                state.SkipWithError("the better result was not recorded");
                break;
            }
        }
        state.counters["text_bytes"] = static_cast<double>(UserProfiles::ToText(*users).size());
    }
    GameStartup::Reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(LevelResultSave)->ArgsProduct({{1, 10, 100}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
