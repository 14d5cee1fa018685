#pragma once

#include "Scripts/Commons/GameStartup.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "tests/Support/TestSupport.h"

namespace Testing {

// A headless engine with an empty service registry, and the game's languages.
class ServicesTest : public HeadlessEngineTest {
protected:
    void SetUp() override
    {
        GameStartup::Apply();
        Shared::DependencyInjection::InstanceLocator::UnbindAll();
        HeadlessEngineTest::SetUp();
    }
    void TearDown() override
    {
        HeadlessEngineTest::TearDown();
        Shared::DependencyInjection::InstanceLocator::UnbindAll();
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
