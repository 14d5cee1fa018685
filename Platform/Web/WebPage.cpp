// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Web/WebPage.h"

#include "Platform/Core/AppMode.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Sdl/SdlDrawing.h"
#include "Platform/Sdl/SdlWindow.h"
#include "Platform/Speech/SpeechBackend.h"
#include "Platform/Ui/KeyboardTarget.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/Screen.h"
#include "Platform/Ui/TextLabel.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

namespace {

// Copies the data folder to the browser's storage; the page's script
// coalesces calls that come while a copy is still running.
EM_JS(void, SyncStorageToBrowser, (), {
    if (Module.storyStarsSyncStorage) {
        Module.storyStarsSyncStorage();
    }
});

// A phone shows its keyboard only for a focused text field of the page, so
// the page keeps an invisible one over the game's field while the game
// takes text; what is typed there comes back through StoryStarsTypeText
// and StoryStarsErase below.
EM_JS(void, FollowTextInput, (int active, float x, float y, float width, float height, int digits), {
    if (Module.storyStarsTextInput) {
        Module.storyStarsTextInput(!!active, x, y, width, height, !!digits);
    }
});

EM_JS(void, MoveTextInput, (float x, float y, float width, float height), {
    if (Module.storyStarsMoveTextInput) {
        Module.storyStarsMoveTextInput(x, y, width, height);
    }
});

// The page's language follows the game's, for the browser's own reading
// of the page (a screen reader, a translation offer).
EM_JS(void, SetPageLanguage, (const char* code), {
    var text = UTF8ToString(code);
    if (text) {
        document.documentElement.lang = text;
    }
});

// Whether the browser keeps the site's storage for good (it may clear
// "best effort" storage under pressure); with `ask`, asks it to. The answer
// comes back through StoryStarsStorageKeeping. Nothing when the progress is
// kept in memory only (no storage at all).
EM_JS(void, ReadStorageKeeping, (int ask), {
    if (!Module.storyStarsStorageKept || typeof navigator === 'undefined' || !navigator.storage || !navigator.storage.persisted) {
        return;
    }
    var tell = function (kept) { Module._StoryStarsStorageKeeping(kept ? 1 : 0); };
    var question = ask && navigator.storage.persist ? navigator.storage.persist() : navigator.storage.persisted();
    question.then(tell, function (error) { console.warn('Story Stars: the storage cannot tell whether it lasts (' + error + ')'); });
});

// Full screen is the whole page's (the game's own switch in the parents'
// area asks for it): a browser grants it shortly after a touch, which the
// switch follows within a frame. Leaving it with the browser's own key or
// gesture is told back (StoryStarsFullScreenChanged).
EM_JS(int, PageFullScreen, (int on), {
    var root = document.documentElement;
    if (!Module.storyStarsFollowsFullScreen) {
        Module.storyStarsFollowsFullScreen = true;
        document.addEventListener('fullscreenchange', function () { Module._StoryStarsFullScreenChanged(document.fullscreenElement ? 1 : 0); });
    }
    if (on) {
        if (!root.requestFullscreen) {
            return 0;
        }
        if (!document.fullscreenElement) {
            root.requestFullscreen().catch(function (error) { console.warn('Story Stars: no full screen (' + error + ')'); });
        }
    } else if (document.fullscreenElement && document.exitFullscreen) {
        document.exitFullscreen().catch(function () {});
    }
    return 1;
});

// A file of the game's (an export of readers) handed to the player as a download.
EM_JS(void, OfferDownload, (const char* pathPointer), {
    var path = UTF8ToString(pathPointer);
    var url = URL.createObjectURL(new Blob([FS.readFile(path)], { type: 'application/json' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = path.split('/').pop();
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
});

// The browser's file picker (a browser opens it shortly after a touch): the
// picked file, at most `maxBytes` of it, is copied into `folder` under its
// own name (made safe) and given back through StoryStarsFileChosen.
EM_JS(void, ChooseFile, (const char* folderPointer, double maxBytes), {
    var input = document.getElementById('story-stars-file');
    if (!input) {
        input = document.createElement('input');
        input.type = 'file';
        input.id = 'story-stars-file';
        input.accept = '.json,application/json';
        input.hidden = true;
        input.addEventListener('change', function () {
            var file = input.files && input.files[0];
            if (!file) {
                return;
            }
            var folder = input.storyStarsFolder;
            file.slice(0, input.storyStarsMaxBytes).arrayBuffer().then(function (buffer) {
                // No folder steps and no control characters in the name.
                var name = Array.from(file.name).map(function (c) {
                    var code = c.charCodeAt(0);
                    return code < 32 || code === 47 || code === 92 ? '_' : c;
                }).join('');
                if (name === '' || name === '.' || name === '..') {
                    name = 'readers.json';
                }
                FS.mkdirTree(folder);
                var path = folder + '/' + name;
                FS.writeFile(path, new Uint8Array(buffer));
                input.value = '';
                Module.ccall('StoryStarsFileChosen', null, ['string'], [path]);
            }, function (error) { console.warn('Story Stars: the chosen file cannot be read (' + error + ')'); });
        });
        document.body.appendChild(input);
    }
    input.storyStarsFolder = UTF8ToString(folderPointer);
    input.storyStarsMaxBytes = maxBytes;
    input.click();
});

// Voices that arrive after the start (or change) are told to the game.
EM_JS(void, WatchVoices, (), {
    if (typeof speechSynthesis === 'undefined') {
        return;
    }
    var changed = function () { Module._StoryStarsVoicesChanged(); };
    if (speechSynthesis.addEventListener) {
        speechSynthesis.addEventListener('voiceschanged', changed);
    } else {
        speechSynthesis.onvoiceschanged = changed;
    }
});

struct PageLoop {
    AppMode& mode;
    Engine& engine;
    Screen& screen;
    SdlWindow& window;
    bool paused = false;
    long long frames = 0;
};

PageLoop* thePage = nullptr;
std::function<void(const std::filesystem::path&)> fileChosen;  // of the last ChooseFile

void Wake()
{
    if (thePage && thePage->paused) {
        thePage->paused = false;
        emscripten_resume_main_loop();
    }
}

void WakeAfterTimeout(void*) { Wake(); }

// One animation frame: input first, then the mode's turn; when it stepped
// no frame the loop pauses until input or the turn's wait is over.
void Frame()
{
    PageLoop& page = *thePage;
    page.mode.Event(0.0);
    bool firstDrawing = page.screen.DrawCount() == 0;
    AppMode::Turn turn = page.mode.Iterate();
    if (turn.ranFrame) {
        ++page.frames;
        if (firstDrawing && page.screen.DrawCount() > 0) {
            // Milliseconds since the navigation began, for the page's measurements.
            EM_ASM({ Module.storyStarsFirstDrawn = performance.now(); });
        }
        return;
    }
    double wait = turn.wait;
    page.paused = true;
    emscripten_pause_main_loop();
    if (wait >= 0.0) {
        emscripten_async_call(WakeAfterTimeout, nullptr, std::max(1, static_cast<int>(wait * 1000.0 + 0.5)));
    }
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    bool hidden = event->hidden != 0;
    thePage->engine.SendAppPaused(hidden);
    if (hidden) {
        SyncStorageToBrowser();
    } else {
        thePage->screen.Invalidate();
        Wake();
    }
    return EM_FALSE;
}

// Pooled copies share their names, so a step of a path may name the k-th
// of the siblings called so: "Content/LevelGridComponent#2".
std::string StepName(const std::vector<std::unique_ptr<SceneObject>>& siblings, const SceneObject& object)
{
    int index = 0;
    int count = 0;
    for (auto& sibling : siblings) {
        if (sibling->Name() == object.Name()) {
            index += sibling.get() == &object ? count : 0;
            ++count;
        }
    }
    return count > 1 ? object.Name() + "#" + std::to_string(index) : object.Name();
}

SceneObject* FindObject(const char* path)
{
    if (!thePage || !path) {
        return nullptr;
    }
    const std::vector<std::unique_ptr<SceneObject>>* siblings = &thePage->engine.Roots();
    SceneObject* found = nullptr;
    std::string rest = path;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string step = rest.substr(0, slash);
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        found = nullptr;
        for (auto& sibling : *siblings) {
            if (StepName(*siblings, *sibling) == step || sibling->Name() == step) {
                found = sibling.get();
                break;
            }
        }
        if (!found) {
            return nullptr;
        }
        siblings = &found->Children();
    }
    return found;
}

}  // namespace

void WebPage::Run(AppMode& mode, Engine& engine, Screen& screen, SdlWindow& window)
{
    static PageLoop page{mode, engine, screen, window};
    thePage = &page;
    Preferences::SetCommitListener([] { SyncStorageToBrowser(); });
    window.OnEvent(Wake);
    window.Drawing().OnTextInput([](SdlDrawing::TextInputChange change, const Rect& area, bool digits) {
        if (change == SdlDrawing::TextInputChange::Moved) {
            MoveTextInput(area.x, area.y, area.width, area.height);
        } else {
            FollowTextInput(change == SdlDrawing::TextInputChange::Started ? 1 : 0, area.x, area.y, area.width, area.height, digits ? 1 : 0);
        }
    });
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
    auto showLanguage = [] { SetPageLanguage(Localization::Code(Localization::CurrentLanguage()).c_str()); };
    Localization::AddLanguageChangedListener(showLanguage);
    showLanguage();
    WatchVoices();
    Application::SetFullScreenSwitch([](bool on) { return PageFullScreen(on ? 1 : 0) != 0; });
    Application::SetHandOver({[](const std::filesystem::path& file) { OfferDownload(file.string().c_str()); },
                              [](const std::filesystem::path& folder, std::uintmax_t maxBytes,
                                 std::function<void(const std::filesystem::path&)> chosen) {
                                  fileChosen = std::move(chosen);
                                  ChooseFile(folder.string().c_str(), static_cast<double>(maxBytes));
                              }});
    if (Application::DataIsLasting()) {
        Application::SetKeeping(Application::DataKeeping::BestEffort);  // until the browser tells otherwise
        Application::SetKeepDataRequest([] { ReadStorageKeeping(1); });
        ReadStorageKeeping(0);
    }
    // The page's script offers the hooks below as Module.storyStars.
    EM_ASM({
        if (Module.storyStarsStarted) {
            Module.storyStarsStarted();
        }
    });
    // 0: at the browser's animation-frame rate; 1: never return here, so
    // the caller's engine, screen and window stay alive for the loop.
    emscripten_set_main_loop(Frame, 0, 1);
    __builtin_unreachable();
}

}  // namespace Platform

// The page's hooks for its tests and measurements (see WebPage.h).
extern "C" {

EMSCRIPTEN_KEEPALIVE double StoryStarsFrames() { return Platform::thePage ? static_cast<double>(Platform::thePage->frames) : 0.0; }

EMSCRIPTEN_KEEPALIVE double StoryStarsDraws()
{
    return Platform::thePage ? static_cast<double>(Platform::thePage->screen.DrawCount()) : 0.0;
}

// Text typed into the page's keyboard field, as the game's field takes it.
EMSCRIPTEN_KEEPALIVE void StoryStarsTypeText(const char* utf8)
{
    if (Platform::thePage && utf8 && *utf8) {
        Platform::thePage->screen.TextTyped(utf8);
        Platform::Wake();
    }
}

// The player picked a file, now at `path` in the page's own files.
EMSCRIPTEN_KEEPALIVE void StoryStarsFileChosen(const char* path)
{
    if (path && Platform::fileChosen) {
        Platform::fileChosen(path);
    }
    Platform::Wake();
}

// The page went into or out of full screen (also by the browser's own key).
EMSCRIPTEN_KEEPALIVE void StoryStarsFullScreenChanged(int on)
{
    if (Platform::Application::IsFullScreen() != (on != 0)) {
        Platform::Application::SetFullScreen(on != 0);
    }
}

// The browser's answer on lasting storage.
EMSCRIPTEN_KEEPALIVE void StoryStarsStorageKeeping(int persistent)
{
    Platform::Application::SetKeeping(persistent ? Platform::Application::DataKeeping::Persistent
                                                 : Platform::Application::DataKeeping::BestEffort);
}

// The browser's voices changed: speakers show or hide by what is there now.
EMSCRIPTEN_KEEPALIVE void StoryStarsVoicesChanged()
{
    Platform::SpeechBackend::AnnounceAvailabilityChanged();
    Platform::Wake();
}

// `count` characters erased before the caret in the page's keyboard field
// (a phone's keyboard sends no key for them, or replaces a word it corrected).
EMSCRIPTEN_KEEPALIVE void StoryStarsErase(int count)
{
    if (!Platform::thePage) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        Platform::thePage->screen.KeyPressed(Platform::Key::Backspace);
    }
    Platform::Wake();
}

// [x, y, width, height] in window pixels, or "" when the object is not shown.
EMSCRIPTEN_KEEPALIVE const char* StoryStarsRect(const char* path)
{
    static std::string result;
    result.clear();
    Platform::SceneObject* object = Platform::FindObject(path);
    if (object && object->ActiveInHierarchy()) {
        Platform::thePage->screen.UpdateLayout();
        if (auto rect = Platform::thePage->screen.WindowRectOf(*object)) {
            result = nlohmann::json::array({rect->x, rect->y, rect->width, rect->height}).dump();
        }
    }
    return result.c_str();
}

// {"active", "text", "lit", "picture", "children"} of an object, or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* StoryStarsDescribe(const char* path)
{
    static std::string result;
    result.clear();
    Platform::SceneObject* object = Platform::FindObject(path);
    if (!object) {
        return result.c_str();
    }
    nlohmann::json description = {{"active", object->ActiveInHierarchy()}};
    if (auto* label = object->GetComponent<Platform::TextLabel>()) {
        description["text"] = label->Text();
        if (label->Lit()) {
            description["lit"] = label->LitText();
        }
    }
    if (auto* image = object->GetComponent<Platform::ImageWidget>()) {
        description["picture"] = image->Picture();
    }
    nlohmann::json children = nlohmann::json::array();
    for (auto& child : object->Children()) {
        children.push_back(Platform::StepName(object->Children(), *child));
    }
    description["children"] = children;
    result = description.dump();
    return result.c_str();
}
}
