// SPDX-License-Identifier: GPL-3.0-or-later
// What the screen files wire, read straight from the files and the templates
// they include: every button and toggle clicks (unless its screen plays its
// own sound for it), each screen names the music it switches to, and every
// picture they name is there.

#include "Platform/Json/Json.h"
#include "Platform/Resources/Resources.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Presenter fields whose buttons play a sound of their own in code, with the
// presenter that has them ("" for any): the answer options (right and wrong
// sounds), the adult check's answer, the picture change (camera or click)
// and the speaker buttons (the voice). A click on top would sound twice.
const std::map<std::string, std::string> kOwnSoundFields = {
    {"optionButton", ""}, {"respondButton", ""}, {"changeButton", ""}, {"button", "SpeakerButtonViewPresenter"}};

struct ScreenFile {
    std::string name;
    Platform::Json json;
};

std::vector<ScreenFile> ScreenAndTemplateFiles()
{
    std::vector<ScreenFile> files;
    for (const auto& root : Platform::Resources::Roots()) {
        for (const char* folder : {"", "Screens"}) {
            std::filesystem::path directory = root / folder;
            if (!std::filesystem::is_directory(directory)) {
                continue;
            }
            for (const auto& entry : std::filesystem::directory_iterator(directory)) {
                const std::string stem = entry.path().stem().string();
                if (entry.path().extension() != ".json" || stem == "Settings" || stem == "MainScene") {
                    continue;
                }
                auto text = Platform::Resources::LoadText(*folder ? std::string(folder) + "/" + stem : stem);
                if (text) {
                    files.push_back({stem, Platform::Json::parse(*text)});
                }
            }
        }
    }
    return files;
}

bool HasComponent(const Platform::Json& object, const std::string& type)
{
    if (!object.contains("components")) {
        return false;
    }
    for (const auto& component : object["components"]) {
        if (component.value("type", "") == type) {
            return true;
        }
    }
    return false;
}

const Platform::Json* Component(const Platform::Json& object, const std::string& type)
{
    if (object.contains("components")) {
        for (const auto& component : object["components"]) {
            if (component.value("type", "") == type) {
                return &component;
            }
        }
    }
    return nullptr;
}

std::string JoinPath(const std::string& parent, const std::string& child)
{
    return parent.empty() ? child : child.empty() ? parent : parent + "/" + child;
}

// Visits each object of a file's tree and of the templates it includes
// ("template"), with its path from the file's root and the path of the root
// of the file it is written in (its references are paths from there).
template <class Visit>
void ForEachObject(const Platform::Json& object, const std::string& fileRoot, const std::string& path, const Visit& visit)
{
    visit(object, fileRoot, path);
    if (object.contains("template") && object["template"].is_string()) {
        if (auto text = Platform::Resources::LoadText(object["template"].get<std::string>())) {
            ForEachObject(Platform::Json::parse(*text), path, path, visit);
        }
    }
    if (object.contains("children")) {
        for (const auto& child : object["children"]) {
            ForEachObject(child, fileRoot, JoinPath(path, child.value("name", "")), visit);
        }
    }
}

// Every string value under a field in `fields`, anywhere in the value: the
// paths of the buttons whose presenters sound them.
void CollectOwnSoundFields(const Platform::Json& value, const std::string& fileRoot, std::set<std::string>& paths,
                           const std::string& presenter = "")
{
    if (value.is_object()) {
        const std::string type = value.value("type", presenter);
        for (auto it = value.begin(); it != value.end(); ++it) {
            auto field = kOwnSoundFields.find(it.key());
            if (field != kOwnSoundFields.end() && (field->second.empty() || field->second == type) && it.value().is_string()) {
                paths.insert(JoinPath(fileRoot, it.value().get<std::string>()));
            }
            CollectOwnSoundFields(it.value(), fileRoot, paths, type);
        }
    } else if (value.is_array()) {
        for (const auto& item : value) {
            CollectOwnSoundFields(item, fileRoot, paths, presenter);
        }
    }
}

void CollectOwnSoundPaths(const Platform::Json& file, std::set<std::string>& paths)
{
    ForEachObject(file, "", "", [&paths](const Platform::Json& object, const std::string& fileRoot, const std::string&) {
        for (const char* member : {"components", "overrides"}) {
            if (object.contains(member)) {
                CollectOwnSoundFields(object[member], fileRoot, paths);
            }
        }
    });
}

struct Widget {
    std::string path;  // from the file's root object, as the presenters' fields name it
    bool toggle = false;
    std::string clickSound;  // the id of its click or toggle view, empty without one
};

void CollectWidgets(const Platform::Json& file, std::vector<Widget>& widgets)
{
    ForEachObject(file, "", "", [&widgets](const Platform::Json& object, const std::string&, const std::string& path) {
        const bool button = HasComponent(object, "Button");
        const bool toggle = HasComponent(object, "Toggle");
        if (button || toggle) {
            const Platform::Json* view = Component(object, toggle ? "TriggerAudioOnToggleView" : "TriggerAudioOnClickView");
            widgets.push_back({path, toggle, view ? view->value("audioId", "") : std::string()});
        }
    });
}

void CollectSoundIds(const Platform::Json& value, std::set<std::string>& ids)
{
    if (value.is_object()) {
        if (value.value("$type", "") == "AudioObjectConfig") {
            ids.insert(value.value("id", ""));
        }
        for (const auto& item : value) {
            CollectSoundIds(item, ids);
        }
    } else if (value.is_array()) {
        for (const auto& item : value) {
            CollectSoundIds(item, ids);
        }
    }
}

// The ids of the sound records in the main scene's pool configuration.
std::set<std::string> SoundIdsOfTheMainScene()
{
    std::set<std::string> ids;
    if (auto text = Platform::Resources::LoadText("MainScene")) {
        CollectSoundIds(Platform::Json::parse(*text), ids);
    }
    return ids;
}

}  // namespace

TEST(ScreenWiringTest, EveryButtonAndToggleClicksUnlessItsScreenSoundsIt)
{
    const std::set<std::string> sounds = SoundIdsOfTheMainScene();
    ASSERT_TRUE(sounds.count("ClickSFX"));
    std::vector<ScreenFile> files = ScreenAndTemplateFiles();
    ASSERT_GE(files.size(), 20u);
    int clicking = 0;
    int ownSound = 0;
    for (const ScreenFile& file : files) {
        std::set<std::string> ownSoundPaths;
        CollectOwnSoundPaths(file.json, ownSoundPaths);
        std::vector<Widget> widgets;
        CollectWidgets(file.json, widgets);
        for (const Widget& widget : widgets) {
            const std::string where = file.name + ": " + (widget.path.empty() ? "(root)" : widget.path);
            if (ownSoundPaths.count(widget.path)) {
                EXPECT_EQ(widget.clickSound, "") << where << " sounds twice: its screen plays a sound for it";
                ++ownSound;
                continue;
            }
            EXPECT_NE(widget.clickSound, "") << where << (widget.toggle ? " has no toggle sound" : " has no click sound");
            if (!widget.clickSound.empty()) {
                EXPECT_TRUE(sounds.count(widget.clickSound)) << where << " plays " << widget.clickSound
                                                             << ", which has no sound record";
                ++clicking;
            }
        }
    }
    // The level panel's twelve answer options and its speakers, the adult check's answer and the picture change.
    EXPECT_GE(ownSound, 14);
    EXPECT_GE(clicking, 60);
}

TEST(ScreenWiringTest, EachScreenSwitchesToItsMusic)
{
    const std::map<std::string, std::string> expected = {
        {"MenuPanel", "MenuBGM"},         {"OptionsPanel", "MenuBGM"}, {"UserImagePanel", "MenuBGM"},
        {"LanguageSelectPanel", "MenuBGM"}, {"RateAppPanel", "MenuBGM"}, {"LevelSelectPanel", "PlayBGM"},
        {"LevelPanel", "PlayBGM"}};
    const std::set<std::string> sounds = SoundIdsOfTheMainScene();
    std::map<std::string, std::string> found;
    for (const ScreenFile& file : ScreenAndTemplateFiles()) {
        const Platform::Json* view = Component(file.json, "TriggerAudioOnEnableView");
        if (view && view->value("audioType", "") == "BGM") {
            found[file.name] = view->value("audioId", "");
            EXPECT_TRUE(sounds.count(found[file.name])) << file.name;
        }
    }
    EXPECT_EQ(found, expected);
}

namespace {

void CollectPictures(const Platform::Json& value, std::set<std::string>& pictures)
{
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.key() == "picture" && it.value().is_string() && !it.value().get<std::string>().empty()) {
                pictures.insert(it.value().get<std::string>());
            }
            CollectPictures(it.value(), pictures);
        }
    } else if (value.is_array()) {
        for (const auto& item : value) {
            CollectPictures(item, pictures);
        }
    }
}

}  // namespace

// A misspelt picture shows nothing and says nothing: the drawn icons and the
// collections' pictures must all be found.
TEST(ScreenWiringTest, EveryPictureAScreenNamesIsThere)
{
    std::set<std::string> pictures;
    for (const ScreenFile& file : ScreenAndTemplateFiles()) {
        ForEachObject(file.json, "", "", [&pictures](const Platform::Json& object, const std::string&, const std::string&) {
            for (const char* member : {"components", "overrides"}) {
                if (object.contains(member)) {
                    CollectPictures(object[member], pictures);
                }
            }
        });
    }
    for (const char* icon : {"Pictures/IconBack", "Pictures/IconLevels", "Pictures/IconNext"}) {
        EXPECT_TRUE(pictures.count(icon)) << icon << " is drawn by no screen";
    }
    for (const std::string& picture : pictures) {
        EXPECT_TRUE(Platform::Resources::FindPicture(picture)) << picture;
    }
}
