// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Application.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Resources/Resources.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Commons/PlayHistory.h"
#include "Scripts/Commons/ResourcePaths.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/Model/ChaptersFile.h"
#include "Scripts/Model/LevelKinds.h"
#include "Scripts/Model/ListenAndChooseLevel.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Panels/LevelPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/ProgressPanelViewPresenter.h"
#include "tests/Scripts/ViewPresenter/Menus/MenusTestSupport.h"

#include <gmock/gmock.h>

#include <cstdio>

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using ::testing::StartsWith;

namespace {

// Checks the parents' progress page against known readers, play records and a fixed clock. SetUp
// installs the clock, relaunches the game with the READERS profiles and opens the options panel; a
// test then selects a reader's row and opens the page. Stars come from the profile's Progress,
// while dates and recent plays come from PlayHistory, so tests fill either or both before opening
// the page. Results are read from the labels on screen and from the page's retry cards.
constexpr const char* ROWS = "MainScene/Canvas/OptionsPanel/Body/Readers/List/Rows";
constexpr const char* PROGRESS_BUTTON = "MainScene/Canvas/OptionsPanel/Body/Card/Box/ProgressButton";
constexpr const char* PAGE = "MainScene/Canvas/OptionsPanel/ProgressPanel";
constexpr const char* FIGURES = "MainScene/Canvas/OptionsPanel/ProgressPanel/Body/Figures/Box/Scroll/Content";
constexpr const char* PRACTICE = "MainScene/Canvas/OptionsPanel/ProgressPanel/Body/Practice/Box/Scroll/Content";

// Ana has played two chapters of the Bible stories, two levels of them with
// fewer than two stars; Leo has not played.
constexpr const char* READERS =
    R"([{"Id": 1, "Name": "Ana", "ImagePath": "", "AvatarIndex": 0, "Progress": {"Bible": {"1": {"1": 3, "2": 1, "4": 0}, "2": {"3": 2}}}},)"
    R"( {"Id": 2, "Name": "Leo", "ImagePath": "", "AvatarIndex": 3, "Progress": {}}])";

// Base for the progress page tests; it holds the fixed time and the helpers that open the page and
// read its bars.
class ProgressPanelTest : public Testing::MenusTest {
protected:
    void SetUp() override
    {
        MenusTest::SetUp();
        // Set before the relaunch, so that the game starts with the fixed time and "last 7 days"
        // has one meaning on whatever day the tests run.
        Platform::WallClock::SetCurrent(clock);
        Relaunch(READERS);
        OpenOptions();
    }
    void TearDown() override
    {
        // Takes the fixed clock away before the base class cleans up, so that it does not carry
        // over into later tests.
        Platform::WallClock::SetCurrent(nullptr);
        MenusTest::TearDown();
    }
    // Noon UTC, so that the day is the same in every time zone of the machine running the tests.
    static constexpr std::int64_t NOW = 1'773'403'200;  // 13 March 2026, 12:00 UTC
    // In seconds, like NOW: 86,400. NOW - 2 * DAY is noon on 11 March 2026.
    static constexpr std::int64_t DAY = 24 * 3600;
    std::shared_ptr<Platform::FixedWallClock> clock = std::make_shared<Platform::FixedWallClock>(NOW);
    void OpenProgressOf(int row)
    {
        // Rows are counted among the shown list elements, so with READERS row 0 is Ana and row 1
        // is Leo.
        auto rows = ShownChildren(ROWS, "UserListElementComponent");
        // Keeps rows[row] within the list; on failure the helper returns without tapping anything.
        ASSERT_GT(rows.size(), static_cast<std::size_t>(row));
        // The row must be tapped first: it selects the reader whose card holds the progress
        // button.
        Tap(*rows[row]);
        Tap(PROGRESS_BUTTON);
        ASSERT_TRUE(Shown(PAGE));
    }
    ProgressPanelViewPresenter& Page() { return *Get<ProgressPanelViewPresenter>(PAGE); }
    // The caption and figure of each bar shown under `container`.
    std::vector<std::string> Bars(const std::string& container)
    {
        std::vector<std::string> bars;
        for (auto* bar : ShownChildren(container)) {
            // Joins the two labels into one text, such as "Chapter 1: 4 of ...", so that a test
            // can compare a bar in one go. Each shown child must have both a Caption and a Value.
            bars.push_back(bar->Find("Caption")->GetComponent<Platform::TextLabel>()->Text() + ": " +
                           bar->Find("Value")->GetComponent<Platform::TextLabel>()->Text());
        }
        return bars;
    }
};

}  // namespace

TEST_F(ProgressPanelTest, TheSelectedReadersPageShowsTheirFigures)
{
    // Ana finished level 1 two, five and twelve days ago and level 2 three days ago; the newest is written first.
    PlayHistory history = PlayHistory::Open();
    // Play records are tied to a reader by Identity, not by name, so it has to come from the
    // loaded profile.
    const std::string ana = UserProfiles::List()->front()->Identity;
    // Out of order on purpose: the last record written is not the latest play, so the page has to
    // compare times instead of taking the final entry.
    for (std::int64_t daysAgo : {2, 12, 5}) {
        ASSERT_TRUE(history.Append({ana, GameMode::Bible, 1, 1, 3, NOW - daysAgo * DAY, LevelType::ImageSelection}));
    }
    ASSERT_TRUE(history.Append({ana, GameMode::Bible, 1, 2, 1, NOW - 3 * DAY, LevelType::ImageSelection}));
    OpenProgressOf(0);
    // The latest play is two days before 13 March, hence the 11th.
    EXPECT_EQ(TextOf(std::string(FIGURES) + "/LastPlayed"), "Last played: 11 March 2026");
    // Two levels in the week, one of them played twice.
    EXPECT_EQ(TextOf(std::string(FIGURES) + "/ThisWeek"), "Levels in the last 7 days: 2 (3 plays)");
    EXPECT_EQ(Page().Reader()->Name, "Ana");
    EXPECT_EQ(TextOf(std::string(PAGE) + "/TopBar/Title"), "Ana's progress");
    auto collections = Bars(std::string(FIGURES) + "/Collections");
    ASSERT_GE(collections.size(), 3u);
    // The stars are summed from Progress: chapter 1 gives 3 + 1 + 0 = 4 and chapter 2 gives 2, so
    // the collection has 6. The history records add nothing to them.
    EXPECT_THAT(collections[0], StartsWith("Bible Stories: 6 of "));
    EXPECT_THAT(collections[1], StartsWith("Chapter 1: 4 of "));
    EXPECT_THAT(collections[2], StartsWith("Chapter 2: 2 of "));
    // Finished means recorded in Progress, even with no stars: levels 1, 2 and 4 of chapter 1 and
    // level 3 of chapter 2 make four.
    EXPECT_EQ(TextOf(std::string(FIGURES) + "/Collections/ProgressCollectionComponent/Detail"), "4 of 52 levels finished");
    // Each kind of level has its bar, including the kinds Ana has not played.
    EXPECT_EQ(Bars(std::string(PRACTICE) + "/Kinds").size(), LevelKinds::All().size());
    // Each bar is filled as far as its stars go: "4 of N stars" fills 4/N of the track.
    Step(2);
    for (auto* bar : ShownChildren(std::string(FIGURES) + "/Collections")) {
        int earned = 0;
        int possible = 0;
        std::string value = bar->Find("Value")->GetComponent<Platform::TextLabel>()->Text();
        // Reads the two numbers and ignores the words after them; a result other than 2 means the
        // label has another form and the ratio would be meaningless.
        ASSERT_EQ(std::sscanf(value.c_str(), "%d of %d", &earned, &possible), 2) << value;
        float track = bar->Find("Track")->GetComponent<Platform::LayoutRect>()->Size().x;
        float fill = bar->Find("Track/Fill")->GetComponent<Platform::LayoutRect>()->Size().x;
        // Compares ratios instead of widths, so the check does not depend on the size of the
        // screen. Chapter 1, for instance, must fill 4/N of its track, give or take 0.01.
        EXPECT_NEAR(fill / track, static_cast<float>(earned) / static_cast<float>(possible), 0.01f) << value;
    }

    std::vector<std::string> retries;
    for (const auto& card : Page().RetryCards()) {
        retries.push_back(card->Owner().Find("Caption")->GetComponent<Platform::TextLabel>()->Text());
    }
    // Level 2 has one star and level 4 none, so both qualify; the level with two stars in chapter
    // 2 does not. The order counts here and follows the level numbers.
    EXPECT_THAT(retries, ElementsAre("Bible Stories\nChapter 1, level 2", "Bible Stories\nChapter 1, level 4"));
    EXPECT_FALSE(Shown(std::string(PRACTICE) + "/NoRetries"));

    // Closed and opened for the other reader: nothing of the first one is left.
    Tap(std::string(PAGE) + "/TopBar/CloseButton");
    EXPECT_FALSE(Shown(PAGE));
    EXPECT_TRUE(Shown("MainScene/Canvas/OptionsPanel"));
    OpenProgressOf(1);
    EXPECT_EQ(TextOf(std::string(PAGE) + "/TopBar/Title"), "Leo's progress");
    EXPECT_EQ(TextOf(std::string(FIGURES) + "/LastPlayed"), "Not played yet");
    // With no plays at all the bracket with the number of plays is left out.
    EXPECT_EQ(TextOf(std::string(FIGURES) + "/ThisWeek"), "Levels in the last 7 days: 0");
    collections = Bars(std::string(FIGURES) + "/Collections");
    ASSERT_FALSE(collections.empty());
    EXPECT_THAT(collections[0], StartsWith("Bible Stories: 0 of "));
    // An empty Progress gives no cards: a level that was never played is not one to try again, and
    // the message takes their place.
    EXPECT_TRUE(Page().RetryCards().empty());
    EXPECT_TRUE(Shown(std::string(PRACTICE) + "/NoRetries"));
    EXPECT_EQ(TextOf(std::string(PRACTICE) + "/NoRetries"), "No level needs another try");
    EXPECT_EQ(TextOf(std::string(PRACTICE) + "/Hardest"), "Play more kinds to see which is hardest");
}

TEST_F(ProgressPanelTest, ATryAgainCardOpensItsLevelForThatReader)
{
    OpenProgressOf(0);
    ASSERT_EQ(Page().RetryCards().size(), 2u);
    // The second card is chapter 1, level 4, the one without stars, which is what the opened level
    // is checked against.
    Tap(Page().RetryCards()[1]->Owner());

    EXPECT_FALSE(Shown("MainScene/Canvas/OptionsPanel"));
    // The level select is shown as well as the level, although the tap came from the options
    // panel.
    EXPECT_TRUE(Shown("MainScene/Canvas/LevelSelectPanel"));
    ASSERT_TRUE(Shown("MainScene/Canvas/LevelPanel"));
    const auto& level = Get<LevelPanelViewPresenter>("MainScene/Canvas/LevelPanel")->CurrentLevel();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Chapter(), 1);
    EXPECT_EQ(level->Number(), 4);
    // The card has to bind the reader as well as the mode, because the level opened is to be
    // played as Ana.
    auto chosen = Shared::DependencyInjection::InstanceLocator::Get<User>();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Name, "Ana");
    // Compares with the list's own first entry, which a copy carrying the same name would not
    // match.
    EXPECT_EQ(chosen, UserProfiles::List()->front());
    EXPECT_EQ(Shared::DependencyInjection::InstanceLocator::Get<GameMode>(), GameMode::Bible);
}

TEST_F(ProgressPanelTest, TryAgainCardsNameTheirCollection)
{
    // The same chapter and level numbers in two collections, both worth another try.
    Relaunch(R"([{"Id": 1, "Name": "Mia", "AvatarIndex": 0, "Progress": {"Bible": {"1": {"2": 0}}, "Animals": {"1": {"2": 0}}}}])");
    // A relaunch starts the game afresh, so the options panel opened in SetUp has to be opened
    // again.
    OpenOptions();
    OpenProgressOf(0);
    std::vector<std::string> retries;
    for (const auto& card : Page().RetryCards()) {
        retries.push_back(card->Owner().Find("Caption")->GetComponent<Platform::TextLabel>()->Text());
    }
    // Without the collection's name the two captions would be identical. The order between
    // collections is left open, hence the unordered match.
    EXPECT_THAT(retries, UnorderedElementsAre("Bible Stories\nChapter 1, level 2", "Animals\nChapter 1, level 2"));
}

// In a browser the parents see whether it keeps the progress for good (it may
// clear "best effort" storage when space runs low); a device's own folder says nothing.
TEST_F(ProgressPanelTest, ThePageSaysWhetherTheBrowserKeepsTheProgress)
{
    const std::string storage = std::string(FIGURES) + "/Storage";
    // A null term stands for "no storage line expected"; the other terms are looked up so that the
    // check follows the localized wording.
    const std::pair<Platform::Application::DataKeeping, const char*> cases[] = {
        {Platform::Application::DataKeeping::Device, nullptr},
        {Platform::Application::DataKeeping::BestEffort, "progress_storage_best_effort"},
        {Platform::Application::DataKeeping::Persistent, "progress_storage_persistent"},
    };
    for (const auto& [keeping, term] : cases) {
        SCOPED_TRACE(term ? term : "device");
        // Set before the page opens, since the page is opened anew for each case and must show the
        // state of that moment.
        Platform::Application::SetKeeping(keeping);
        OpenProgressOf(0);
        EXPECT_EQ(Shown(storage), term != nullptr);
        if (term) {
            EXPECT_EQ(TextOf(storage), Platform::Localization::Term(term));
        }
        // Closes the page so that the next round can tap the reader's row on the options panel
        // again.
        Tap(std::string(PAGE) + "/TopBar/CloseButton");
    }
}

// The first steps' letters the reader knows show as a grid, in the language
// of the page; a reader who knows none sees no grid at all.
TEST_F(ProgressPanelTest, TheLettersTheReaderKnowsShowAsAGrid)
{
    const std::string path = ResourcePaths::ChaptersFile(GameMode::FirstSteps, Constants::LANGUAGE_ENGLISH);
    auto text = Platform::Resources::LoadText(path);
    ASSERT_TRUE(text);
    // Builds chapter 1 from the game's own file, so the test uses a real level and need not know
    // its number or its letter.
    auto chapter = ChaptersFile::BuildChapter(ChaptersFile::Parse(std::string_view(*text), path), 1, {});
    ASSERT_TRUE(chapter);
    std::shared_ptr<ListenAndChooseLevel> listening;
    for (const auto& level : chapter->Levels()) {
        // The cast gives null for levels of other kinds, which skips them. Levels that show
        // pictures are passed over too, because the test needs one that asks for a letter.
        if (auto listen = std::dynamic_pointer_cast<ListenAndChooseLevel>(level); listen && !listen->ShowsPictures()) {
            listening = listen;
            break;
        }
    }
    ASSERT_TRUE(listening) << "the first steps' first chapter asks for a letter";

    // A reference to the loaded profile, not a copy: the star count written below must reach the
    // object the page reads.
    User& ana = *UserProfiles::List()->front();
    PlayHistory history = PlayHistory::Open();
    // One star short of the full number, so the level has been played but its letter does not yet
    // count as known.
    ASSERT_TRUE(history.Append({ana.Identity, GameMode::FirstSteps, 1, listening->Number(), listening->GetAmountStars() - 1, NOW - 2 * DAY,
                                LevelType::ListenAndChoose}));
    // Progress is kept apart from the history, so the result is written there too, as if the level
    // had really been finished.
    ana.Progress[GameMode::FirstSteps][1][listening->Number()] = listening->GetAmountStars() - 1;
    OpenProgressOf(0);
    EXPECT_FALSE(Shown(std::string(PRACTICE) + "/Letters"));
    EXPECT_FALSE(Shown(std::string(PRACTICE) + "/LettersTitle"));
    Tap(std::string(PAGE) + "/TopBar/CloseButton");

    // Two plays with full stars, a day ago and now. Progress is left as it was, so the grid that
    // appears next can only come from the history.
    for (std::int64_t daysAgo : {1, 0}) {
        ASSERT_TRUE(history.Append({ana.Identity, GameMode::FirstSteps, 1, listening->Number(), listening->GetAmountStars(),
                                    NOW - daysAgo * DAY, LevelType::ListenAndChoose}));
    }
    OpenProgressOf(0);
    ASSERT_TRUE(Shown(std::string(PRACTICE) + "/Letters"));
    auto cells = ShownChildren(std::string(PRACTICE) + "/Letters");
    ASSERT_FALSE(cells.empty());
    // The first cell must show the first response of the level that was played, which ties the
    // grid to that letter.
    EXPECT_EQ(cells.front()->Find("Text")->GetComponent<Platform::TextLabel>()->Text(), listening->Responses().front());
    EXPECT_EQ(TextOf(std::string(PRACTICE) + "/LettersTitle"), "Letters and syllables known");
}
