// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/Tour.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Fault.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TemporaryFolder.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Sdl/SdlDrawing.h"
#include "Platform/Sdl/SdlWindow.h"
#include "Platform/Ui/TextInputField.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/InputDriver.h"
#include "Platform/Ui/LayoutFit.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/Screen.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/Selectable.h"
#include "Platform/Ui/SizeRule.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Commons/GameStartup.h"
#include "Scripts/Commons/PlayHistory.h"
#include "Scripts/Commons/ReadingHistory.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/Model/Chapter.h"
#include "Scripts/Model/Level.h"
#include "Scripts/Model/LevelKinds.h"
#include "Platform/Json/Json.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Commons/ResourcePaths.h"
#include "Scripts/Model/ChaptersFile.h"
#include "Scripts/ViewPresenter/Components/AvatarCardComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Components/ImageSelectionOption.h"
#include "Scripts/ViewPresenter/Components/LevelGridComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Components/LevelSelectTabComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Components/UserCardComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Components/UserListElementComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/AdultCheckPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/GameModeSelectPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/ImageSelectionLevelPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/LevelSelectPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/ProgressPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/QuestionsLevelPanelViewPresenter.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

using Platform::SceneObject;

namespace {

constexpr const char* CANVAS = "MainScene/Canvas/";

// "ImageSelection" as a file name: "image-selection".
std::string Hyphenated(std::string_view name)
{
    std::string result;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') {
            if (!result.empty()) {
                result += '-';
            }
            c = static_cast<char>(c - 'A' + 'a');
        }
        result += c;
    }
    return result;
}
constexpr const char* DIALOGS = "MainScene/DialogCanvas/";

struct Shape {
    std::string name;
    int width;
    int height;
    // The density the size rule assumes for the shape; 0: the shape is walked
    // for its layout only (no device of that size is assumed).
    float dotsPerInch;
};

// A tall phone upright (400 dpi) and held sideways, a laptop and a desktop
// screen (160 dpi), and two portrait tablets whose density is left open. They
// span the shapes every screen must lay out in, from 0.46 to 2.17.
const Shape SHAPES[] = {{"portrait", 1080, 2340, 400.0f},     {"landscape", 1280, 800, 160.0f},
                        {"desktop", 1920, 1080, 160.0f},      {"phone-landscape", 2340, 1080, 400.0f},
                        {"tablet-portrait", 768, 1024, 0.0f}, {"tablet-square", 900, 1000, 0.0f}};

// One walk in one shape: its own engine, offscreen window and data folder.
class Walk {
public:
    Walk(const std::filesystem::path& folder, const Shape& shape, std::ostream& out)
        : folder(folder), shape(shape), out(out)
    {
    }
    ~Walk()
    {
        if (engine) {
            engine->SendAppQuit();
        }
        driver.reset();
        screen.reset();
        window.reset();
        engine.reset();
        GameStartup::Reset();
        Platform::WallClock::SetCurrent(nullptr);
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // What the fit and size checks found, one line each: "<shape> <stop>: <object path>: <what, with sizes>".
    const std::vector<std::string>& Faults() const { return faults; }

    // Empty when every stop was written, else what went wrong where. A
    // wiring fault met on the way (a service that must exist missing) fails
    // the walk too, after it ran: the tour is the one run of the whole scene.
    std::string Run()
    {
        std::vector<std::string> wiring;
        struct HookScope {
            Platform::FaultHook previous;
            ~HookScope() { Platform::SetFaultHook(std::move(previous)); }
        } scope{Platform::SetFaultHook([&wiring](const std::string& line) { wiring.push_back(line); })};
        if (Open() && Parents() && Reader() && ReadAloud() && Progress()) {
            // Each part stops at its first failure, which it records.
            Collections();
        }
        if (failure.empty() && !wiring.empty()) {
            failure = shape.name + " wiring fault: " + wiring.front();
        }
        return failure;
    }

private:
    bool Open()
    {
        try {
            data = std::make_unique<Platform::TemporaryFolder>("story-stars-tour");
        } catch (const std::system_error& error) {
            return Fail("launch", error.what());
        }
        GameStartup::Reset();
        Platform::Application::SetDataDirectory(data->Path());
        // Every finished level of the walk is stamped with the same day, so the progress page reads the same every run.
        Platform::WallClock::SetCurrent(wallClock);

        engine = std::make_unique<Platform::Engine>(&clock);
        Platform::Resources::InstallTemplateResolver();
        Platform::WindowOptions options;
        options.width = shape.width;
        options.height = shape.height;
        options.offscreen = true;
        std::string why;
        window = Platform::SdlWindow::Open(options, why);
        if (!window) {
            return Fail("launch", "cannot draw (" + why + ")");
        }
        screen = std::make_unique<Platform::Screen>(*engine, window->Width(), window->Height());
        screen->SetBackend(&window->Drawing());
        driver = std::make_unique<Platform::InputDriver>(*screen, [this] { Step(); });
        try {
            auto scene = Platform::Resources::LoadTemplate("MainScene");
            if (!scene) {
                return Fail("launch", "there is no main scene in the resources");
            }
            Platform::Instantiate(*scene, nullptr, false);
        } catch (const Platform::LoadError& error) {
            return Fail("launch", error.what());
        }
        Settle();
        return true;
    }

    // The parents' area: the gate, the options screen and everything it opens.
    bool Parents()
    {
        if (!Shot("menu") || !OpenParents(true)) {
            return false;
        }
        // A second reader, so that the list shows more than the first one.
        if (!Tap("options", CANVAS, "OptionsPanel/Body/Readers/AddUserButton") || !Shot("options") || !TurnAndBack("options-turned")) {
            return false;
        }
        // Names as parents type them: Arabic with an emoji, Hebrew mixed with Latin, and
        // one as long as the field takes in wide letters.
        if (!NameSelectedReader("سارة 🌟") || !Tap("options-names", CANVAS, "OptionsPanel/Body/Readers/AddUserButton") ||
            !NameSelectedReader("דוד Leo 🐱") || !Tap("options-names", CANVAS, "OptionsPanel/Body/Readers/AddUserButton") ||
            !NameSelectedReader("WWWWWWWWWWWW MMMMMMMMMMM") || !Shot("options-names")) {
            return false;
        }
        // The keyboard's focus ring, on a volume slider; the next tap hides it.
        if (!TabTo("options-keyboard", CANVAS, "OptionsPanel/VolumeBar/Buttons/MusicSlider") || !Shot("options-keyboard")) {
            return false;
        }

        if (!Tap("options", CANVAS, "OptionsPanel/Body/Card/Box/UserImageButton") || !Shot("user-image") ||
            !Tap("user-image", CANVAS, "UserImagePanel/Box/ChangeButton") || !Shot("user-image-change")) {
            return false;
        }
        // Choosing a picture closes the picker; without avatars the photo choice closes by its backdrop.
        auto avatars = Find(CANVAS, "UserImagePanel")->GetComponentsInChildren<AvatarCardComponentViewPresenter>();
        bool closed = avatars.size() > 1 ? Tap("user-image-change", avatars[1]->Owner())
                                         : TapBackdrop("user-image-change", "UserImagePanel/ChangePhotoPanel/GrayOverlay");
        if (!closed || !Tap("user-image", CANVAS, "UserImagePanel/Box/Buttons/CancelButton") ||
            !Expect("user-image", "UserImagePanel", false)) {
            return false;
        }

        if (!Tap("options", CANVAS, "OptionsPanel/BottomBar/Buttons/LanguageButton") || !Shot("language") ||
            !TapBackdrop("language", "LanguageSelectPanel/GrayOverlay") || !Expect("language", "LanguageSelectPanel", false)) {
            return false;
        }
        if (!Tap("options", CANVAS, "OptionsPanel/BottomBar/Buttons/RateButton") || !Shot("rate-app") ||
            !Tap("rate-app", CANVAS, "RateAppPanel/Box/NoThanksButton")) {
            return false;
        }
        if (!Tap("options", CANVAS, "OptionsPanel/BottomBar/Buttons/CreditsButton") || !Shot("credits") ||
            !Tap("credits", CANVAS, "OptionsPanel/CreditsPanel/Box/CloseButton")) {
            return false;
        }

        // Removing the new reader asks first: the message box with two buttons.
        auto rows = Find(CANVAS, "OptionsPanel")->GetComponentsInChildren<UserListElementComponentViewPresenter>();
        if (rows.empty()) {
            return Fail("message", "the options screen lists no reader");
        }
        // On a short screen the last row may sit below the list's edge, as for a parent, who scrolls.
        if (auto* list = Component<Platform::ScrollView>(CANVAS, "OptionsPanel/Body/Readers/List")) {
            list->StopMovement();
            list->SetVerticalNormalizedPosition(0.0f);
            Frames(2);
        }
        SceneObject* remove = rows.back()->Owner().Find("RemoveButton");
        if (!remove || !Tap("message", *remove) || !Shot("message") || !Tap("message", DIALOGS, "MessagePanel/Panel/CancelButton")) {
            return remove ? false : Fail("message", "the reader's row has no remove button");
        }
        return Tap("options", CANVAS, "OptionsPanel/TopBar/BackButton") && Expect("options", "MenuPanel", true) &&
               Shot("menu-readers");
    }

    bool NameSelectedReader(const std::string& name)
    {
        const std::string path = "OptionsPanel/Body/Card/Box/Details/NameField";
        auto* field = Component<Platform::TextInputField>(CANVAS, path);
        if (!field) {
            return Fail("options-names", "there is no name field at " + path);
        }
        field->SetText("");
        if (!Tap("options-names", CANVAS, path)) {
            return false;
        }
        driver->Type(name);
        driver->Press(Platform::Key::Enter);
        Settle();
        return true;
    }

    // From the menu through the sum gate (its picture when `shot`) to the options screen.
    bool OpenParents(bool shot)
    {
        if (!Tap("menu", CANVAS, "MenuPanel/TopBar/OptionsButton") || (shot && !Shot("adult-check"))) {
            return false;
        }
        auto* gate = Component<AdultCheckPanelViewPresenter>(DIALOGS, "AdultCheckPanel");
        if (!gate) {
            return Fail("adult-check", "there is no adult check presenter");
        }
        if (!Tap("adult-check", DIALOGS, "AdultCheckPanel/Panel/AnswerField")) {
            return false;
        }
        driver->Type(std::to_string(gate->FirstNumber() + gate->SecondNumber()));
        return Tap("adult-check", DIALOGS, "AdultCheckPanel/Panel/RespondButton") && Expect("adult-check", "OptionsPanel", true);
    }

    // A reader's progress page, for a reader who has played: in English and Spanish, then a level to try again opened from it.
    bool Progress()
    {
        auto users = UserProfiles::List();
        if (!users || users->empty()) {
            return Fail("progress", "there is no reader");
        }
        User& reader = *users->front();
        // Results of every kind, some to try again, in two chapters, one a day; the page reads only the rows' times.
        const int results[][3] = {{1, 1, 3}, {1, 2, 1}, {1, 3, 2}, {1, 4, 0}, {1, 5, 3}, {1, 6, 1}, {2, 1, 2}, {2, 2, 0}};
        PlayHistory history = PlayHistory::Open();
        std::int64_t time = wallClock->Now() - 9 * 24 * 3600;
        for (const auto& result : results) {
            UserProfiles::RecordLevelResult(reader, GameMode::Bible, result[0], result[1], result[2], nullptr);
            history.Append({reader.Identity, GameMode::Bible, result[0], result[1], result[2], time, LevelType::ImageSelection});
            time += 24 * 3600;
        }
        // Three readings the game listened to, with the words it helped with.
        ReadingHistory readings = ReadingHistory::Open();
        readings.Append({reader.Identity, time - 3 * 3600, 16, 12, 2, 2, 14.0, 51.4, {"bright", "whole"}});
        readings.Append({reader.Identity, time - 2 * 3600, 16, 14, 1, 1, 12.0, 70.0, {"bright"}});
        readings.Append({reader.Identity, time - 3600, 30, 27, 2, 1, 20.0, 81.0, {"garden", "bright"}});
        // Two plays at the first try of each listening level of the first steps' first chapter: the page
        // shows the letters they ask as known.
        const std::string firstSteps = ResourcePaths::ChaptersFile(GameMode::FirstSteps, Constants::LANGUAGE_ENGLISH);
        auto text = Platform::Resources::LoadText(firstSteps);
        Platform::Json file = ChaptersFile::Parse(text ? std::optional<std::string_view>(*text) : std::nullopt, firstSteps);
        if (auto chapter = ChaptersFile::BuildChapter(file, 1, {})) {
            for (const auto& level : chapter->Levels()) {
                for (int play = 0; play < 2 && level->Type() == LevelType::ListenAndChoose; ++play) {
                    UserProfiles::RecordLevelResult(reader, GameMode::FirstSteps, 1, level->Number(), level->GetAmountStars(), nullptr);
                    history.Append({reader.Identity, GameMode::FirstSteps, 1, level->Number(), level->GetAmountStars(), time,
                                    LevelType::ListenAndChoose});
                    time += 3600;
                }
            }
        }
        if (!Tap("progress", CANVAS, "LevelSelectPanel/Panel/Header/BackButton") || !Expect("progress", "MenuPanel", true) ||
            !OpenParents(false)) {
            return false;
        }
        for (const char* language : {"English", "Español"}) {
            Platform::Localization::SetCurrentLanguage(language);
            std::string stop = std::string("progress-") + (std::string(language) == "English" ? "en" : "es");
            if (!Tap(stop, CANVAS, "OptionsPanel/Body/Card/Box/ProgressButton") || !Expect(stop, "OptionsPanel/ProgressPanel", true) ||
                !Shot(stop) || !Tap(stop, CANVAS, "OptionsPanel/ProgressPanel/TopBar/CloseButton")) {
                return false;
            }
        }
        Platform::Localization::SetCurrentLanguage("English");
        if (!Tap("progress", CANVAS, "OptionsPanel/Body/Card/Box/ProgressButton")) {
            return false;
        }
        auto* page = Component<ProgressPanelViewPresenter>(CANVAS, "OptionsPanel/ProgressPanel");
        if (!page || page->RetryCards().empty()) {
            return Fail("progress", "the progress page shows no level to try again");
        }
        // The end of the practice column: the kinds, and the first steps' letters the reader knows.
        auto* practice = Component<Platform::ScrollView>(CANVAS, "OptionsPanel/ProgressPanel/Body/Practice/Box/Scroll");
        if (!practice || !Shown(CANVAS, "OptionsPanel/ProgressPanel/Body/Practice/Box/Scroll/Content/Letters")) {
            return Fail("progress-letters", "the progress page shows no letters the reader knows");
        }
        practice->StopMovement();
        practice->SetVerticalNormalizedPosition(0.0f);
        Frames(2);
        if (!Shot("progress-letters")) {
            return false;
        }
        practice->SetVerticalNormalizedPosition(1.0f);
        Frames(2);
        return Tap("progress-try-again", page->RetryCards().front()->Owner()) && Expect("progress-try-again", "LevelPanel", true) &&
               Shot("progress-try-again") && Tap("progress-try-again", CANVAS, "LevelPanel/Panel/Header/BackButton");
    }

    // The child's way: a reader card, the chapters, one level of each kind, the finish card.
    bool Reader()
    {
        auto cards = Find(CANVAS, "MenuPanel")->GetComponentsInChildren<UserCardComponentViewPresenter>();
        if (cards.empty()) {
            return Fail("menu", "the menu shows no reader card");
        }
        if (!Tap("menu", cards.front()->Owner()) || !Expect("menu", "LevelSelectPanel", true)) {
            return false;
        }
        auto* levelSelect = Component<LevelSelectPanelViewPresenter>(CANVAS, "LevelSelectPanel");
        if (!levelSelect || levelSelect->Tabs().size() < 2) {
            return Fail("level-select", "the level select shows fewer than two chapters");
        }
        if (!Shot("level-select-chapter-1") || !Tap("level-select", levelSelect->Tabs()[1]->Owner()) ||
            !Shot("level-select-chapter-2") || !Tap("level-select", levelSelect->Tabs()[0]->Owner())) {
            return false;
        }
        if (!LevelSelects(*levelSelect)) {
            return false;
        }

        for (const LevelKind& kind : LevelKinds::All()) {
            const std::string stop = "level-" + Hyphenated(kind.name);
            // The first steps' kinds are in their own collection, chosen as a child would.
            if (!HasLevelOfKind(*levelSelect, kind.type) && !ChooseCollection("FirstSteps", stop)) {
                return false;
            }
            if (!OpenLevel(*levelSelect, kind.type, stop) || !Shot(stop)) {
                return false;
            }
            // A wrong picture in the middle of its shake.
            if (kind.type == LevelType::ImageSelection &&
                !WrongAnswer(SecondOption<ImageSelectionLevelPanelViewPresenter>("ImageSelectionLevelPanel"), 4,
                             "level-image-selection-wrong-shake")) {
                return false;
            }
            if (kind.type == LevelType::Questions &&
                (!Tap(stop, CANVAS, "LevelPanel/Panel/Content/QuestionsLevelPanel/RightPanel/DoneButton") ||
                 !Shot("level-questions-answering") ||
                 !WrongAnswer(SecondOption<QuestionsLevelPanelViewPresenter>("QuestionsLevelPanel"), 36,
                              "level-questions-right-answer-lit"))) {
                return false;
            }
            if (!Tap(stop, CANVAS, "LevelPanel/Panel/Header/BackButton") || !Expect(stop, "LevelPanel", false)) {
                return false;
            }
        }

        // The finish card: the pictures of the first level touched in turn until it ends.
        if ((!HasLevelOfKind(*levelSelect, LevelType::ImageSelection) && !ChooseCollection("Bible", "level-finish")) ||
            !OpenLevel(*levelSelect, LevelType::ImageSelection, "level-finish")) {
            return false;
        }
        auto* pictures = Component<ImageSelectionLevelPanelViewPresenter>(CANVAS, "LevelPanel/Panel/Content/ImageSelectionLevelPanel");
        for (std::size_t i = 0; pictures && i < pictures->Options().size() && !Shown(CANVAS, "LevelPanel/Panel/LevelFinishPanel"); ++i) {
            Platform::Button* option = pictures->Options()[i].Button();
            if (option && option->InteractableInHierarchy() && !Tap("level-finish", option->Owner())) {
                return false;
            }
        }
        if (!Expect("level-finish", "LevelPanel/Panel/LevelFinishPanel", true) || !Shot("level-finish")) {
            return false;
        }
        if (!Tap("level-finish", CANVAS, "LevelPanel/Panel/LevelFinishPanel/Panel/Card/Buttons/LevelSelectButton") ||
            !Expect("level-finish", "LevelSelectPanel", true)) {
            return false;
        }

        // A level lost: every wrong picture, the right one lit after the last, then the card's way on (Restart lit,
        // "Try again!"), in English and Spanish.
        for (const char* language : {"English", "Español"}) {
            const bool english = std::string(language) == "English";
            const std::string stop = std::string("level-finish-try-again") + (english ? "" : "-es");
            Platform::Localization::SetCurrentLanguage(language);
            levelSelect->Setup();
            Settle();
            if (!OpenLevel(*levelSelect, LevelType::ImageSelection, stop)) {
                return false;
            }
            pictures = Component<ImageSelectionLevelPanelViewPresenter>(CANVAS, "LevelPanel/Panel/Content/ImageSelectionLevelPanel");
            if (!pictures || pictures->Options().size() < 2) {
                return Fail(stop, "the picture level shows fewer than two options");
            }
            for (std::size_t i = 1; i + 1 < pictures->Options().size(); ++i) {
                if (!Tap(stop, pictures->Options()[i].Button()->Owner())) {
                    return false;
                }
            }
            TapAndWait(pictures->Options().back().Button()->Owner(), 40);
            if (english && (!Expect("level-image-selection-answer-lit", "LevelPanel/Panel/LevelFinishPanel", false) ||
                            !Shot("level-image-selection-answer-lit"))) {
                return false;
            }
            Settle();
            if (!Expect(stop, "LevelPanel/Panel/LevelFinishPanel", true) ||
                !Expect(stop, "LevelPanel/Panel/LevelFinishPanel/Panel/Card/TryAgain", true) || !Shot(stop) ||
                !Tap(stop, CANVAS, "LevelPanel/Panel/LevelFinishPanel/Panel/Card/Buttons/LevelSelectButton") ||
                !Expect(stop, "LevelSelectPanel", true)) {
                return false;
            }
        }
        Platform::Localization::SetCurrentLanguage("English");
        levelSelect->Setup();
        Settle();
        return true;
    }

    // A level's text read aloud on the silent voice, a word lit mid-sentence, in two languages.
    bool ReadAloud()
    {
        auto* levelSelect = Component<LevelSelectPanelViewPresenter>(CANVAS, "LevelSelectPanel");
        if (!levelSelect) {
            return Fail("level-read-aloud", "there is no level select");
        }
        const std::string card = "LevelPanel/Panel/Content/ImageSelectionLevelPanel/StoryPanel/Card";
        for (const char* language : {"English", "Español"}) {
            std::string stop = std::string("level-read-aloud-") + (std::string(language) == "English" ? "en" : "es");
            Platform::Localization::SetCurrentLanguage(language);
            levelSelect->Setup();
            Settle();
            if (!OpenLevel(*levelSelect, LevelType::ImageSelection, stop)) {
                return false;
            }
            SceneObject* speaker = Find(CANVAS, card + "/Speaker");
            auto rect = speaker && speaker->ActiveInHierarchy() ? screen->WindowRectOf(*speaker) : std::nullopt;
            if (!rect) {
                return Fail(stop, "the level's text has no speaker button");
            }
            // Not Settle(): the voice asks for frames until it ends.
            screen->PointerDown(0, rect->Center());
            Step();
            screen->PointerUp(0, rect->Center());
            Frames(100);
            auto* story = Component<Platform::TextLabel>(CANVAS, card + "/StoryText");
            if (!story || story->LitText().empty()) {
                return Fail(stop, "no word is lit while the text is read");
            }
            if (!Shot(stop) || !Tap(stop, CANVAS, "LevelPanel/Panel/Header/BackButton")) {
                return false;
            }
        }
        // An answer read by its own speaker, on a coloured button.
        Platform::Localization::SetCurrentLanguage("English");
        levelSelect->Setup();
        Settle();
        const std::string answer = "LevelPanel/Panel/Content/TextSelectionLevelPanel/AnswersPanel/Answers/Answer1";
        if (!OpenLevel(*levelSelect, LevelType::TextSelection, "level-read-aloud-answer")) {
            return false;
        }
        SceneObject* speaker = Find(CANVAS, answer + "/Face/Speaker");
        auto rect = speaker && speaker->ActiveInHierarchy() ? screen->WindowRectOf(*speaker) : std::nullopt;
        if (!rect) {
            return Fail("level-read-aloud-answer", "the answer has no speaker button");
        }
        screen->PointerDown(0, rect->Center());
        Step();
        screen->PointerUp(0, rect->Center());
        Frames(40);
        return Shot("level-read-aloud-answer") && Tap("level-read-aloud-answer", CANVAS, "LevelPanel/Panel/Header/BackButton");
    }

    // A wrong answer touched, and the shot `frames` frames later: a picture in
    // the middle of its shake, or the right answer lit after a wrong one.
    bool WrongAnswer(const Platform::Button* wrong, int frames, const std::string& stop)
    {
        if (!wrong) {
            return Fail(stop, "the level shows no wrong answer");
        }
        TapAndWait(wrong->Owner(), frames);
        if (!Shot(stop)) {
            return false;
        }
        Settle();
        return true;
    }
    template <class Panel>
    const Platform::Button* SecondOption(const std::string& panel)
    {
        auto* presenter = Component<Panel>(CANVAS, "LevelPanel/Panel/Content/" + panel);
        return presenter && presenter->Options().size() > 1 ? presenter->Options()[1].Button() : nullptr;
    }

    // The collection chooser, through the operation its opener calls.
    bool Collections()
    {
        auto* chooser = Component<GameModeSelectPanelViewPresenter>(CANVAS, "GameModeSelectPanel");
        if (!chooser) {
            return Fail("game-mode-select", "there is no collection chooser");
        }
        chooser->Show();
        Settle();
        return Expect("game-mode-select", "GameModeSelectPanel", true) && Shot("game-mode-select");
    }

    // Every collection's level select, on its first chapter and on its last
    // (a row of tabs wider than the screen scrolls the chosen one into
    // sight), then back to the Bible's first chapter.
    bool LevelSelects(LevelSelectPanelViewPresenter& levelSelect)
    {
        for (const auto& [name, mode] : Platform::EnumNames<GameMode>::names) {
            const std::string stop = "level-select-" + Hyphenated(name);
            if (!ChooseCollection(std::string(name), stop) || !ChosenTabShown(levelSelect, 0, stop) || !Shot(stop)) {
                return false;
            }
            const std::size_t last = levelSelect.Tabs().size() - 1;
            if (last > 0 && (!ChosenTabShown(levelSelect, last, stop + "-last-chapter") || !Shot(stop + "-last-chapter"))) {
                return false;
            }
        }
        return ChooseCollection("Bible", "level-select");
    }

    // Chooses tab `index` (what its tap does) and fails unless it lies wholly on the screen.
    bool ChosenTabShown(LevelSelectPanelViewPresenter& levelSelect, std::size_t index, const std::string& stop)
    {
        if (index >= levelSelect.Tabs().size() || !levelSelect.Tabs()[index]) {
            return Fail(stop, "the level select shows no chapter " + std::to_string(index + 1));
        }
        LevelSelectTabComponentViewPresenter& tab = *levelSelect.Tabs()[index];
        tab.Select();
        Settle();
        auto rect = screen->WindowRectOf(tab.Owner());
        if (!rect || rect->x < -0.5f || rect->y < -0.5f || rect->x + rect->width > static_cast<float>(screen->Width()) + 0.5f ||
            rect->y + rect->height > static_cast<float>(screen->Height()) + 0.5f) {
            return Fail(stop, "the chosen tab of chapter " + std::to_string(index + 1) + " is not wholly on the screen");
        }
        return true;
    }

    static bool HasLevelOfKind(LevelSelectPanelViewPresenter& levelSelect, LevelType type)
    {
        const auto& chapter = levelSelect.CurrentChapter();
        if (!chapter) {
            return false;
        }
        for (const auto& level : chapter->Levels()) {
            if (level->Type() == type) {
                return true;
            }
        }
        return false;
    }

    // From the level select, the collection chooser's item of a collection (its folder name).
    bool ChooseCollection(const std::string& folder, const std::string& stop)
    {
        return Tap(stop, CANVAS, "LevelSelectPanel/Panel/Header/CollectionsButton") && Expect(stop, "GameModeSelectPanel", true) &&
               Tap(stop, CANVAS, "GameModeSelectPanel/Panel/Items/" + folder + "Item") && Expect(stop, "LevelSelectPanel", true);
    }

    // Taps the first level of that kind (scrolled into sight) and waits for the level panel: in the chapter
    // shown when it holds one, else in the first chapter that does, chosen by its tab as a child would. Each
    // language orders its own first steps, so a kind need not be in every language's chapter 1.
    bool OpenLevel(LevelSelectPanelViewPresenter& levelSelect, LevelType type, const std::string& stop)
    {
        for (std::size_t index = 0; !HasLevelOfKind(levelSelect, type); ++index) {
            if (index >= levelSelect.Tabs().size()) {
                return Fail(stop, "no chapter has a card of a level of kind " + LevelTypeName(type));
            }
            if (!ChosenTabShown(levelSelect, index, stop)) {
                return false;
            }
        }
        LevelGridComponentViewPresenter* card = nullptr;
        for (const auto& level : levelSelect.CurrentChapter()->Levels()) {
            if (level->Type() == type) {
                card = levelSelect.CardOf(*level);
                break;
            }
        }
        if (!card) {
            return Fail(stop, "the level select shows no card of its level of kind " + LevelTypeName(type));
        }
        if (!ScrollIntoSight(card->Owner())) {
            return Fail(stop, "the level's card cannot be scrolled into sight");
        }
        return Tap(stop, card->Owner()) && Expect(stop, "LevelPanel", true);
    }

    bool ScrollIntoSight(const SceneObject& card)
    {
        auto* scroll = Component<Platform::ScrollView>(CANVAS, "LevelSelectPanel/Panel/Grid");
        if (!scroll || !scroll->Viewport()) {
            return false;
        }
        for (int step = 0; step <= 20; ++step) {
            scroll->StopMovement();
            scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(step) / 20.0f);
            Frames(2);
            auto view = screen->WindowRectOf(scroll->Viewport()->Owner());
            auto rect = screen->WindowRectOf(card);
            // Within half a pixel: the two rectangles come from different sums of the same layout.
            if (view && rect && rect->x >= view->x - 0.5f && rect->y >= view->y - 0.5f &&
                rect->x + rect->width <= view->x + view->width + 0.5f && rect->y + rect->height <= view->y + view->height + 0.5f) {
                return true;
            }
        }
        return false;
    }

    void Step()
    {
        clock.Advance(1.0 / 60.0);
        engine->Step();
    }
    void Frames(int count) { driver->Frames(count); }
    // Half a second for what a tap started, then on until nothing asks for a frame
    // and no timed wait (an answer's feedback, a held-off tap) is left.
    void Settle()
    {
        Frames(30);
        for (int i = 0; i < 600 && (engine->NeedsFrame() || engine->SecondsUntilNextTimedTask() >= 0.0); ++i) {
            Step();
        }
        // Ten seconds on, a screen that still asks for frames would keep a phone awake while a child only looks.
        neverIdle = engine->NeedsFrame();
    }

    SceneObject* Find(const char* root, const std::string& path) const { return driver->Find(root + path); }
    template <class T>
    T* Component(const char* root, const std::string& path) const
    {
        SceneObject* object = Find(root, path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    bool Shown(const char* root, const std::string& path) const { return driver->Shown(root + path); }
    bool Expect(const std::string& stop, const std::string& canvasPath, bool shown)
    {
        if (Shown(CANVAS, canvasPath) == shown) {
            return true;
        }
        return Fail(stop, canvasPath + (shown ? " did not open" : " did not close"));
    }

    bool Tap(const std::string& stop, const char* root, const std::string& path)
    {
        if (auto error = driver->Tap(root + path)) {
            return Fail(stop, *error);
        }
        Settle();
        return true;
    }
    // For cards made at run time, whose paths repeat.
    bool Tap(const std::string& stop, const SceneObject& object)
    {
        if (auto error = driver->Tap(object)) {
            return Fail(stop, *error);
        }
        Settle();
        return true;
    }
    // A tap at the middle of the object, and `frames` frames after it, to catch what it set moving.
    void TapAndWait(const SceneObject& object, int frames)
    {
        if (auto rect = screen->WindowRectOf(object)) {
            screen->PointerDown(0, rect->Center());
            Step();
            screen->PointerUp(0, rect->Center());
            Frames(frames);
        }
    }
    // Tab until the focus ring is on the object at `path`.
    bool TabTo(const std::string& stop, const char* root, const std::string& path)
    {
        SceneObject* target = Find(root, path);
        for (int i = 0; i < 60 && target; ++i) {
            driver->Press(Platform::Key::Tab);
            if (Platform::Selectable* focused = screen->Navigator().Focused(); focused && &focused->Owner() == target) {
                Settle();
                return true;
            }
        }
        return Fail(stop, "Tab does not reach " + path);
    }
    // A tap on a dialog's backdrop near the top of the screen, away from the box in its middle.
    bool TapBackdrop(const std::string& stop, const std::string& path)
    {
        SceneObject* backdrop = Find(CANVAS, path);
        if (!backdrop) {
            return Fail(stop, "no object at " + path);
        }
        auto rect = screen->WindowRectOf(*backdrop);
        if (!rect) {
            return Fail(stop, path + " is not on the screen");
        }
        driver->TapAt({rect->Center().x, rect->y + rect->height * 0.03f});
        Settle();
        return true;
    }

    // Turns the device to the other shape and back, twice: the screen must be
    // laid out as on the first visit, every rectangle of the size it had.
    bool TurnAndBack(const std::string& stop)
    {
        SceneObject* canvas = driver->Find("MainScene/Canvas");
        if (!canvas) {
            return Fail(stop, "there is no canvas");
        }
        auto placements = [&] {
            std::vector<std::pair<std::string, Platform::Rect>> result;
            for (Platform::LayoutRect* rect : canvas->GetComponentsInChildren<Platform::LayoutRect>()) {
                if (rect->Owner().ActiveInHierarchy()) {
                    if (auto placed = screen->WindowRectOf(rect->Owner())) {
                        result.emplace_back(rect->Owner().Path(), *placed);
                    }
                }
            }
            return result;
        };
        const auto first = placements();
        const int width = screen->Width();
        const int height = screen->Height();
        for (int turn = 0; turn < 2; ++turn) {
            screen->SetSize(height, width);
            Step();
            screen->SetSize(width, height);
            Step();
        }
        const auto again = placements();
        // Sizes, not places: a list that was scrolled may come back scrolled elsewhere.
        for (std::size_t i = 0; i < first.size() && i < again.size(); ++i) {
            if (first[i].first != again[i].first || std::abs(first[i].second.width - again[i].second.width) > 0.5f ||
                std::abs(first[i].second.height - again[i].second.height) > 0.5f) {
                const Platform::Rect& was = first[i].second;
                const Platform::Rect& is = again[i].second;
                return Fail(stop, fmt::format("{0} was {1}x{2} at ({3}, {4}) and is {5}x{6} at ({7}, {8}) after two turns", first[i].first,
                                              was.width, was.height, was.x, was.y, is.width, is.height, is.x, is.y));
            }
        }
        if (first.size() != again.size()) {
            return Fail(stop, "the turns showed or hid objects");
        }
        return true;
    }

    bool Shot(const std::string& stop)
    {
        std::filesystem::path file = folder / (shape.name + "-" + stop + ".png");
        screen->Invalidate();
        Step();
        if (!screen->SaveScreenshot(file.string())) {
            return Fail(stop, "cannot write " + file.string());
        }
        out << file.string() << "\n";
        Measure(stop);
        if (neverIdle) {
            Note(stop, {{"MainScene", "still asks for a frame every frame ten seconds after it was opened"}});
            neverIdle = false;
        }
        return true;
    }

    // What is drawn now against the layout's fit (every shape) and the size
    // rule (where the density is known); each fault is named once, at the first stop that shows it.
    void Measure(const std::string& stop)
    {
        for (const char* root : {"MainScene/Canvas", "MainScene/DialogCanvas"}) {
            SceneObject* canvas = driver->Find(root);
            if (!canvas) {
                continue;
            }
            Note(stop, Platform::LayoutFit::Check(*screen, *canvas));
            if (shape.dotsPerInch > 0.0f) {
                Note(stop, Platform::SizeRule(shape.dotsPerInch).Check(*screen, *canvas));
            }
        }
    }
    void Note(const std::string& stop, const std::vector<Platform::LayoutFault>& found)
    {
        for (const auto& fault : found) {
            if (measured.insert(fault.path + " " + fault.what).second) {
                faults.push_back(shape.name + " " + stop + ": " + fault.path + ": " + fault.what);
            }
        }
    }

    bool Fail(const std::string& stop, const std::string& what)
    {
        failure = shape.name + " " + stop + ": " + what;
        return false;
    }

    const std::filesystem::path& folder;
    const Shape& shape;
    std::ostream& out;
    std::unique_ptr<Platform::TemporaryFolder> data;
    Platform::FakeClock clock;
    std::shared_ptr<Platform::FixedWallClock> wallClock = std::make_shared<Platform::FixedWallClock>(1'773'403'200);  // 13 March 2026, noon UTC
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::SdlWindow> window;
    std::unique_ptr<Platform::Screen> screen;
    std::unique_ptr<Platform::InputDriver> driver;
    std::string failure;
    std::set<std::string> measured;
    std::vector<std::string> faults;
    bool neverIdle = false;
};

int Walks(const std::filesystem::path& folder, std::ostream& out, std::ostream& errors, const std::vector<Shape>& shapes)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        errors << "Cannot make the folder " << folder.string() << ": " << error.message() << "\n";
        return 1;
    }
    int status = 0;
    for (const Shape& shape : shapes) {
        Walk walk(folder, shape, out);
        std::string failure = walk.Run();
        if (!failure.empty()) {
            errors << "The tour stopped at " << failure << "\n";
            status = 1;
        }
        if (!walk.Faults().empty()) {
            errors << "Off the screen, out of its box";
            if (shape.dotsPerInch > 0.0f) {
                errors << " or smaller than a child can use (touch 9 mm, text 2.5 mm at " << shape.dotsPerInch << " dpi)";
            }
            errors << ":\n";
            for (const auto& fault : walk.Faults()) {
                errors << "  " << fault << "\n";
            }
            status = 1;
        }
    }
    return status;
}

}  // namespace

int Tour::Run(const std::filesystem::path& folder, std::ostream& out, std::ostream& errors)
{
    return Walks(folder, out, errors, std::vector<Shape>(std::begin(SHAPES), std::end(SHAPES)));
}

int Tour::Run(const std::filesystem::path& folder, std::ostream& out, std::ostream& errors, Size only)
{
    for (const Shape& shape : SHAPES) {
        if (shape.width == only.width && shape.height == only.height) {
            return Walks(folder, out, errors, {shape});
        }
    }
    std::string name = std::to_string(only.width) + "x" + std::to_string(only.height);
    return Walks(folder, out, errors, {Shape{name, only.width, only.height, 0.0f}});
}
