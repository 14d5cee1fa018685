// SPDX-License-Identifier: GPL-3.0-or-later
// A flush re-serialises the whole saved map, the users list included, and
// commits it durably: this is the cost a child waits for after each level.
// The text changes every time, as an unchanged value would write nothing.

#include "Platform/Core/Engine.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Persistence/Preferences.h"
#include "Scripts/Commons/GameStartup.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <unistd.h>

namespace {

// A users text of about `bytes`: profiles with progress maps, as the game saves them.
std::string UsersText(std::size_t bytes)
{
    std::string text = "[";
    for (int user = 0; text.size() < bytes; ++user) {
        text += fmt::format(R"({}{{"Id":{},"Name":"Reader {}","ImagePath":"","AvatarIndex":{},"Progress":{{"Bible":{{)",
                            user ? "," : "", user, user, user % 16);
        for (int chapter = 1; chapter <= 2; ++chapter) {
            text += fmt::format(R"({}"{}":{{)", chapter > 1 ? "," : "", chapter);
            for (int level = 1; level <= 26; ++level) {
                text += fmt::format(R"({}"{}":{})", level > 1 ? "," : "", level, level % 4);
            }
            text += "}";
        }
        text += "}}}";
    }
    return text + "]";
}

void DatabaseFlushOfUsers(benchmark::State& state)
{
    auto folder = std::filesystem::temp_directory_path() / fmt::format("story-stars-bench-{}", getpid());
    GameStartup::Reset();
    Platform::Preferences::SetDefault(std::make_unique<Platform::Preferences>(folder / "preferences.sqlite"));
    {
        Platform::Engine engine;
        auto services = Platform::ObjectTemplate::FromText(R"({ "components": [ { "type": "DatabaseService" } ] })", "bench");
        Platform::Instantiate(*services, nullptr, false);
        auto database = Shared::DependencyInjection::InstanceLocator::Get<Shared::Persistence::DatabaseService>();
        std::string users = UsersText(static_cast<std::size_t>(state.range(0)));
        // The last star of the text, turned round each time.
        const std::size_t star = users.find_last_of("0123456789");
        for (auto _ : state) {
            users[star] = users[star] == '1' ? '2' : '1';
            database->Set("USERS", users, true, true, true);
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(users.size()));
    }
    GameStartup::Reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(DatabaseFlushOfUsers)->Arg(100 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace
