// SPDX-License-Identifier: GPL-3.0-or-later
// The saved map as the game reads it at launch: through the database service
// and the reader profiles, on preferences held in memory. The first byte
// chooses whether the rest is the whole saved map or the "USERS" text in it.
#include "Platform/Core/Clock.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Json/Json.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Persistence/Preferences.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"

#include <cstdint>
#include <memory>
#include <string>

using Shared::DependencyInjection::InstanceLocator;
using Shared::Persistence::DatabaseService;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        Platform::Log::SetSink([](Platform::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string savedMap = rest;
    if (data[0] & 1) {
        savedMap = Platform::JsonCompactText(Platform::Json{{Constants::DATABASE_USERS_KEY, rest}});
    }

    Platform::Preferences::SetDefault(std::make_unique<Platform::Preferences>(":memory:"));
    Platform::Preferences::Default().SetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY, savedMap);
    InstanceLocator::UnbindAll();
    {
        Platform::FakeClock clock;
        Platform::Engine engine(&clock);
        auto services = Platform::ObjectTemplate::FromText(R"({ "name": "Services", "components": [ { "type": "DatabaseService" } ] })",
                                                           "fuzzed services");
        Platform::Instantiate(*services, nullptr, false);
        // A list is always bound, if only an empty one (every reader removed).
        auto users = UserProfiles::LoadOrCreate();
        if (!users || UserProfiles::List() != users) {
            __builtin_trap();
        }
        UserProfiles::Save();
        engine.SendAppQuit();
    }
    InstanceLocator::UnbindAll();
    Platform::Preferences::SetDefault(nullptr);
    return 0;
}
