// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/GameRun.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/LoadContext.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Json/Json.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Sdl/SdlDrawing.h"
#include "Scripts/Commons/GameStartup.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace Bench {

namespace {
// Kept because each GameRun replaces the active roots with SetRoots: without this copy, a second
// run would take the first run's extra root for a shipped one.
std::vector<std::filesystem::path> shippedRoots;

const std::vector<std::filesystem::path>& ShippedRoots()
{
    // Empty means not read yet, so the first ContentFixture or GameRun must ask before any root is
    // replaced.
    if (shippedRoots.empty()) {
        shippedRoots = Platform::Resources::Roots();
    }
    return shippedRoots;
}
}  // namespace

std::unique_ptr<Platform::SdlWindow> OpenPhoneWindow(std::string& why)
{
    // Set before the window opens, since SDL reads the drivers when it starts; the final 1
    // overrides a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::WindowOptions options;
    options.width = 1080;
    options.height = 2340;
    options.offscreen = true;
    return Platform::SdlWindow::Open(options, why);
}

// If no root has the chapters, or they do not parse to an object, the folder stays without a copy
// and LevelsPerChapter() stays 0.
ContentFixture::ContentFixture(const std::string& collection, int times) : folder("story-stars-bench-content")
{
    const std::string name = collection + "/Chapters/English.json";
    std::optional<std::filesystem::path> shipped;
    for (const auto& root : ShippedRoots()) {
        if (std::filesystem::is_regular_file(root / name)) {
            shipped = root / name;
            break;
        }
    }
    if (!shipped) {
        return;
    }
    std::ifstream in(*shipped, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto chapters = Platform::JsonParse(text);
    if (!chapters || !chapters->is_object()) {
        return;
    }
    Platform::Json grown = Platform::Json::object();
    for (auto& [chapter, levels] : chapters->items()) {
        Platform::Json many = Platform::Json::array();
        // The whole chapter is repeated in order: levels A, B with times 3 become A, B, A, B, A,
        // B.
        for (int i = 0; i < times; ++i) {
            for (const auto& level : levels) {
                many.push_back(level);
            }
        }
        // Overwritten for each chapter, so the count of the last one remains.
        levelsPerChapter = static_cast<int>(many.size());
        grown[chapter] = std::move(many);
    }
    // The stream does not create directories, and the path must match the shipped relative name to
    // stand in for it.
    std::filesystem::create_directories(folder.Path() / collection / "Chapters");
    std::ofstream out(folder.Path() / name, std::ios::binary);
    out << Platform::JsonCompactText(grown);
}

// On failure this returns early with the reason in Failure(), and the screen may be null, so check
// that before stepping or tapping.
GameRun::GameRun(const std::filesystem::path& extraRoot, int readers) : data("story-stars-bench-data")
{
    GameStartup::Reset();
    std::vector<std::filesystem::path> roots;
    if (!extraRoot.empty()) {
        roots.push_back(extraRoot);
    }
    for (const auto& root : ShippedRoots()) {
        roots.push_back(root);
    }
    Platform::Resources::SetRoots(roots);
    Platform::Application::SetDataDirectory(data.Path());
    // Two starts when the profiles are many: the first saves them, as an earlier run of the game would.
    for (int start = readers > 1 ? 0 : 1; start < 2; ++start) {
        // Process-wide state is dropped between starts while the data folder stays, so the second
        // start has to find the profiles on disk.
        Platform::Preferences::SetDefault(nullptr);
        Shared::DependencyInjection::InstanceLocator::UnbindAll();
        Platform::Localization::Reset();
        Platform::Localization::SetCurrentLanguage("English");
        window.reset();
        screen.reset();
        engine.reset();
        engine = std::make_unique<Platform::Engine>(&clock);
        Platform::Resources::InstallTemplateResolver();
        std::string why;
        window = OpenPhoneWindow(why);
        if (!window) {
            failure = "cannot draw (" + why + ")";
            return;
        }
        screen = std::make_unique<Platform::Screen>(*engine, window->Width(), window->Height());
        screen->SetBackend(&window->Drawing());
        try {
            auto scene = Platform::Resources::LoadTemplate("MainScene");
            if (!scene) {
                failure = "there is no main scene in the resources";
                return;
            }
            Platform::Instantiate(*scene, nullptr, false);
        } catch (const Platform::LoadError& error) {
            failure = error.what();
            return;
        }
        Settle(30);
        if (start == 0) {
            auto users = UserProfiles::List();
            if (!users || users->empty()) {
                failure = "the menu made no reader profile";
                return;
            }
            // Tops the list up with copies of the first profile: with one made by the menu and 10
            // readers, it adds Ids 1 to 9, named Reader 2 to Reader 10, avatars wrapping to 0 at
            // Id 8.
            for (int i = static_cast<int>(users->size()); i < readers; ++i) {
                auto user = std::make_shared<User>(*users->front());
                user->Id = i;
                user->Name = fmt::format("Reader {}", i + 1);
                user->AvatarIndex = i % 8;
                users->push_back(user);
            }
            UserProfiles::Save();
            engine->SendAppQuit();
        }
    }
}

GameRun::~GameRun()
{
    // Quit goes out while the screen and window still exist.
    if (engine) {
        engine->SendAppQuit();
    }
    // The screen goes first, as it was built on the engine and draws through the window.
    screen.reset();
    window.reset();
    engine.reset();
    GameStartup::Reset();
}

void GameRun::Step()
{
    // Game time moves only here, so a run does not depend on how fast frames are computed.
    clock.Advance(1.0 / 60.0);
    engine->Step();
}

// The extra frames are capped at 600, ten seconds of game time, so an endless animation cannot
// hang a run: Settle(30) returns 30 to 630.
int GameRun::Settle(int atLeast)
{
    int frames = 0;
    for (; frames < atLeast; ++frames) {
        Step();
    }
    for (; frames < atLeast + 600 && engine->NeedsFrame(); ++frames) {
        Step();
    }
    return frames;
}

bool GameRun::Tap(const Platform::SceneObject& object)
{
    auto rect = screen->WindowRectOf(object);
    if (!rect) {
        return false;
    }
    Platform::Vec2 at = rect->Center();
    // Press and release each get their own frame, so the engine steps once with the pointer held.
    screen->PointerDown(0, at);
    Step();
    screen->PointerUp(0, at);
    Step();
    return true;
}

bool GameRun::Tap(const std::string& path)
{
    Platform::SceneObject* object = Find(path);
    return object && Tap(*object);
}

Platform::SceneObject* GameRun::Find(const std::string& path) const { return engine->Find(path); }

bool GameRun::Shown(const std::string& path) const
{
    Platform::SceneObject* object = Find(path);
    // An active object under an inactive parent does not count as shown.
    return object && object->ActiveInHierarchy();
}

}  // namespace Bench
