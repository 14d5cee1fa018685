#include "tests/Support/TestSupport.h"

#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Resources/Resources.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace Testing {

TemporaryFolder::TemporaryFolder()
{
    static std::atomic<int> counter{0};
    std::random_device seed;
    path = std::filesystem::temp_directory_path() /
           ("story-stars-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(path);
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

LogCapture::LogCapture()
{
    previous = Platform::Log::SetSink([this](Platform::LogLevel level, const std::string& text) { lines.push_back({level, text}); });
}

LogCapture::~LogCapture() { Platform::Log::SetSink(std::move(previous)); }

std::vector<std::string> LogCapture::Errors() const
{
    std::vector<std::string> result;
    for (auto& line : lines) {
        if (line.level == Platform::LogLevel::Error) {
            result.push_back(line.text);
        }
    }
    return result;
}

bool LogCapture::HasError(const std::string& part) const
{
    for (auto& line : Errors()) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void HeadlessEngineTest::SetUp()
{
    data = std::make_unique<TemporaryFolder>();
    ReopenPreferences();
    Platform::Resources::InstallTemplateResolver();
    running = std::make_unique<Platform::Engine>(&clock);
}

void HeadlessEngineTest::TearDown()
{
    running.reset();
    Platform::Preferences::SetFailureInjection(nullptr);
    Platform::Preferences::SetDefault(nullptr);
    data.reset();
}

void HeadlessEngineTest::ReopenPreferences()
{
    Platform::Preferences::SetDefault(nullptr);
    Platform::Preferences::SetDefault(std::make_unique<Platform::Preferences>(data->Path() / "preferences.sqlite"));
}

void HeadlessEngineTest::Step(int frames, double secondsPerFrame)
{
    for (int i = 0; i < frames; ++i) {
        clock.Advance(secondsPerFrame);
        running->Step();
    }
}

Platform::SceneObject* HeadlessEngineTest::Load(const std::string& json, Platform::SceneObject* parent)
{
    auto description = Platform::ObjectTemplate::FromText(json, "test description");
    return Platform::Instantiate(*description, parent, false);
}

void HeadlessEngineTest::Restart()
{
    running.reset();
    ReopenPreferences();
    running = std::make_unique<Platform::Engine>(&clock);
}

}  // namespace Testing
