// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Application.h"

#include "Platform/Core/Log.h"
#include "Platform/Json/Json.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform {

namespace {
// Keeps the app's process-wide settings in one State object and asks the operating system for the
// rest. The static functions of Application read and write that object without a lock; hooks put
// there (address opener, full-screen switch, data request, file hand-over) take the place of
// built-in behaviour or add to it. The data folder is searched for on the first DataDirectory call
// that finds none set, then remembered, so a folder of the caller's choice has to be set before
// that. Reset puts the whole object back to its defaults.
struct State {
    int screenWidth = 1280;
    int screenHeight = 800;
    Application::UrlOpener opener;
    Application::FullScreenSwitch fullScreenSwitch;
    bool fullScreen = false;
    std::filesystem::path dataDirectory;
    std::optional<bool> dataLasting;
    Application::DataKeeping keeping = Application::DataKeeping::Device;
    std::function<void()> keepDataRequest;
    Application::FileHandOver handOver;
    bool analytics = false;
    bool performanceReporting = false;
};
// Built on the first call, so code that runs during static initialisation finds it ready too.
State& TheState()
{
    static State state;
    return state;
}

// Without a window layer the desktop hands the address to the desktop's
// opener; the address goes as one argument, never through a shell. False
// when the opener could not be started (not installed, no process left).
bool OpenWithDesktop(const std::string& url)
{
    // The opener's start is reported through a pipe that closes on exec: an
    // empty read means it started, an errno means it did not.
    int report[2];
    // Close-on-exec is what makes a successful start visible: exec closes the opener's write end
    // without a byte sent.
    if (pipe2(report, O_CLOEXEC) != 0) {
        return false;
    }
    // Two forks, so the opener is nobody's child and leaves no zombie.
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        // The read end belongs to the parent alone; the opener inherits only the write end.
        close(report[0]);
        pid_t opener = fork();
        if (opener == 0) {
            execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
            // Reached only when exec failed, since a successful one never returns. errno is copied
            // at once, before write can change it.
            int failure = errno;
            ssize_t ignored = write(report[1], &failure, sizeof failure);
            (void)ignored;
            // _exit rather than exit: the forked copy must not run the game's exit handlers or
            // flush its copied output buffers a second time.
            _exit(127);
        }
        if (opener < 0) {
            int failure = errno;
            ssize_t ignored = write(report[1], &failure, sizeof failure);
            (void)ignored;
        }
        // The middle process ends at once, so the parent's waitpid is short and the opener passes
        // to the system, which reaps it.
        _exit(0);
    }
    // Must come before the read: while the parent holds a write end itself, the pipe never reports
    // its end and the read would hang.
    close(report[1]);
    int status = 0;
    waitpid(child, &status, 0);
    int failure = 0;
    ssize_t got = 0;
    // Blocks until exec closes the last write end (got is 0) or an errno arrives (got is its
    // size). A signal may interrupt the wait, so EINTR tries again.
    do {
        got = read(report[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got > 0) {
        Log::Error("Cannot open " + TextExcerpt(url, 200) + ": xdg-open could not be started (" + std::strerror(failure) + ")");
        return false;
    }
    return true;
}

// A variable that is set but empty counts as not set, so callers can go on to their next choice.
std::optional<std::string> Variable(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (!value || !*value) {
        return std::nullopt;
    }
    return std::string(value);
}

std::optional<std::string> HomeOfAccount()
{
    // The record belongs to the C library and a later lookup may overwrite it, so the path is
    // copied out.
    if (const passwd* account = getpwuid(getuid()); account && account->pw_dir && *account->pw_dir) {
        return std::string(account->pw_dir);
    }
    return std::nullopt;
}
}  // namespace

std::string Application::ProductName() { return "Story Stars"; }
std::string Application::Version() { return STORY_STARS_VERSION; }
std::string Application::Identifier() { return STORY_STARS_ID; }

RuntimePlatform Application::Platform()
{
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__EMSCRIPTEN__)
    return RuntimePlatform::WebBrowser;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsDesktop;
#elif defined(__APPLE__)
    return RuntimePlatform::MacDesktop;
#else
    return RuntimePlatform::LinuxDesktop;
#endif
}

std::string Application::PlatformName()
{
    switch (Platform()) {
    case RuntimePlatform::LinuxDesktop: return "LinuxDesktop";
    case RuntimePlatform::WindowsDesktop: return "WindowsDesktop";
    case RuntimePlatform::MacDesktop: return "MacDesktop";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhone: return "IPhone";
    case RuntimePlatform::WebBrowser: return "WebBrowser";
    }
    // Only a value outside the enumeration gets here; without a default case the compiler can
    // point out a platform missing above.
    return "Unknown";
}

std::string Application::DeviceModel()
{
    utsname names{};
    if (uname(&names) == 0) {
        return std::string(names.machine);
    }
    return "unknown";
}

DeviceType Application::Device()
{
    switch (Platform()) {
    case RuntimePlatform::Android:
    case RuntimePlatform::IPhone: return DeviceType::Handheld;
    case RuntimePlatform::WebBrowser: return DeviceType::Unknown;
    default: return DeviceType::Desktop;
    }
}

std::string Application::OperatingSystem()
{
    utsname names{};
    if (uname(&names) == 0) {
        return std::string(names.sysname) + " " + names.release;
    }
    return "unknown";
}

int Application::ScreenWidth() { return TheState().screenWidth; }
int Application::ScreenHeight() { return TheState().screenHeight; }
void Application::SetScreenSize(int width, int height)
{
    TheState().screenWidth = width;
    TheState().screenHeight = height;
}

bool Application::OpenUrl(const std::string& url)
{
    auto& opener = TheState().opener;
    return opener ? opener(url) : OpenWithDesktop(url);
}

// Hands back the opener it replaces, so a caller can put it back later. An empty opener brings
// back the desktop's own.
Application::UrlOpener Application::SetUrlOpener(UrlOpener opener)
{
    UrlOpener previous = std::move(TheState().opener);
    TheState().opener = std::move(opener);
    return previous;
}

bool Application::IsFullScreen() { return TheState().fullScreen; }

void Application::SetFullScreen(bool on)
{
    State& state = TheState();
    // A switch that refuses leaves the remembered state as it was, so IsFullScreen keeps telling
    // what the window really shows.
    if (state.fullScreenSwitch && !state.fullScreenSwitch(on)) {
        return;
    }
    state.fullScreen = on;
}

Application::FullScreenSwitch Application::SetFullScreenSwitch(FullScreenSwitch change)
{
    FullScreenSwitch previous = std::move(TheState().fullScreenSwitch);
    TheState().fullScreenSwitch = std::move(change);
    return previous;
}

std::string Application::EscapeUrl(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string result;
    // Unsigned, because a plain char may be negative from 128 up and would then index hex out of
    // range. Text is encoded byte by byte: a space gives %20, and a UTF-8 é (C3 A9) gives %C3%A9.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '~';
        if (unreserved) {
            result += static_cast<char>(c);
        } else {
            result += '%';
            result += hex[c >> 4];
            result += hex[c & 15];
        }
    }
    return result;
}

// Takes the first source that answers and creates nothing itself. The environment and the account
// come in as functions, so the choice can be tried with made-up values.
Application::DataLocation Application::FindDataDirectory(const Lookup& variable, const std::function<std::optional<std::string>()>& accountHome)
{
    const std::string app = "story-stars";
    if (auto chosen = variable("STORY_STARS_DATA_DIR")) {
        // A folder named outright may not move: if it cannot be created, DataDirectory logs the
        // error and still returns it.
        return {*chosen, "Saved progress is kept in " + *chosen + " (STORY_STARS_DATA_DIR)", false};
    }
    // Carries the reason for passing over XDG_DATA_HOME into whichever note is written below.
    std::string ignored;
    if (auto xdg = variable("XDG_DATA_HOME")) {
        // The base-directory rules ignore a relative path here.
        if (std::filesystem::path(*xdg).is_absolute()) {
            return {std::filesystem::path(*xdg) / app, ""};
        }
        ignored = "XDG_DATA_HOME (" + TextExcerpt(*xdg, 200) + ") is not an absolute path and is ignored; ";
    }
    if (auto home = variable("HOME")) {
        std::filesystem::path folder = std::filesystem::path(*home) / ".local" / "share" / app;
        return {folder, ignored.empty() ? "" : ignored + "saved progress is kept in " + folder.string()};
    }
    if (auto home = accountHome()) {
        std::filesystem::path folder = std::filesystem::path(*home) / ".local" / "share" / app;
        return {folder, ignored + "HOME is not set; saved progress is kept in " + folder.string() + ", under the account's home folder"};
    }
    std::filesystem::path folder = CurrentFolderData();
    // This is already the last resort, so there is nowhere left to move.
    return {folder, ignored + "HOME is not set and the account has no home folder; saved progress is kept in " + folder.string() +
                        ", under the current folder",
            false};
}

std::filesystem::path Application::CurrentFolderData()
{
    // The error-code form does not throw. When the current folder cannot be read the path comes
    // back empty, leaving the relative story-stars-data.
    std::error_code error;
    return std::filesystem::current_path(error) / "story-stars-data";
}

std::filesystem::path Application::DataDirectory()
{
    auto& state = TheState();
    // The search, with its warnings, runs only while no folder is set; setting an empty one makes
    // the next call search again.
    if (state.dataDirectory.empty()) {
        DataLocation found = FindDataDirectory(Variable, HomeOfAccount);
        if (!found.note.empty()) {
            Log::Warning(found.note);
        }
        std::error_code error;
        std::filesystem::create_directories(found.folder, error);
        // A folder that already exists is no error, so the move happens only when the folder
        // really cannot be had.
        if (error && found.mayMove) {
            // A home folder that cannot hold the data (an account without
            // one) would lose every save; the current folder may do.
            std::filesystem::path here = CurrentFolderData();
            Log::Warning("The data folder " + found.folder.string() + " cannot be created (" + error.message() +
                         "); saved progress is kept in " + here.string() + ", under the current folder");
            found.folder = std::move(here);
        }
        state.dataDirectory = std::move(found.folder);
    }
    std::error_code error;
    // Repeated on every call, so a folder deleted while the game runs comes back, and one given
    // through SetDataDirectory is created too. A failure is logged, but the path is returned all
    // the same.
    std::filesystem::create_directories(state.dataDirectory, error);
    if (error) {
        Log::Error("Cannot create the data folder " + state.dataDirectory.string() + ": " + error.message());
    }
    return state.dataDirectory;
}

void Application::SetDataDirectory(std::filesystem::path directory) { TheState().dataDirectory = std::move(directory); }

bool Application::DataIsLasting()
{
    auto& lasting = TheState().dataLasting;
    if (!lasting) {
        // Only the exact text 0 means not lasting; unset, empty or any other value means lasting.
        // The answer is kept, so later changes to the variable go unnoticed until Reset.
        lasting = Variable("STORY_STARS_DATA_LASTING") != std::optional<std::string>("0");
    }
    return *lasting;
}

void Application::SetDataLasting(bool lasting) { TheState().dataLasting = lasting; }

Application::DataKeeping Application::Keeping() { return TheState().keeping; }
void Application::SetKeeping(DataKeeping keeping) { TheState().keeping = keeping; }

void Application::AskToKeepData()
{
    if (auto& request = TheState().keepDataRequest) {
        request();
    }
}

const Application::FileHandOver& Application::HandOver() { return TheState().handOver; }
void Application::SetHandOver(FileHandOver handOver) { TheState().handOver = std::move(handOver); }

std::function<void()> Application::SetKeepDataRequest(std::function<void()> request)
{
    std::function<void()> previous = std::move(TheState().keepDataRequest);
    TheState().keepDataRequest = std::move(request);
    return previous;
}

// Installed hooks go as well, and the data folder and its lasting flag are worked out anew when
// next asked for.
void Application::Reset() { TheState() = State{}; }

void Application::SetAnalyticsEnabled(bool enabled)
{
    TheState().analytics = enabled;
}
bool Application::AnalyticsEnabled() { return TheState().analytics; }
void Application::SetPerformanceReportingEnabled(bool enabled)
{
    TheState().performanceReporting = enabled;
}
bool Application::PerformanceReportingEnabled() { return TheState().performanceReporting; }

}  // namespace Platform
