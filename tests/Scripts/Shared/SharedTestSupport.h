// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Commons/GameStartup.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "tests/Support/TestSupport.h"

namespace Testing {

// A headless engine on a fresh start of the game: an empty service
// registry, the game's languages and settings.
class ServicesTest : public HeadlessEngineTest {
protected:
    void SetUp() override
    {
        GameStartup::Reset();
        HeadlessEngineTest::SetUp();
    }
    void TearDown() override
    {
        HeadlessEngineTest::TearDown();
        GameStartup::Reset();
    }
    void Restart() override
    {
        running.reset();
        Shared::DependencyInjection::InstanceLocator::UnbindAll();
        ReopenPreferences();
        running = std::make_unique<Platform::Engine>(&clock);
    }
};

}  // namespace Testing
