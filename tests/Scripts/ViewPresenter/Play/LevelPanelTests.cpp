// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Random.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Json/Json.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Persistence/Statement.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Speech/SpeechBackend.h"
#include "Platform/Ui/Graphic.h"
#include "Platform/Ui/GroupOpacity.h"
#include "Scripts/Commons/PlayHistory.h"
#include "Scripts/Events/OnLevelPassedDispatcheable.h"
#include "Scripts/Model/LevelKinds.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/Shared/Events/EventDispatcher.h"
#include "tests/Scripts/ViewPresenter/Play/PlayTestSupport.h"

#include <gmock/gmock.h>

#include <set>

using Platform::SceneObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Stands in for the saved database. Any text will do as long as a real save would not write the
// same.
const char* kSentinel = "written by the test";

// Plays levels on the real screens and watches three results side by side: progress in memory,
// what is saved in the preferences, and the level-passed events.
class LevelPanelTest : public Testing::PlayScreensTest {
protected:
    void SetUp() override
    {
        PlayScreensTest::SetUp();
        // Listens from the start of the test. The list is emptied because it is static and would
        // still hold the values of the test before.
        Shared::Events::EventDispatcher<OnLevelPassedDispatcheable>::Subscribe(PassedListener());
        passed().clear();
    }
    void TearDown() override
    {
        // Unsubscribes before the base class takes the screens down. PassedListener wraps the same
        // static function both times, so the listener removed is the one that was added.
        Shared::Events::EventDispatcher<OnLevelPassedDispatcheable>::Unsubscribe(PassedListener());
        PlayScreensTest::TearDown();
    }
    // Static because NotePassed has no fixture to write to; the values live as long as the
    // program, so tests clear them before they count.
    static std::vector<int>& passed()
    {
        static std::vector<int> values;
        return values;
    }
    static void NotePassed(const OnLevelPassedDispatcheable& event) { passed().push_back(event.Value); }
    static Shared::Events::EventDispatcher<OnLevelPassedDispatcheable>::PayloadAction PassedListener()
    {
        return Shared::Events::EventDispatcher<OnLevelPassedDispatcheable>::PayloadAction(&LevelPanelTest::NotePassed);
    }

    // Marks the device's saved state, so that any later save shows.
    void MarkSaved()
    {
        // Overwrites the database's own key: a later save replaces the sentinel, even if it writes
        // the same progress as before. Progress in memory is not touched.
        Platform::Preferences::Default().SetString(Shared::Persistence::DatabaseService::DATABASE_PLAYER_PREFS_KEY, kSentinel);
    }
    bool NothingSavedSinceMark() const { return SavedPreferences() == kSentinel; }

    SceneObject* FinishCard() { return Find("LevelPanel/Panel/LevelFinishPanel"); }
    Platform::Button& FinishButton(const std::string& name)
    {
        return Presenter<Platform::Button>("LevelPanel/Panel/LevelFinishPanel/Panel/Card/Buttons/" + name);
    }
    // Full (true) or empty (false) for every star of the level panel's row that is shown.
    std::vector<bool> StarRow()
    {
        // Hidden stars are left out, so the length of the result is the number of stars the level
        // offers: four questions give four entries, a picture level gives none.
        std::vector<bool> row;
        for (int i = 1; i <= 4; ++i) {
            SceneObject* star = Find("LevelPanel/Panel/Header/StarRow/Star" + std::to_string(i));
            if (star->ActiveSelf()) {
                row.push_back(star->Find("Full")->ActiveSelf());
            }
        }
        return row;
    }
    // The finish card's shown slots, each with whether its star is full.
    std::vector<std::pair<int, bool>> FinishSlots()
    {
        std::vector<std::pair<int, bool>> slots;
        // Goes through all nine slots, 0 to 8, and keeps the index, since the used slots need not
        // be neighbours: three stars sit in 3, 4 and 5, four in 1, 3, 5 and 7.
        for (int i = 0; i < 9; ++i) {
            SceneObject* slot = Find("LevelPanel/Panel/LevelFinishPanel/Panel/Card/StarSlots/Slot" + std::to_string(i));
            if (slot->ActiveSelf()) {
                slots.emplace_back(i, slot->Find("Star/Full")->ActiveSelf());
            }
        }
        return slots;
    }
    std::string KidPicture()
    {
        return Presenter<Platform::ImageWidget>("LevelPanel/Panel/LevelFinishPanel/Panel/Card/Kid/KidBibleImage").Picture();
    }
    // Touches the wrong pictures `wrong` times, then the right one unless no star is left.
    void PlayPictures(int wrong)
    {
        // Option 0 is the right answer wherever it was dealt on the screen, so options 1 to 3 are
        // wrong ones. Four pictures therefore allow `wrong` to be 3 at most.
        auto options = imagePanel().Options();
        for (int i = 1; i <= wrong; ++i) {
            Tap(options[static_cast<std::size_t>(i)].Button());
        }
        // The third wrong picture uses up the last of three stars and ends the level by itself;
        // the card then covers the pictures and there is nothing left to touch.
        if (!FinishCard()->ActiveSelf()) {
            Tap(options[0].Button());
        }
    }
    void BackToLevelSelect()
    {
        Tap(&FinishButton("LevelSelectButton"));
        // Gives the level panel 30 frames to close before the next level is opened.
        Step(30);
    }
};

}  // namespace

TEST_F(LevelPanelTest, ResultsAreScoredSavedWhenFirstOrBetterAndOpenTheNextLevelOnlyOncePassed)
{
    // Chapter 1, levels 1, 4, 7, 10 and 26 are picture levels of four pictures (3 stars); 26 is the last.
    struct Case {
        const char* what;
        int level;
        int before;  // -1: never played
        int wrong;   // wrong pictures touched
        std::vector<std::string> sounds;
        bool passedEvent;
        int record;  // in memory afterwards
        bool saved;
        bool next;
    } cases[] = {
        {"a first play with no stars is saved", 1, -1, 3, {"IncorrectSFX", "IncorrectSFX", "ZeroStarsSFX"}, false, 0, true, false},
        {"a lower result keeps the record", 4, 2, 2, {"IncorrectSFX", "IncorrectSFX", "CorrectSFX"}, true, 2, false, true},
        {"no stars after a pass", 7, 1, 3, {"IncorrectSFX", "IncorrectSFX", "ZeroStarsSFX"}, false, 1, false, true},
        {"a better result is saved", 10, 1, 0, {"CorrectSFX"}, true, 3, true, true},
        {"the last level has no next", 26, -1, 0, {"CorrectSFX"}, true, 3, true, false},
    };
    // Records go in before the level select opens. Levels with -1 get no entry at all, which is
    // not the same as a record of 0: the first case is saved because no entry existed.
    for (auto& c : cases) {
        if (c.before >= 0) {
            RecordBest(1, c.level, c.before);
        }
    }
    // A clock that moves only when told to, so the times in the history can be compared exactly.
    auto clock = std::make_shared<Platform::FixedWallClock>(1'800'000'000);
    Platform::WallClock::SetCurrent(clock);
    OpenLevelSelect();
    std::vector<PlayRecord> finished;  // what the history should hold, oldest first
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each play a time of its own, which makes newest first a definite order.
        clock->Advance(60);
        // The history holds the stars of this play, not the record: level 4 with two wrong touches
        // goes in as 1 although its record stays 2.
        finished.push_back({reader->Identity, GameMode::Bible, 1, c.level, 3 - c.wrong, clock->Now(),
                            LevelType::ImageSelection});
        PlayLevel(c.level);
        ASSERT_EQ(levelPanel().CurrentLevel()->Number(), c.level);
        // Marked and cleared after the level has opened, so that saves and sounds from opening it
        // are not counted as results of the play.
        MarkSaved();
        backend->played.clear();
        passed().clear();
        PlayPictures(c.wrong);

        ASSERT_TRUE(FinishCard()->ActiveSelf());
        // The touch that ends the level plays the sound of the result instead of its own: three
        // wrong pictures give two IncorrectSFX and then ZeroStarsSFX.
        EXPECT_EQ(backend->played, c.sounds);
        // The event follows this play's stars: level 4 sends it with 1 star below its record of 2,
        // level 7 with no stars does not, although it was passed before.
        EXPECT_EQ(passed(), c.passedEvent ? std::vector<int>{c.level} : std::vector<int>{});
        const int* entry = ProgressEntry(1, c.level);
        ASSERT_TRUE(entry) << "the level has a progress entry in memory";
        EXPECT_EQ(*entry, c.record);
        // Both ways are checked: a first or better result must replace the sentinel, and any other
        // must leave it alone.
        EXPECT_EQ(!NothingSavedSinceMark(), c.saved);
        if (c.saved) {
            EXPECT_EQ(SavedStars(1, c.level), c.record);
        }
        // Next follows the record, not the play: level 7 ends with no stars but was passed with 1
        // before, so it stays open. Level 26 has nothing after it, whatever its stars.
        EXPECT_EQ(FinishButton("NextButton").InteractableSelf(), c.next);
        // A closed Next button also has to look closed, at half opacity.
        Platform::Color tint = FinishButton("NextButton").TargetGraphic()->GetColor();
        EXPECT_FLOAT_EQ(tint.a, c.next ? 1.0f : 0.5f);
        BackToLevelSelect();
    }
    // Every finished level is in the history, better or worse than the record.
    std::vector<PlayRecord> newestFirst(finished.rbegin(), finished.rend());
    // Compares whole records, so a missing, doubled or misplaced play fails as well as a wrong
    // star count.
    EXPECT_EQ(PlayHistory::Open().Rows(reader->Identity), newestFirst);
    // The current clock is shared by the whole program, so the fixed one is taken out again for
    // the tests that follow.
    Platform::WallClock::SetCurrent(nullptr);
}

// A play without stars leaves one way on, playing again: Restart is lit and
// pulses, Enter presses it, and "Try again!" is shown and said; the pulse
// ends, so the game goes idle again. A play with stars keeps Next the default.
TEST_F(LevelPanelTest, ANoStarFinishMakesRestartTheLitDefaultAndSaysTryAgain)
{
    // The backend is handed over on the next line; this plain pointer is just for reading the last
    // request and holds good while that backend stays set.
    auto* speech = new Platform::SilentSpeechBackend();
    Platform::SpeechBackend::Set(std::unique_ptr<Platform::SpeechBackend>(speech));
    // In another language than English, the text on the card can be told apart from the English
    // "Try again!".
    Platform::Localization::SetCurrentLanguage("German");
    OpenLevelSelect();
    const std::string card = "LevelPanel/Panel/LevelFinishPanel/Panel/Card/";
    auto& restart = Presenter<Platform::AnimationController>(card + "Buttons/RestartButton");
    // The play without stars comes first: it must not open level 2. The second one passes level 1,
    // so that Enter can lead on to level 2.
    for (bool withStars : {false, true}) {
        SCOPED_TRACE(withStars ? "with stars" : "without stars");
        PlayLevel(1);
        // Three wrong pictures use up all three stars of level 1.
        PlayPictures(withStars ? 0 : 3);
        Settle();
        ASSERT_TRUE(FinishCard()->ActiveSelf());
        EXPECT_EQ(Find(card + "TryAgain")->ActiveInHierarchy(), !withStars);
        EXPECT_EQ(restart.CurrentState(), withStars ? "Idle" : "TryAgain");
        if (!withStars) {
            auto& words = Presenter<Platform::TextLabel>(card + "TryAgain");
            EXPECT_EQ(words.Text(), Platform::Localization::Term("level_finish_try_again"));
            EXPECT_NE(words.Text(), "Try again!");
            EXPECT_EQ(speech->LastRequest().text, words.Text());
            float largest = 0.0f;
            // Takes the largest scale over 60 frames, because a single frame could fall between
            // two beats of the pulse.
            for (int frame = 0; frame < 60; ++frame) {
                Step();
                largest = std::max(largest, restart.Owner().Local().scale.x);
            }
            EXPECT_GT(largest, 1.08f) << "Restart does not pulse";
            // After another 180 frames the pulse must be over and the button back at its exact
            // size, while its glow stays on.
            Step(180);
            EXPECT_FLOAT_EQ(restart.Owner().Local().scale.x, 1.0f);
            EXPECT_FLOAT_EQ(Presenter<Platform::GroupOpacity>(card + "Buttons/RestartButton/Glow").Alpha(), 1.0f) << "not lit";
            EXPECT_FALSE(engine().NeedsFrame()) << "the card never goes idle";
        }
        // Enter is pressed without any Tab before it, so it reaches whichever button the card
        // itself made the default.
        driver->Press(Platform::Key::Enter);
        Settle();
        EXPECT_FALSE(FinishCard()->ActiveSelf());
        // Without stars Enter plays the level again; with them it goes on to the next one.
        EXPECT_EQ(levelPanel().CurrentLevel()->Number(), withStars ? 2 : 1);
        Tap("LevelPanel/Panel/Header/BackButton");
        Step(30);
    }
}

// Checks the order of a finish from inside the opener's callback: first the save, then the
// callback, then the finish card.
TEST_F(LevelPanelTest, ABetterResultIsOnTheDeviceBeforeTheOpenerHearsAndNothingIsSavedAfter)
{
    OpenLevelSelect();
    auto chapter = levelSelect().CurrentChapter();
    // These start at values the checks below would reject, so a callback that is not called cannot
    // pass unnoticed.
    bool finishShownAtCallback = true;
    int savedAtCallback = -1;
    int calls = 0;
    OpenLevelPanel(chapter, chapter->Levels()[0], [&](const std::shared_ptr<Level>& level) {
        ++calls;
        EXPECT_EQ(level.get(), chapter->Levels()[0].get());
        savedAtCallback = SavedStars(1, 1);
        finishShownAtCallback = FinishCard()->ActiveSelf();
        EXPECT_EQ(level->Progress(), 2);  // the chapter's levels carry the new stars already
        // By now the better result is saved, so the sentinel may replace it; it has to survive the
        // showing of the card.
        MarkSaved();
    });
    Step(30);
    // One wrong picture and then the right one: 3 - 1 = 2 stars, the number the callback expects.
    Tap(imagePanel().Options()[2].Button());
    Tap(imagePanel().Options()[0].Button());

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(savedAtCallback, 2);
    EXPECT_FALSE(finishShownAtCallback);
    EXPECT_TRUE(FinishCard()->ActiveSelf());
    EXPECT_TRUE(NothingSavedSinceMark());
}

TEST_F(LevelPanelTest, AQuestionLevelFillsItsStarRowAndTheOtherKindsShowNone)
{
    OpenLevelSelect();
    // Picture and text levels come first; their rows must be empty because the stars belong to
    // questions answered.
    PlayLevel(1);
    EXPECT_THAT(StarRow(), IsEmpty());
    Tap("LevelPanel/Panel/Header/BackButton");
    Step(30);
    PlayLevel(2);
    EXPECT_THAT(StarRow(), IsEmpty());
    Tap("LevelPanel/Panel/Header/BackButton");
    Step(30);

    PlayLevel(3);  // four questions
    EXPECT_THAT(StarRow(), ElementsAre(false, false, false, false));
    // The questions stay hidden while the story is read; the Done button brings them up.
    SceneObject* questions = Find("LevelPanel/Panel/Content/QuestionsLevelPanel/LeftPanel/QuestionsPanel");
    EXPECT_FALSE(questions->ActiveSelf());
    Tap("LevelPanel/Panel/Content/QuestionsLevelPanel/RightPanel/DoneButton");
    ASSERT_TRUE(questions->ActiveSelf());
    auto& rightPanel = Presenter<Platform::LayoutRect>("LevelPanel/Panel/Content/QuestionsLevelPanel/RightPanel");
    // The panel's lower offset goes from 0 to 160 when the questions appear, and Restart has to
    // put it back.
    EXPECT_FLOAT_EQ(rightPanel.OffsetMin().y, 160.0f);
    auto& done = Presenter<Platform::Button>("LevelPanel/Panel/Content/QuestionsLevelPanel/RightPanel/DoneButton");
    EXPECT_FALSE(done.Owner().ActiveInHierarchy());

    backend->played.clear();
    // Asks for the options again at each answer, since every question deals its own. Index 0 is
    // right, index 1 is wrong.
    auto answer = [this](bool right) {
        auto options = questionsPanel().Options();
        Tap(right ? options[0].Button() : options[1].Button());
    };
    answer(true);
    answer(false);
    answer(true);
    // The row counts right answers from the left instead of marking which question was right:
    // right, wrong, right fills the first two stars.
    EXPECT_THAT(StarRow(), ElementsAre(true, true, false, false));
    answer(false);  // the last question: no answer sound, the level ends with 2 stars
    // Four answers make four sounds. The last CorrectSFX belongs to the level's result of 2 stars,
    // not to the wrong answer that ended it.
    EXPECT_THAT(backend->played, ElementsAre("CorrectSFX", "IncorrectSFX", "CorrectSFX", "CorrectSFX"));
    ASSERT_TRUE(FinishCard()->ActiveSelf());
    EXPECT_THAT(StarRow(), ElementsAre(true, true, false, false));
    EXPECT_THAT(FinishSlots(), ElementsAre(std::pair(1, true), std::pair(3, true), std::pair(5, false), std::pair(7, false)));
    EXPECT_EQ(KidPicture(), "Bible/Kids/2");

    // Restart: back to reading, story at the top, the row empty again, no opening animation replayed.
    auto& animator = Presenter<Platform::AnimationController>("LevelPanel/Panel");
    // Read before Restart: a replayed opening would start this time from zero again and fall below
    // it.
    float openedFor = animator.StateTime();
    Tap(&FinishButton("RestartButton"));
    EXPECT_FALSE(FinishCard()->ActiveSelf());
    EXPECT_FALSE(questions->ActiveSelf());
    EXPECT_FLOAT_EQ(rightPanel.OffsetMin().y, 0.0f);
    EXPECT_TRUE(done.Owner().ActiveInHierarchy());
    EXPECT_TRUE(done.InteractableInHierarchy());
    EXPECT_THAT(StarRow(), ElementsAre(false, false, false, false));
    EXPECT_EQ(questionsPanel().QuestionIndex(), 0);
    EXPECT_EQ(animator.CurrentState(), "Open");
    EXPECT_GE(animator.StateTime(), openedFor);
}

// Leaving halfway still calls the opener, but leaves no trace of the play: no save, no progress
// entry and no event.
TEST_F(LevelPanelTest, BackDuringAPlayTellsTheOpenerAndSavesNothing)
{
    OpenLevelSelect();
    int calls = 0;
    auto chapter = levelSelect().CurrentChapter();
    OpenLevelPanel(chapter, chapter->Levels()[1], [&](const std::shared_ptr<Level>& level) {
        ++calls;
        EXPECT_EQ(level->Number(), 2);
    });
    Step(30);
    MarkSaved();
    // A wrong touch first, so that the level is left after a star has already been lost.
    Tap(textPanel().Options()[1].Button());
    Tap("LevelPanel/Panel/Header/BackButton");
    // The opener has heard by the time the tap returns, before the 30 frames of closing are
    // stepped.
    EXPECT_EQ(calls, 1);
    Step(30);
    EXPECT_FALSE(Find("LevelPanel")->ActiveSelf());
    EXPECT_FALSE(Find("LevelPanel/Panel/Content/TextSelectionLevelPanel")->ActiveSelf());
    EXPECT_TRUE(NothingSavedSinceMark());
    // No entry at all, unlike a level finished without stars, which gets an entry of 0.
    EXPECT_EQ(ProgressEntry(1, 2), nullptr);
    EXPECT_THAT(passed(), IsEmpty());
}

TEST_F(LevelPanelTest, TheRightAnswerLandsOnEveryButtonAndAlwaysShowsTheFirstOption)
{
    // With a fixed seed the shuffles are the same on each run, so reaching all four buttons within
    // 40 plays does not depend on luck.
    Platform::Random::Seed(20240611);
    OpenLevelSelect();
    const auto& levels = levelSelect().CurrentChapter()->Levels();
    // Relies on the chapter starting with a picture level and then a text level; with any other
    // kind the cast gives null and there is nothing to refer to.
    auto& image = *std::dynamic_pointer_cast<ImageSelectionLevel>(levels[0]);
    auto& text = *std::dynamic_pointer_cast<TextSelectionLevel>(levels[1]);

    PlayLevel(1);
    // A set drops repeated names and sorts them, so the check after the loop can list the buttons
    // in order.
    std::set<std::string> rightButtons;
    for (int play = 0; play < 40; ++play) {
        const ImageSelectionOption& right = imagePanel().Options()[0];
        rightButtons.insert(right.Button()->Owner().Name());
        // Compared with the first picture in the content: the shuffle may move the option to
        // another button, but not change which picture is option 0.
        EXPECT_EQ(right.Image()->Picture(), "Bible/ChapterImages/Chapter1/" + image.ImagesPaths()[0]);
        Tap(right.Button());
        ASSERT_TRUE(FinishCard()->ActiveSelf());
        Tap(&FinishButton("RestartButton"));
    }
    EXPECT_THAT(rightButtons, ElementsAre("Option1", "Option2", "Option3", "Option4"));

    // Next from the finish card plays level 2 without the opening animation.
    auto& animator = Presenter<Platform::AnimationController>("LevelPanel/Panel");
    // The loop ended on Restart, so level 1 has to be finished once more to bring up the Next
    // button.
    Tap(imagePanel().Options()[0].Button());
    float openedFor = animator.StateTime();
    Tap(&FinishButton("NextButton"));
    EXPECT_EQ(levelPanel().CurrentLevel()->Number(), 2);
    EXPECT_FALSE(Find("LevelPanel/Panel/Content/ImageSelectionLevelPanel")->ActiveSelf());
    EXPECT_EQ(animator.CurrentState(), "Open");
    // The panel is still in the same opening: its state time has gone on from before the tap
    // instead of starting over.
    EXPECT_GE(animator.StateTime(), openedFor);

    rightButtons.clear();
    for (int play = 0; play < 40; ++play) {
        const TextSelectionOption& right = textPanel().Options()[0];
        rightButtons.insert(right.Button()->Owner().Name());
        EXPECT_EQ(right.Text()->Text(), text.Responses()[0]);
        Tap(right.Button());
        ASSERT_TRUE(FinishCard()->ActiveSelf());
        Tap(&FinishButton("RestartButton"));
    }
    EXPECT_THAT(rightButtons, ElementsAre("Answer1", "Answer2", "Answer3", "Answer4"));
}

TEST_F(LevelPanelTest, AWrongOptionIsSwitchedOffUntilTheLevelStartsAgain)
{
    OpenLevelSelect();
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        PlayLevel(level);
        // Keeps the buttons themselves rather than their option numbers, because Restart deals
        // again and option 2 may then lie on another button.
        Platform::Button* wrong = level == 1 ? imagePanel().Options()[2].Button() : textPanel().Options()[2].Button();
        Platform::Button* right = level == 1 ? imagePanel().Options()[0].Button() : textPanel().Options()[0].Button();
        backend->played.clear();
        Tap(wrong);
        EXPECT_FALSE(wrong->InteractableSelf());
        Tap(wrong);  // a second touch does nothing
        EXPECT_THAT(backend->played, ElementsAre("IncorrectSFX"));
        EXPECT_FALSE(FinishCard()->ActiveSelf());
        Tap(right);
        // 3 - 1 = 2 full stars. If the second touch had counted as well, just one would be full.
        EXPECT_THAT(FinishSlots(), ElementsAre(std::pair(3, true), std::pair(4, true), std::pair(5, false)));
        Tap(&FinishButton("RestartButton"));
        EXPECT_TRUE(wrong->InteractableSelf());
        Tap("LevelPanel/Panel/Header/BackButton");
        Step(30);
    }
}

// Going from three answers to two must hide a button the earlier questions used.
TEST_F(LevelPanelTest, AQuestionWithFewerAnswersHidesTheButtonsItDoesNotUse)
{
    OpenLevelSelect();
    PlayLevel(3);  // its fourth question has two answers, the others three
    Tap("LevelPanel/Panel/Content/QuestionsLevelPanel/RightPanel/DoneButton");
    // Three right answers bring up the fourth question, the one with two answers.
    for (int question = 0; question < 3; ++question) {
        Tap(questionsPanel().Options()[0].Button());
    }
    int shown = 0;
    for (const TextSelectionOption& option : questionsPanel().Options()) {
        shown += option.Button()->Owner().ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 2);
    Tap(questionsPanel().Options()[0].Button());
    // Four right answers of four: all stars are full, and the picture is the one for a full
    // result.
    EXPECT_THAT(FinishSlots(), ElementsAre(std::pair(1, true), std::pair(3, true), std::pair(5, true), std::pair(7, true)));
    EXPECT_EQ(KidPicture(), "Bible/Kids/3");
}

TEST_F(LevelPanelTest, TheFinishCardCentresItsStarsAndPicksTheKidByTheResult)
{
    // A full result shows Kids/3, even 1 of 1, and none shows Kids/0; 1 of 3 and 1 of 4 show
    // Kids/1. The row with no stars possible expects the picture left by the row above it, so the
    // order of the cases counts.
    struct Case {
        int max;
        int got;
        std::vector<std::pair<int, bool>> slots;
        const char* kid;
    } cases[] = {
        {3, 3, {{3, true}, {4, true}, {5, true}}, "Bible/Kids/3"},
        {2, 0, {{1, false}, {3, false}}, "Bible/Kids/0"},
        {3, 1, {{3, true}, {4, false}, {5, false}}, "Bible/Kids/1"},
        {1, 1, {{4, true}}, "Bible/Kids/3"},
        {0, 0, {}, "Bible/Kids/3"},  // no stars possible: the picture stays as it was
        {4, 1, {{1, true}, {3, false}, {5, false}, {7, false}}, "Bible/Kids/1"},
    };
    // No level is opened here, so the card and both its parents are switched on by hand; otherwise
    // its button could not be touched at the end.
    Find("LevelPanel")->SetActive(true);
    Find("LevelPanel/Panel")->SetActive(true);
    FinishCard()->SetActive(true);
    auto& card = Presenter<LevelFinishPanelViewPresenter>("LevelPanel/Panel/LevelFinishPanel");
    bool canGoOn = false;
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max << " " << c.got);
        // Flips with each case, so the Next button has to go both on and off on a card that is
        // used again.
        canGoOn = !canGoOn;
        card.Setup(c.max, c.got, canGoOn, nullptr, nullptr, nullptr);
        Step();
        // The same card goes through all cases, so stars left from the one before would show:
        // after three stars in 3, 4 and 5, two stars must leave just 1 and 3.
        EXPECT_EQ(FinishSlots(), c.slots);
        EXPECT_EQ(KidPicture(), c.kid);
        EXPECT_TRUE(Find("LevelPanel/Panel/LevelFinishPanel/Panel/Card/Kid/KidBibleImage")->ActiveSelf());
        EXPECT_FALSE(Find("LevelPanel/Panel/LevelFinishPanel/Panel/Card/Kid/KidImage")->ActiveSelf());
        EXPECT_EQ(FinishButton("NextButton").InteractableSelf(), canGoOn);
    }
    // Buttons without callbacks do nothing but close the card.
    Tap(&FinishButton("LevelSelectButton"));
    EXPECT_FALSE(FinishCard()->ActiveSelf());
}

namespace {
// A level of a kind the level panel does not know.
class UnknownLevel : public Level {
public:
    // The cast makes a type value of 7, which none of the table's kinds has.
    UnknownLevel() : Level(1, 9, static_cast<LevelType>(7), Platform::Json::object(), 0) {}
    int GetAmountStars() const override { return 2; }

protected:
    // Reads nothing and so logs nothing about the empty JSON, which leaves the panel's own message
    // as the single error.
    void LoadJson() override {}
};
}  // namespace

TEST_F(LevelPanelTest, ALevelOfAnUnknownKindIsReportedAndBackStillLeaves)
{
    OpenLevelSelect();
    OpenLevelPanel(levelSelect().CurrentChapter(), std::make_shared<UnknownLevel>(), nullptr);
    // Stops the test here if the log is empty, since the next line reads its first entry.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "Level number 9 type not supported. Type: 7");
    log.Clear();
    Step(30);
    const auto panels = Find("LevelPanel/Panel/Content")->GetComponentsInChildren<LevelKindPanel>(true);
    // Proves that the search found the hidden panels too; with an empty list the loop below would
    // pass without checking anything.
    EXPECT_EQ(panels.size(), LevelKinds::All().size());
    for (const LevelKindPanel* panel : panels) {
        EXPECT_FALSE(panel->Owner().ActiveSelf()) << panel->Owner().Name();
    }
    Tap("LevelPanel/Panel/Header/BackButton");
    Step(30);
    EXPECT_FALSE(Find("LevelPanel")->ActiveSelf());
}

TEST_F(LevelPanelTest, TheFixedLinesOfTheLevelsAreInTheReadersLanguage)
{
    // Set before the level select opens, so that the chapter is loaded in German and not just the
    // fixed lines.
    Platform::Localization::SetCurrentLanguage("German");
    OpenLevelSelect();
    // Each kind of level says in one line what to do, in the reader's language.
    struct Case {
        int level;
        const char* term;
        const char* english;
        const char* line;
    } cases[] = {
        {1, "level_image_selection_instruction", "Touch the picture that matches the words",
         "ImageSelectionLevelPanel/OptionsPanel/Instruction"},
        {2, "level_text_selection_instruction", "Which one fits the picture?", "TextSelectionLevelPanel/PicturePanel/Card/Instruction"},
        {3, "level_questions_instruction", "Read the story, then answer", "QuestionsLevelPanel/LeftPanel/Card/Instruction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        PlayLevel(c.level);
        std::string instruction = Platform::Localization::Term(c.term);
        // Rules out the bare key and the English line. Either could be on the screen and equal the
        // term, and the comparison below would still pass.
        EXPECT_NE(instruction, c.term);
        EXPECT_NE(instruction, c.english);
        auto& line = Presenter<Platform::TextLabel>(std::string("LevelPanel/Panel/Content/") + c.line);
        EXPECT_TRUE(line.Owner().ActiveInHierarchy());
        EXPECT_EQ(line.Text(), instruction);
        if (c.level == 2) {
            // The German chapters file is the one being played.
            auto german = Platform::JsonParse(*Platform::Resources::LoadText("Bible/Chapters/German"));
            // Index 1 counts from zero, so it is level 2, and response1 is its right answer, which
            // the panel lists as option 0 however it was dealt.
            EXPECT_EQ(textPanel().Options()[0].Text()->Text(), (*german)["chapter1"][1]["response1"].get<std::string>());
        }
        if (c.level == 3) {
            EXPECT_EQ(Presenter<Platform::TextLabel>("LevelPanel/Panel/Content/QuestionsLevelPanel/RightPanel/DoneButton/Label").Text(),
                      Platform::Localization::Term("level_questions_done"));
        }
        Tap("LevelPanel/Panel/Header/BackButton");
        Step(30);
    }
}

// A history grown far past its limit is trimmed after the finish, a short
// step a frame, never in the frame that shows the finish card.
TEST_F(LevelPanelTest, AHistoryFarPastItsLimitIsTrimmedInTheFramesAfterTheFinish)
{
    auto& store = Platform::Preferences::Default();
    // Three full trim steps above the limit, so that one step in the finish cannot be enough.
    const auto extra = static_cast<std::int64_t>(3 * PlayHistory::TRIM_STEP_ROWS);
    const auto limit = static_cast<std::int64_t>(PlayHistory::MAX_ROWS_PER_READER);
    // Adds the reader's first row through the history itself. The flood below adds limit + extra -
    // 1 more, which makes limit + extra in all.
    ASSERT_TRUE(PlayHistory::Open().Append({reader->Identity, GameMode::Bible, 1, 1, 1, 1, LevelType::ImageSelection}));
    store.Transaction("flooding", [&] {
        // The recursive query counts from 1 to ?2 and inserts a row for each number, so one
        // statement fills the table without a loop of inserts.
        store.Prepare("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2) INSERT INTO reader_history "
                      "(reader, mode, chapter, level, stars, time, kind) SELECT ?1, 3, 1, 1, 1, 1000 + i, 0 FROM n",
                      "flooding")
            .BindText(1, reader->Identity)
            .Bind(2, limit + extra - 1)
            .Run();
    });
    auto rows = [&] {
        Platform::Statement count = store.Prepare("SELECT count(*) FROM reader_history", "counting");
        // If the count cannot be read the result is -1, which matches none of the totals expected
        // below.
        return count.Step() ? count.Int(0) : -1;
    };
    OpenLevelSelect();
    PlayLevel(1);
    int commits = 0;
    std::int64_t atTheFinish = -1;
    // Set once the level is open, so that the first commit it hears is the finish's own; the rows
    // are counted at that moment, before any later trimming.
    Platform::Preferences::SetCommitListener([&] {
        if (++commits == 1) {
            atTheFinish = rows();
        }
    });
    Tap(imagePanel().Options()[0].Button());
    ASSERT_TRUE(FinishCard()->ActiveSelf());
    Step(6);
    // The listener refers to local variables of this test, so it has to go before they do.
    Platform::Preferences::SetCommitListener(nullptr);
    // The finish's own commit trimmed one step; each later step was a commit of its own.
    EXPECT_EQ(atTheFinish, limit + extra + 1 - static_cast<std::int64_t>(PlayHistory::TRIM_STEP_ROWS));
    EXPECT_GE(commits, 3);
    // Trimming stops exactly at the limit; the last step takes just what is left over, not a full
    // step.
    EXPECT_EQ(rows(), limit);
    EXPECT_FALSE(PlayHistory::Open().NeedsTrim(reader->Identity));
}
