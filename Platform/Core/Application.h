// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Platform {

enum class RuntimePlatform { LinuxDesktop, WindowsDesktop, MacDesktop, Android, IPhone, WebBrowser };
enum class DeviceType { Desktop, Handheld, Unknown };

// Facts about the app and the device, and the few system services the game
// asks for. The window layer fills in the screen size and may replace the
// address opener; everything else has a sensible value from the start.
class Application {
public:
    static std::string ProductName();
    static std::string Version();
    static std::string Identifier();  // the package identifier
    static RuntimePlatform Platform();
    static std::string PlatformName();
    static std::string DeviceModel();
    static DeviceType Device();
    static std::string OperatingSystem();

    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);

    // Opens an address in the system (browser, mail client, app market).
    // Returns false when nothing could take it.
    static bool OpenUrl(const std::string& url);
    using UrlOpener = std::function<bool(const std::string&)>;
    static UrlOpener SetUrlOpener(UrlOpener opener);

    // Full screen: the window layer installs the switch that applies it
    // (and returns false when the window cannot change); without a window
    // the choice is only remembered.
    static bool IsFullScreen();
    static void SetFullScreen(bool on);
    using FullScreenSwitch = std::function<bool(bool on)>;
    static FullScreenSwitch SetFullScreenSwitch(FullScreenSwitch change);

    // Percent-encodes everything but unreserved characters (RFC 3986).
    static std::string EscapeUrl(const std::string& text);

    // Where the app keeps its saved state: --data-dir, else STORY_STARS_DATA_DIR,
    // else the user's data folder. Created on first use; logged when it is
    // not the usual place.
    static std::filesystem::path DataDirectory();

    // The user's data folder by the XDG base-directory rules:
    // $XDG_DATA_HOME/story-stars when that is an absolute path, else
    // $HOME/.local/share/story-stars, else the same under the account's home
    // folder, else the current folder. `note` says why, when the folder is not
    // the usual one (empty otherwise). When a folder found from the home
    // folder cannot be created, DataDirectory() moves to the current folder.
    struct DataLocation {
        std::filesystem::path folder;
        std::string note;
        bool mayMove = true;
    };
    using Lookup = std::function<std::optional<std::string>(const std::string&)>;
    static DataLocation FindDataDirectory(const Lookup& variable, const std::function<std::optional<std::string>()>& accountHome);
    static void SetDataDirectory(std::filesystem::path directory);
    // Whether what is saved in DataDirectory() outlasts this run. False where
    // the platform could only keep it in memory (a browser without site
    // storage, which sets STORY_STARS_DATA_LASTING=0 before the game starts).
    static bool DataIsLasting();
    static void SetDataLasting(bool lasting);
    // Whether the platform may clear the data folder by itself: a browser
    // keeps a site's storage "best effort" (cleared under storage pressure)
    // until it grants persistence. `Device`: a folder of the device's own.
    enum class DataKeeping { Device, Persistent, BestEffort };
    static DataKeeping Keeping();
    static void SetKeeping(DataKeeping keeping);
    // Asks the platform to keep the data even under storage pressure (a
    // browser may ask the player); the answer comes through SetKeeping.
    // Nothing where the platform has no such request.
    static void AskToKeepData();
    static std::function<void()> SetKeepDataRequest(std::function<void()> request);

    // A platform whose files the player cannot reach in a folder (a
    // browser) hands them over instead: a file offered as a download, and
    // a file the player picks, copied into `folder` (at most `maxBytes`
    // of it), then given to `chosen` by its path there. Absent elsewhere.
    struct FileHandOver {
        std::function<void(const std::filesystem::path& file)> offer;
        std::function<void(const std::filesystem::path& folder, std::uintmax_t maxBytes,
                           std::function<void(const std::filesystem::path& file)> chosen)>
            choose;
    };
    static const FileHandOver& HandOver();
    static bool HandsOverFiles() { return HandOver().offer && HandOver().choose; }
    static void SetHandOver(FileHandOver handOver);
    // Back to a fresh process's facts: the default data folder, screen size and
    // address opener, every report switched off (ProcessState::Reset).
    static void Reset();

    // Usage analytics and performance reporting: the game collects nothing,
    // so these only remember the switch.
    static void SetAnalyticsEnabled(bool enabled);
    static bool AnalyticsEnabled();
    static void SetPerformanceReportingEnabled(bool enabled);
    static bool PerformanceReportingEnabled();

private:
    static std::filesystem::path CurrentFolderData();
};

}  // namespace Platform
