// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Resources/Resources.h"
#include "Platform/Json/Json.h"
#include "Platform/Ui/GroupOpacity.h"
#include "Platform/Ui/LayoutFit.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/Selectable.h"
#include "Scripts/Commons/ResourcePaths.h"
#include "Scripts/Model/ChaptersFile.h"
#include "Scripts/Shared/Pooling/PoolFactory.h"
#include "tests/Scripts/ViewPresenter/Play/PlayTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using Platform::SceneObject;
using Shared::DependencyInjection::InstanceLocator;

namespace {

// Drives the level select screen through the scene as a reader would, and compares what it shows
// with chapters built straight from the chapters file. A test first sets what the screen reads
// while opening (saved stars, the bound GameMode, the resource roots), then calls
// OpenLevelSelect() and looks at tabs, cards and the total label. The expected values come from a
// separate Chapter made by Expected(), so a stale or wrongly filled card differs from it. Cards
// are pooled and looked up by level number, and one can be asked about only while its level has a
// card.
class LevelSelectTest : public Testing::PlayScreensTest {
protected:
    // The chapter as the shipped file and the reader's stars make it, built without the screen.
    std::shared_ptr<Chapter> Expected(int number)
    {
        // Read through the resource roots and the saved progress as they are at the moment of the
        // call. Call it after RecordBest() or after a level has been played, or the result lacks
        // those stars.
        auto text = Platform::Resources::LoadText(ResourcePaths::ChaptersFile(GameMode::Bible, "English"));
        auto file = Platform::JsonParse(*text);
        return ChaptersFile::BuildChapter(*file, number, UserProfiles::ProgressOf(*reader, GameMode::Bible, number));
    }
    // Builds the text the header should carry: levels at 2 of 3, 0 of 3 and 4 of 4 stars give
    // "6/10".
    static std::string Total(const Chapter& chapter)
    {
        int earned = 0;
        int possible = 0;
        for (auto& level : chapter.Levels()) {
            earned += level->Progress();
            possible += level->GetAmountStars();
        }
        return std::to_string(earned) + "/" + std::to_string(possible);
    }
    std::string TotalLabel() { return Presenter<Platform::TextLabel>("LevelSelectPanel/Panel/Header/Total/TotalStars").Text(); }
    std::vector<std::string> TabNames()
    {
        std::vector<std::string> names;
        for (auto& tab : levelSelect().Tabs()) {
            names.push_back(tab->Owner().Name());
        }
        return names;
    }
    // Walks Tabs() in the same order as TabNames(), so the same index in both lists means the same
    // tab.
    std::vector<std::string> TabLabels()
    {
        std::vector<std::string> labels;
        for (auto& tab : levelSelect().Tabs()) {
            labels.push_back(tab->Owner().Find("Text")->GetComponent<Platform::TextLabel>()->Text());
        }
        return labels;
    }
    // Active slots and active filled stars of a card.
    std::pair<int, int> CardStars(int number)
    {
        // Card(number) must give a card here, so in a long chapter scroll its level into reach
        // first.
        SceneObject& card = Card(number)->Owner();
        std::pair<int, int> counts;
        for (int i = 1; i <= 4; ++i) {
            SceneObject* slot = card.Find("Stars/Slot" + std::to_string(i));
            counts.first += slot->ActiveSelf() ? 1 : 0;
            // "Full" keeps its own active flag even when its slot is hidden, so the slot is
            // checked too. Without that, a star left on in an unused fourth slot would be counted
            // on a 3-star level.
            counts.second += slot->ActiveSelf() && slot->Find("Full")->ActiveSelf() ? 1 : 0;
        }
        return counts;
    }
};

}  // namespace

TEST_F(LevelSelectTest, TabsAndCardsComeFromTheBibleChaptersWithTheReadersStars)
{
    // Chapter 1 gets 2 + 4 = 6 stars. The one star in chapter 2 must stay out of the total while
    // chapter 1 is shown.
    RecordBest(1, 1, 2);
    RecordBest(1, 3, 4);
    RecordBest(2, 1, 1);
    OpenLevelSelect();

    EXPECT_THAT(TabNames(), ::testing::ElementsAre("LevelSelectTab1Component", "LevelSelectTab2Component"));
    std::string oldTestament = Platform::Localization::Term("old_testament");
    std::string newTestament = Platform::Localization::Term("new_testament");
    // If the term came back as its bare key, the expected and the shown label would both be that
    // key and the next comparison would still pass.
    EXPECT_NE(oldTestament, "old_testament");
    EXPECT_THAT(TabLabels(), ::testing::ElementsAre(oldTestament, newTestament));
    EXPECT_TRUE(levelSelect().Tabs()[0]->SelectToggle()->IsOn());

    // Chapter 1 is shown: one card per level, in order, with the reader's stars.
    auto expected = Expected(1);
    ASSERT_EQ(levelSelect().CurrentChapter()->Number(), 1);
    // Fatal on a mismatch, because the checks below index into the levels and dereference their
    // cards.
    ASSERT_EQ(levelSelect().CurrentChapter()->Levels().size(), expected->Levels().size());
    EXPECT_EQ(TotalLabel(), Total(*expected));
    // The slash is part of the comparison so that a total such as 60 or 16 does not pass for 6.
    EXPECT_EQ(TotalLabel().substr(0, 2), "6/");
    auto container = Find("LevelSelectPanel/Panel/Grid/Content");
    // Only active children count, since cards given back to the pool can stay in the container as
    // inactive objects.
    int shown = 0;
    for (auto& child : container->Children()) {
        shown += child->ActiveSelf() ? 1 : 0;
    }
    // One card per level holds for a chapter this short; a long one has cards only near the
    // visible rows.
    EXPECT_EQ(shown, static_cast<int>(expected->Levels().size()));
    EXPECT_EQ(Card(1)->Owner().Find("NumberBadge/LevelNumber")->GetComponent<Platform::TextLabel>()->Text(), "1");
    EXPECT_EQ(Card(1)->Owner().Find("LevelImage")->GetComponent<Platform::ImageWidget>()->Picture(),
              "Bible/ChapterImages/Chapter1/" + *expected->Levels()[0]->ImagePath());
    EXPECT_EQ(CardStars(1), std::make_pair(3, 2));  // a 3-star picture level with 2 earned
    EXPECT_EQ(CardStars(3), std::make_pair(4, 4));  // the 4-question level, full
    EXPECT_EQ(CardStars(2), std::make_pair(3, 0));
}

TEST_F(LevelSelectTest, StarsSavedPastTheLevelsMostShowAsItsMostAndTheTotalStaysRight)
{
    // The largest 32-bit int, saved twice: adding the two raw values in an int would overflow, so
    // the total comes out right only if each level is capped before the sum.
    RecordBest(1, 1, 2147483647);
    RecordBest(1, 2, 2147483647);
    OpenLevelSelect();
    auto expected = Expected(1);
    // The expectation is built from the levels' maximums instead of Total(), which adds up
    // Progress() and would repeat any mistake in the capping. With two 3-star levels the label
    // must begin with "6/".
    const int first = expected->Levels()[0]->GetAmountStars();
    const int second = expected->Levels()[1]->GetAmountStars();
    long long possible = 0;
    for (auto& level : expected->Levels()) {
        possible += level->GetAmountStars();
    }
    EXPECT_EQ(TotalLabel(), std::to_string(first + second) + "/" + std::to_string(possible));
    EXPECT_EQ(CardStars(1), std::make_pair(first, first));
}

TEST_F(LevelSelectTest, ABrokenChaptersFileShowsAMessageInsteadOfAnEmptyScreen)
{
    const auto roots = Platform::Resources::Roots();
    // Two different failures: the first text breaks off inside an object and does not parse, the
    // second is valid JSON whose chapter is a string where a list of levels belongs. Both must
    // lead to the same message.
    const char* broken[] = {R"({"chapter1": [ {"type": 0)", R"({"chapter1": "levels"})"};
    for (const char* text : broken) {
        Testing::TemporaryFolder folder;
        std::filesystem::create_directories(folder.Path() / "Bible" / "Chapters");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the screen reads it.
        std::ofstream(folder.Path() / "Bible" / "Chapters" / "English.json") << text;
        auto withBroken = roots;
        // Put in front so that this English.json is found before the shipped one, while the other
        // roots still serve the rest of the resources.
        withBroken.insert(withBroken.begin(), folder.Path());
        Platform::Resources::SetRoots(withBroken);
        // The error count below must cover this opening alone.
        log.Clear();
        OpenLevelSelect();
        // The file is read during the opening, so the roots can go back at once, before the
        // temporary folder is removed at the end of the pass.
        Platform::Resources::SetRoots(roots);
        EXPECT_TRUE(Find("LevelSelectPanel/Panel/NoChapters")->ActiveInHierarchy()) << text;
        EXPECT_EQ(Presenter<Platform::TextLabel>("LevelSelectPanel/Panel/NoChapters").Text(),
                  Platform::Localization::Term("level_select_no_chapters"));
        EXPECT_EQ(log.Errors().size(), 1u) << text;
        log.Clear();
    }
    // With the shipped file in reach again, the same screen must recover: the message goes and the
    // levels return.
    OpenLevelSelect();
    EXPECT_FALSE(Find("LevelSelectPanel/Panel/NoChapters")->ActiveSelf());
    EXPECT_FALSE(levelSelect().CurrentChapter()->Levels().empty());
}

TEST_F(LevelSelectTest, AnotherTabGivesTheCardsBackAndShowsItsChapterFromTheTop)
{
    RecordBest(2, 1, 1);
    OpenLevelSelect();
    auto* factory = InstanceLocator::Get<Shared::Pooling::PoolFactory>().Get();
    // Counted once the first chapter has its cards, so that any card created for the second
    // chapter instead of reused would raise the number.
    const std::size_t copies = factory->CopiesOf("LevelGridComponent").size();
    auto* scroll = Find("LevelSelectPanel/Panel/Grid")->GetComponent<Platform::ScrollView>();
    // 0 is the bottom and 1 the top. Starting from the bottom makes the later check for 1 prove
    // that changing tabs resets the position.
    scroll->SetVerticalNormalizedPosition(0.0f);
    Step();

    Tap(levelSelect().Tabs()[1]->Owner());
    EXPECT_EQ(levelSelect().CurrentChapter()->Number(), 2);
    EXPECT_FALSE(levelSelect().Tabs()[0]->SelectToggle()->IsOn());
    EXPECT_EQ(TotalLabel(), Total(*Expected(2)));
    // Chapter 2 opens with a 2-star level, so a card that showed three slots in chapter 1 must
    // hide one when it is reused.
    EXPECT_EQ(CardStars(1), std::make_pair(2, 1));
    EXPECT_EQ(factory->CopiesOf("LevelGridComponent").size(), copies);  // the same pooled cards again
    Step();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-3);

    // Touching the tab that is already on changes nothing.
    const Chapter* shownChapter = levelSelect().CurrentChapter().get();
    Tap(levelSelect().Tabs()[1]->Owner());
    EXPECT_EQ(levelSelect().CurrentChapter().get(), shownChapter);
}

TEST_F(LevelSelectTest, OtherCollectionsNumberTheirTabsAndASecondSetUpReplacesThem)
{
    InstanceLocator::Bind<GameMode>(GameMode::BasicPrimer, true);
    OpenLevelSelect();
    EXPECT_THAT(TabNames(),
                ::testing::ElementsAre("LevelSelectTab1Component", "LevelSelectTab2Component", "LevelSelectTab3Component"));
    EXPECT_THAT(TabLabels(), ::testing::ElementsAre(Platform::Localization::Format("chapter_tab", 1),
                                                    Platform::Localization::Format("chapter_tab", 2),
                                                    Platform::Localization::Format("chapter_tab", 3)));
    // The expectations above use Format() as well, so one literal is needed to show that the
    // number really lands in the text.
    EXPECT_EQ(TabLabels()[1], "Chapter 2");

    // Set up again for the Bible without closing first (another collection
    // chosen from this screen): the earlier tabs go back to the pool, so no
    // tab can name a chapter the new file lacks.
    auto oldThirdTab = levelSelect().Tabs()[2];
    InstanceLocator::Bind<GameMode>(GameMode::Bible, true);
    // Called directly, without closing the screen, since OpenLevelSelect() is not the path under
    // test here.
    levelSelect().Setup();
    Step(30);
    EXPECT_FALSE(oldThirdTab->Owner().ActiveInHierarchy());
    EXPECT_EQ(levelSelect().Tabs().size(), 2u);
    EXPECT_EQ(TabLabels()[0], Platform::Localization::Term("old_testament"));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LevelSelectTest, BackClosesTheScreenAndOpeningAgainStartsAtTheFirstTemplate)
{
    // Closed once on chapter 1 (its tab stays on in the pool) and once on chapter 2.
    for (int shownWhenClosed : {1, 2}) {
        SCOPED_TRACE(shownWhenClosed);
        OpenLevelSelect();
        // In the second round the screen closes with chapter 2 chosen, so opening it again has to
        // switch the choice back to the first tab.
        if (shownWhenClosed == 2) {
            Tap(levelSelect().Tabs()[1]->Owner());
        }
        Tap("LevelSelectPanel/Panel/Header/BackButton");
        Step(30);
        EXPECT_FALSE(Find("LevelSelectPanel")->ActiveSelf());
        EXPECT_TRUE(levelSelect().Tabs().empty());
        // The cards may remain children of the container after closing, but each must have been
        // switched off.
        for (auto& child : Find("LevelSelectPanel/Panel/Grid/Content")->Children()) {
            EXPECT_FALSE(child->ActiveSelf());
        }

        // Taken after closing. In the first round both openings show chapter 1, so only the
        // address can tell a newly built chapter from the one left over.
        const Chapter* before = levelSelect().CurrentChapter().get();
        OpenLevelSelect();
        EXPECT_THAT(TabNames(), ::testing::ElementsAre("LevelSelectTab1Component", "LevelSelectTab2Component"));
        EXPECT_NE(levelSelect().CurrentChapter().get(), before);
        EXPECT_EQ(levelSelect().CurrentChapter()->Number(), 1);
        EXPECT_TRUE(levelSelect().Tabs()[0]->SelectToggle()->IsOn());
        ASSERT_TRUE(Card(1));
        EXPECT_TRUE(Card(1)->Owner().ActiveInHierarchy());
        // Closes again so that the next round also starts from a closed screen.
        Tap("LevelSelectPanel/Panel/Header/BackButton");
        Step(30);
    }
}

TEST_F(LevelSelectTest, AFinishedLevelRefreshesItsCardAndTheTotalInPlaceAndOpensTheNextCard)
{
    OpenLevelSelect();
    // A closed next card, as a template with closed levels would make it.
    LevelGridComponentViewPresenter* second = Card(2);
    auto* secondButton = second->Owner().GetComponent<Platform::Button>();
    auto* secondGroup = second->Owner().GetComponent<Platform::GroupOpacity>();
    secondButton->SetInteractable(false);
    secondGroup->SetAlpha(0.5f);
    // Card 3 is closed as well, to show further down that finishing level 1 opens the next card
    // and not the ones after it.
    Card(3)->Owner().GetComponent<Platform::Button>()->SetInteractable(false);

    PlayLevel(1);
    auto& image = Presenter<ImageSelectionLevelPanelViewPresenter>("LevelPanel/Panel/Content/ImageSelectionLevelPanel");
    Tap(image.Options()[1].Button());  // one wrong picture, then the right one: 2 of 3 stars
    Tap(image.Options()[0].Button());
    ASSERT_TRUE(Find("LevelPanel/Panel/LevelFinishPanel")->ActiveSelf());

    // Under the finish card the grid is already up to date; no card was rebuilt.
    EXPECT_EQ(Card(2), second);
    EXPECT_EQ(CardStars(1), std::make_pair(3, 2));
    EXPECT_EQ(TotalLabel(), Total(*Expected(1)));
    EXPECT_EQ(TotalLabel().substr(0, 2), "2/");
    EXPECT_TRUE(secondButton->InteractableSelf());
    EXPECT_FLOAT_EQ(secondGroup->Alpha(), 1.0f);
    EXPECT_FALSE(Card(3)->Owner().GetComponent<Platform::Button>()->InteractableSelf());

    Tap("LevelPanel/Panel/LevelFinishPanel/Panel/Card/Buttons/LevelSelectButton");
    Step(30);
    EXPECT_FALSE(Find("LevelPanel")->ActiveSelf());
    EXPECT_TRUE(Find("LevelSelectPanel")->ActiveSelf());
    EXPECT_EQ(TotalLabel().substr(0, 2), "2/");
}

// A long chapter keeps cards only for the rows in and next to the grid's
// sight, each in its level's cell, as it is scrolled, flicked and worked
// with the keys; a card shows its level's stars however often it is reused.
TEST_F(LevelSelectTest, ALongChapterHasCardsOnlyNearItsSightEachInItsLevelsCell)
{
    const int LEVELS = 600;
    const auto roots = Platform::Resources::Roots();
    auto shipped = Platform::JsonParse(*Platform::Resources::LoadText(ResourcePaths::ChaptersFile(GameMode::Bible, "English")));
    Platform::Json longer = Platform::Json::object();
    for (const std::string key : {"chapter1", "chapter2"}) {
        Platform::Json levels = Platform::Json::array();
        // Repeats the shipped levels in turn until there are enough: if a chapter had 7, the
        // eighth would copy the first, the ninth the second. Only the position in the list tells
        // the copies apart.
        while (levels.size() < static_cast<std::size_t>(LEVELS)) {
            levels.push_back((*shipped)[key][levels.size() % (*shipped)[key].size()]);
        }
        longer[key] = levels;
    }
    Testing::TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path() / "Bible" / "Chapters");
    std::ofstream(folder.Path() / "Bible" / "Chapters" / "English.json") << Platform::JsonCompactText(longer);
    auto withLonger = roots;
    withLonger.insert(withLonger.begin(), folder.Path());
    Platform::Resources::SetRoots(withLonger);
    // Level 590 is far below the first rows, so its star can be seen only on a card filled later,
    // while scrolling.
    RecordBest(1, 590, 1);
    OpenLevelSelect();

    auto* scroll = Find("LevelSelectPanel/Panel/Grid")->GetComponent<Platform::ScrollView>();
    // The visible area in window coordinates. It is read once because scrolling moves the content
    // and not the viewport.
    const Platform::Rect view = *screen->WindowRectOf(scroll->Viewport()->Owner());
    struct Shown {
        int number;
        Platform::Rect rect;
    };
    // The active cards in reading order, checked: numbered one after another
    // with each row starting at a multiple of the columns, none further than
    // about a row from the sight, and each the one CardOf gives.
    auto shown = [&](const std::string& where) {
        SCOPED_TRACE(where);
        std::vector<Shown> cards;
        for (auto& child : Find("LevelSelectPanel/Panel/Grid/Content")->Children()) {
            if (child->ActiveSelf()) {
                auto* card = child->GetComponent<LevelGridComponentViewPresenter>();
                cards.push_back({card->GetLevel()->Number(), *screen->WindowRectOf(*child)});
                EXPECT_EQ(Card(cards.back().number), card);
                EXPECT_EQ(child->Find("NumberBadge/LevelNumber")->GetComponent<Platform::TextLabel>()->Text(),
                          std::to_string(cards.back().number));
            }
        }
        EXPECT_FALSE(cards.empty());
        // The sort is stable and looks at the height alone, so cards in one row keep their order
        // as children of the container. The numbering check below therefore also requires that
        // order to follow the level numbers.
        std::stable_sort(cards.begin(), cards.end(), [](const Shown& a, const Shown& b) { return a.rect.y < b.rect.y; });
        std::size_t columns = 0;
        while (columns < cards.size() && cards[columns].rect.y == cards.front().rect.y) {
            ++columns;
        }
        // The distance between the tops of two rows, which includes the gap; with a single row the
        // card's own height stands in.
        const float row = cards.size() > columns ? cards[columns].rect.y - cards.front().rect.y : cards.front().rect.height;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            EXPECT_EQ(cards[i].number, cards.front().number + static_cast<int>(i));
            // With 4 columns, levels 1, 5 and 9 begin rows: for card 5, (5 - 1) % 4 is 0, and its
            // place in the list must then be a multiple of 4 too. A card in a wrong column breaks
            // the equality.
            EXPECT_EQ((cards[i].number - 1) % static_cast<int>(columns) == 0, i % columns == 0) << cards[i].number;
            // One spare row beyond each edge is allowed, with half a row of slack. For a view
            // starting at 300 and rows of 200, a card whose bottom edge is at 0 or higher up
            // fails.
            EXPECT_GT(cards[i].rect.y + cards[i].rect.height, view.y - row * 1.5f) << cards[i].number;
            EXPECT_LT(cards[i].rect.y, view.y + view.height + row * 1.5f) << cards[i].number;
        }
        EXPECT_LT(cards.size(), 40u);
        return cards;
    };
    auto scrollTo = [&](float position) {
        // Ends any glide left from a flick, which would otherwise carry the grid away from the
        // position set next.
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(position);
        Step(2);
    };

    EXPECT_EQ(shown("top").front().number, 1);
    EXPECT_EQ(Card(LEVELS), nullptr);
    scrollTo(0.5f);
    auto middle = shown("middle");
    // Halfway down, the cards on show must span level 300.
    EXPECT_LE(middle.front().number, LEVELS / 2);
    EXPECT_GE(middle.back().number, LEVELS / 2);
    scrollTo(0.0f);
    EXPECT_EQ(shown("end").back().number, LEVELS);
    EXPECT_EQ(CardStars(590).second, 1);  // saved before the screen opened
    EXPECT_EQ(Card(1), nullptr);

    // A flick from the end back up glides on, and the cards follow it.
    scrollTo(0.0f);
    ASSERT_FALSE(driver->Drag(root + "LevelSelectPanel/Panel/Grid", {0.0f, -3000.0f}, 0, 4));
    Step(120);
    EXPECT_GT(scroll->VerticalNormalizedPosition(), 0.01f);
    // The cards ended at level 600 before the flick. A last number below 580 shows that they were
    // reassigned along the way and that the scroll position did not move alone.
    EXPECT_LT(shown("after a flick").back().number, LEVELS - 20);

    // A result shows on a card that came back from the pool.
    scrollTo(1.0f);
    PlayLevel(1);
    Tap(imagePanel().Options()[1].Button());
    Tap(imagePanel().Options()[0].Button());
    Tap("LevelPanel/Panel/LevelFinishPanel/Panel/Card/Buttons/LevelSelectButton");
    Step(30);
    // Going to the end takes level 1's card away, as checked above, and coming back assigns it one
    // again. The two stars must then come from the level and not from what the card showed before.
    scrollTo(0.0f);
    scrollTo(1.0f);
    ASSERT_TRUE(Card(1));
    EXPECT_EQ(CardStars(1).second, 2);

    // Tab from the last card a finger could reach, and Down from the last
    // such row, scroll on and land on the next level's card.
    auto focusedNumber = [&] {
        Platform::Selectable* focused = screen->Navigator().Focused();
        auto* card = focused ? focused->Owner().GetComponent<LevelGridComponentViewPresenter>() : nullptr;
        return card ? card->GetLevel()->Number() : 0;
    };
    // Counts the cards level with the first one in the snapshot taken halfway down. The rectangles
    // there are copies, so later scrolling does not change them.
    const int columns = static_cast<int>(std::count_if(middle.begin(), middle.end(), [&](const Shown& card) {
        return card.rect.y == middle.front().rect.y;
    }));
    // Tab moves on by one level and Down by a whole row: from level 12 in a grid of 4 columns they
    // lead to 13 and 16.
    const std::pair<Platform::Key, int> moves[] = {{Platform::Key::Tab, 1}, {Platform::Key::Down, columns}};
    for (auto [key, step] : moves) {
        scrollTo(1.0f);
        int last = 0;
        // A card counts as in reach when its centre is in view, so one cut off by less than half
        // still qualifies.
        auto middleInSight = [&](const Platform::Rect& rect) {
            const float middle = rect.y + rect.height * 0.5f;
            return middle >= view.y && middle <= view.y + view.height;
        };
        // The cards come in ascending order, so the last one that passes is the highest number in
        // reach.
        for (const Shown& card : shown("before the keys")) {
            if (middleInSight(card.rect)) {
                last = card.number;
            }
        }
        // The focus may start outside the grid, so Tab is pressed until it arrives. The limit of
        // 80 keeps a focus that gets lost from looping for good; the assertion after the loop then
        // reports it.
        for (int i = 0; i < 80 && focusedNumber() != last; ++i) {
            driver->Press(Platform::Key::Tab);
        }
        ASSERT_EQ(focusedNumber(), last);
        driver->Press(key);
        Step();
        EXPECT_EQ(focusedNumber(), last + step);
        auto rect = screen->WindowRectOf(screen->Navigator().Focused()->Owner());
        ASSERT_TRUE(rect);
        EXPECT_TRUE(middleInSight(*rect));
        // Below 1 means the grid moved down from the top to bring the card into view, and the
        // focus did not merely change.
        EXPECT_LT(scroll->VerticalNormalizedPosition(), 1.0f);
    }

    // The other chapter, chosen while this one is scrolled, shows only its own cards, from the top.
    scrollTo(0.3f);
    Tap(levelSelect().Tabs()[1]->Owner());
    ASSERT_EQ(levelSelect().CurrentChapter()->Number(), 2);
    EXPECT_EQ(shown("chapter 2").front().number, 1);
    Platform::Resources::SetRoots(roots);
}

// A row of tabs wider than the screen scrolls: whichever tab is chosen lies
// wholly on the screen, and no tab can be touched where it is off it.
TEST_F(LevelSelectTest, TheChosenTabIsOnTheScreenInEveryCollectionOnPortraitPhonesAndTablets)
{
    struct Shape {
        int width;
        int height;
    };
    for (Shape shape : {Shape{1080, 2340}, Shape{768, 1024}}) {
        // Set before the screen opens, so that each collection is laid out at this size from the
        // start.
        screen->SetSize(shape.width, shape.height);
        // Runs through the enum's own table of names, so a mode added to that table is tested
        // without a change here.
        for (const auto& [name, mode] : Platform::EnumNames<GameMode>::names) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(shape.width) + "x" + std::to_string(shape.height));
            InstanceLocator::Bind<GameMode>(mode, true);
            OpenLevelSelect();
            // Without any tabs the loop below would check nothing and the test would still pass.
            ASSERT_FALSE(levelSelect().Tabs().empty());
            for (std::size_t index = 0; index < levelSelect().Tabs().size(); ++index) {
                auto tab = levelSelect().Tabs()[index];
                // Selected directly and not by a tap, since a tab that still lies off the screen
                // cannot be touched.
                tab->Select();
                Step(2);
                auto rect = screen->WindowRectOf(tab->Owner());
                ASSERT_TRUE(rect);
                // One pixel of tolerance on either side, for rounding in the layout.
                EXPECT_GE(rect->x, -1.0f) << "tab " << index + 1;
                EXPECT_LE(rect->x + rect->width, static_cast<float>(shape.width) + 1.0f) << "tab " << index + 1;
                std::vector<std::string> faults;
                for (const auto& fault : Platform::LayoutFit::Check(*screen, *Find("LevelSelectPanel"))) {
                    // The touches only: this screen is laid out but not drawn, so no text has a drawn size to check.
                    if (fault.what.rfind("touch", 0) == 0) {
                        faults.push_back(fault.path + ": " + fault.what);
                    }
                }
                EXPECT_THAT(faults, ::testing::IsEmpty()) << "tab " << index + 1;
            }
            // Closes the screen before the next mode is bound, so that its tabs come from a new
            // opening.
            screens().Pop(*Find("LevelSelectPanel"));
            Step(30);
        }
    }
}
