// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/Support/TestSupport.h"

#include "Platform/Core/Fault.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Process/ProcessState.h"
#include "Platform/Resources/Resources.h"

#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace Testing {

namespace {
// A wiring fault fails the test that meets it, whatever that test does with
// the log: every test executable links this file.
[[maybe_unused]] const bool faultsFailTests = [] {
    Platform::SetFaultHook([](const std::string& line) { ADD_FAILURE() << "wiring fault: " << line; });
    return true;
}();
}  // namespace

FaultCapture::FaultCapture()
{
    // The hook gets the raw address of the heap vector, not `this`. Swapping hooks returns the one
    // before, which the destructor puts back, so nested captures have to end in reverse order.
    previous = Platform::SetFaultHook([kept = lines.get()](const std::string& line) { kept->push_back(line); });
}

FaultCapture::~FaultCapture() { Platform::SetFaultHook(std::move(previous)); }

LogCapture::LogCapture()
{
    // The sink holds `this`, so the capture must stay at one address until the destructor
    // reinstates the previous sink.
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

ChildProcess::ChildProcess(const Body& body)
{
    // One pipe per direction: the child reports on `ready`, the parent lets it go on `release`.
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) {
        throw std::runtime_error("ChildProcess: no pipe");
    }
    pid = fork();
    if (pid == 0) {
        // Had the child kept its own write end of `release`, its read could not see end of file
        // when the parent dies.
        close(ready[0]);
        close(release[1]);
        int code = 0;
        bool told = false;
        try {
            body([&] { told = write(ready[1], "r", 1) == 1; }, [&] {
                char byte = 0;
                (void)!read(release[0], &byte, 1);
            });
        } catch (...) {
            code = 3;
        }
        if (!told) {
            (void)!write(ready[1], "r", 1);  // a body that failed before `ready` must not leave the test waiting
        }
        // Leaves without running the exit handlers and static destructors inherited from the test
        // process.
        _exit(code);
    }
    // With the parent's copy closed, the read below also returns if the child dies without writing
    // a byte.
    close(ready[1]);
    close(release[0]);
    releaseWrite = release[1];
    char byte = 0;
    (void)!read(ready[0], &byte, 1);
    close(ready[0]);
}

ChildProcess::~ChildProcess() { Release(); }

bool ChildProcess::Release()
{
    // `pid` becomes -1 after the first wait, so the destructor does nothing after an explicit
    // Release, and a second call returns false.
    if (pid <= 0) {
        return false;
    }
    (void)!write(releaseWrite, "q", 1);
    close(releaseWrite);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    // False for a body that threw (exit code 3) and for a child ended by a signal.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void HeadlessEngineTest::SetUp()
{
    Platform::ProcessState::Reset();
    data = std::make_unique<TemporaryFolder>();
    ReopenPreferences();
    Platform::Resources::InstallTemplateResolver();
    running = std::make_unique<Platform::Engine>(&clock);
}

void HeadlessEngineTest::TearDown()
{
    // The engine goes while the process state and the folder it ran on still exist.
    running.reset();
    Platform::ProcessState::Reset();
    data.reset();
}

void HeadlessEngineTest::ReopenPreferences()
{
    // The argument below is built before SetDefault is entered, so without this line the old
    // default would still be installed while the same file is opened again.
    Platform::Preferences::SetDefault(nullptr);
    Platform::Preferences::SetDefault(std::make_unique<Platform::Preferences>(data->Path() / "preferences.sqlite"));
}

void HeadlessEngineTest::Step(int frames, double secondsPerFrame)
{
    for (int i = 0; i < frames; ++i) {
        // Time moves before the frame runs, so 30 default steps add half a second.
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
    // The clock is kept, so time carries on across the restart.
    running.reset();
    ReopenPreferences();
    running = std::make_unique<Platform::Engine>(&clock);
}

}  // namespace Testing
