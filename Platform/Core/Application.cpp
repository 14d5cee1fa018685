#include "Platform/Core/Application.h"

#include "Platform/Core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform {

namespace {
struct State {
    int screenWidth = 1280;
    int screenHeight = 800;
    Application::UrlOpener opener;
    std::filesystem::path dataDirectory;
    bool analytics = false;
    bool performanceReporting = false;
};
State& TheState()
{
    static State state;
    return state;
}

// Without a window layer the desktop hands the address to the desktop's
// opener; the address goes as one argument, never through a shell.
bool OpenWithDesktop(const std::string& url)
{
    // Two forks, so the opener is nobody's child and leaves no zombie.
    pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        if (fork() == 0) {
            execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return true;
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

Application::UrlOpener Application::SetUrlOpener(UrlOpener opener)
{
    UrlOpener previous = std::move(TheState().opener);
    TheState().opener = std::move(opener);
    return previous;
}

std::string Application::EscapeUrl(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string result;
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

std::filesystem::path Application::DataDirectory()
{
    auto& state = TheState();
    if (state.dataDirectory.empty()) {
        if (const char* set = std::getenv("STORY_STARS_DATA_DIR"); set && *set) {
            state.dataDirectory = set;
        } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            state.dataDirectory = std::filesystem::path(xdg) / "story-stars";
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            state.dataDirectory = std::filesystem::path(home) / ".local" / "share" / "story-stars";
        } else {
            state.dataDirectory = std::filesystem::current_path() / "story-stars-data";
        }
    }
    std::error_code error;
    std::filesystem::create_directories(state.dataDirectory, error);
    if (error) {
        Log::Error("Cannot create the data folder " + state.dataDirectory.string() + ": " + error.message());
    }
    return state.dataDirectory;
}

void Application::SetDataDirectory(std::filesystem::path directory) { TheState().dataDirectory = std::move(directory); }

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
