// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/Model/GameMode.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Components/UserCardComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/LevelSelectPanelViewPresenter.h"
#include "Platform/Ui/ImageWidget.h"
#include "tests/Scripts/ViewPresenter/Menus/MenusTestSupport.h"

#include <gmock/gmock.h>

using Shared::DependencyInjection::InstanceLocator;
using ::testing::ElementsAre;

namespace {

// Checks the menu's reader cards against the saved users list: a test launches on a list built as
// JSON text, then reads names, pictures and visibility from the scene and the list back from the
// preferences. Some tests go on through the adult check to the options screen and return, because
// closing it rebuilds the cards. Cards are pooled, so pointers to them are fetched again after
// such a trip. The profile text serves both as input and as the expected saved form.
constexpr const char* CARDS = "MainScene/Canvas/MenuPanel/Body/Users/Cards";
constexpr const char* HINT = "MainScene/Canvas/MenuPanel/Body/Users/AddUsersIndication";

// Writes one profile in the member order and without blanks, as the compact saved text has it, so
// it can be compared as a string. The name goes in unescaped and must hold no quotes or
// backslashes.
std::string Profile(int id, const std::string& name, int avatar)
{
    return R"({"Id":)" + std::to_string(id) + R"(,"Name":")" + name + R"(","ImagePath":"","AvatarIndex":)" +
           std::to_string(avatar) + R"(,"Progress":{}})";
}

// A saved users list of these profiles.
std::string List(std::initializer_list<std::string> profiles)
{
    std::string text = "[";
    for (auto& profile : profiles) {
        // The text is longer than its opening bracket once a profile is in it, so the comma comes
        // before the second and later ones: none gives [], two give [a,b].
        text += (text.size() > 1 ? "," : "") + profile;
    }
    return text + "]";
}

// Adds the object names of the visible cards, which tell the card's look and not the reader's
// name.
class MenuPanelTest : public Testing::MenusTest {
protected:
    std::vector<std::string> CardNames()
    {
        std::vector<std::string> names;
        for (auto* card : ShownChildren(CARDS)) {
            names.push_back(card->Name());
        }
        return names;
    }
};

}  // namespace

TEST_F(MenuPanelTest, FirstStartShowsOneDefaultCardAndSavesIt)
{
    EXPECT_THAT(CardNames(), ElementsAre("UserCard1Component"));
    EXPECT_FALSE(Shown(HINT));
    auto* card = ShownChildren(CARDS).front();
    EXPECT_EQ(card->Find("Name")->GetComponent<Platform::TextLabel>()->Text(), "Reader");
    EXPECT_EQ(card->Find("Frame/Picture")->GetComponent<Platform::ImageWidget>()->Picture(), "Avatars/0");

    Platform::Json saved = SavedUsers();
    ASSERT_TRUE(saved.is_array());
    ASSERT_EQ(saved.size(), 1u);
    // The identity is checked by its form and then taken out, so that the remaining members can be
    // compared as exact text.
    EXPECT_TRUE(User::IsIdentity(saved[0].value("Identity", "")));
    saved[0].erase("Identity");
    EXPECT_EQ(Platform::JsonCompactText(saved[0]), Profile(1, "Reader", 0));
    // Every other screen and dialog starts hidden.
    for (const char* hidden : {"MainScene/Canvas/LevelSelectPanel", OPTIONS, "MainScene/Canvas/UserImagePanel",
                               "MainScene/Canvas/LanguageSelectPanel", "MainScene/Canvas/RateAppPanel",
                               "MainScene/Canvas/GameModeSelectPanel", "MainScene/DialogCanvas/MessagePanel/Panel",
                               "MainScene/DialogCanvas/AdultCheckPanel/Panel"}) {
        EXPECT_FALSE(Shown(hidden)) << hidden;
    }
}

TEST_F(MenuPanelTest, CardsCycleThroughTheFourLooksAndShowEachProfilesPicture)
{
    // Five profiles for four looks: the fifth card starts again with UserCard1Component. The
    // avatar numbers differ from the positions, so a picture chosen by position would be noticed.
    Relaunch(List({Profile(1, "Ana", 2), Profile(2, "Ben", 15), Profile(3, "Cy", 3), Profile(4, "Dee", 4),
                   Profile(5, "Eve", -1)}));
    EXPECT_THAT(CardNames(), ElementsAre("UserCard1Component", "UserCard2Component", "UserCard3Component",
                                         "UserCard4Component", "UserCard1Component"));
    auto cards = ShownChildren(CARDS);
    auto picture = [&](int i) { return cards[i]->Find("Frame/Picture")->GetComponent<Platform::ImageWidget>()->Picture(); };
    EXPECT_EQ(picture(0), "Avatars/2");
    EXPECT_EQ(picture(1), "Avatars/15");
    // No avatar, no photo, no image path: the default picture.
    EXPECT_EQ(picture(4), "Pictures/DefaultProfile");
    EXPECT_EQ(cards[4]->Find("Name")->GetComponent<Platform::TextLabel>()->Text(), "Eve");
}

TEST_F(MenuPanelTest, ACardBindsItsReaderAndTheBibleAndOpensTheLevelSelectOnChapterOne)
{
    Relaunch(List({Profile(1, "Ana", 1), Profile(2, "Ben", 2)}));
    // Another mode is bound beforehand, so that finding Bible afterwards shows the tap set it.
    InstanceLocator::Bind<GameMode>(GameMode::Animals, true);
    Tap(*ShownChildren(CARDS)[1]);

    auto users = UserProfiles::List();
    ASSERT_TRUE(users);
    // The list holds pointers, so this asks for the very profile object of the list and not for an
    // equal copy. Index 1 is Ben, whose card was tapped.
    EXPECT_EQ(InstanceLocator::Get<User>(), (*users)[1]);
    EXPECT_EQ(InstanceLocator::Get<GameMode>(), GameMode::Bible);
    EXPECT_TRUE(Shown("MainScene/Canvas/LevelSelectPanel"));
    auto* levelSelect = Get<LevelSelectPanelViewPresenter>("MainScene/Canvas/LevelSelectPanel");
    ASSERT_TRUE(levelSelect && levelSelect->CurrentChapter());
    EXPECT_EQ(levelSelect->CurrentChapter()->Number(), 1);
    // The menu stays underneath.
    EXPECT_TRUE(Shown(MENU));
}

TEST_F(MenuPanelTest, AnEmptyListShowsTheHintWhichLeadsThroughTheGateToTheOptions)
{
    // An empty JSON array is still a saved list, unlike an empty argument, which leaves the
    // preferences as they are. The menu therefore shows nobody instead of making the default
    // reader.
    Relaunch("[]");
    EXPECT_TRUE(CardNames().empty());
    ASSERT_TRUE(Shown(HINT));
    Tap(std::string(HINT) + "/AddButton");
    AnswerGate();
    EXPECT_TRUE(Shown(OPTIONS));
    EXPECT_FALSE(Shown(MENU));
    EXPECT_TRUE(Shown("MainScene/Canvas/OptionsPanel/Body/Readers/AddUsersIndication"));
    // The hint adds nobody by itself.
    EXPECT_EQ(SavedUsers(), Platform::Json::array());
}

TEST_F(MenuPanelTest, ClosingTheOptionsRebuildsTheCardsFromTheChangedList)
{
    OpenOptions();
    ASSERT_TRUE(ShownChildren(CARDS).empty());  // the menu gave its cards back
    // The first start already made one reader, so one addition leads to two cards.
    Tap("MainScene/Canvas/OptionsPanel/Body/Readers/AddUserButton");
    Tap("MainScene/Canvas/OptionsPanel/TopBar/BackButton");
    EXPECT_TRUE(Shown(MENU));
    EXPECT_FALSE(Shown(OPTIONS));
    EXPECT_THAT(CardNames(), ElementsAre("UserCard1Component", "UserCard2Component"));
}

TEST_F(MenuPanelTest, APictureThatCannotBeShownIsTheDefaultNotWhatThePooledCardShowedLast)
{
    Relaunch(List({Profile(1, "Ana", 2), Profile(2, "Ben", 99)}));  // no avatar 99 ships
    auto cards = ShownChildren(CARDS);
    ASSERT_EQ(cards.size(), 2u);
    // Reads the vector by reference, so after it is filled again below the same helper looks at
    // the new cards.
    auto picture = [&](int i) { return cards[i]->Find("Frame/Picture")->GetComponent<Platform::ImageWidget>()->Picture(); };
    EXPECT_EQ(picture(0), "Avatars/2");
    EXPECT_EQ(picture(1), "Pictures/DefaultProfile");

    // The same card, handed back to the pool and reused for a photo that is not in this run.
    auto users = UserProfiles::List();
    // Changes the profile in memory, and the trip through the options makes the menu draw it
    // again. The first card showed Avatars/2 before, so a picture left over from the earlier use
    // would fail the last check.
    users->front()->AvatarIndex = -1;
    users->front()->ImagePath = "Photos/ana.jpg";
    OpenOptions();
    Tap("MainScene/Canvas/OptionsPanel/TopBar/BackButton");
    cards = ShownChildren(CARDS);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(picture(0), "Pictures/DefaultProfile");
}

TEST_F(MenuPanelTest, LongNamesStayInsideTheirCardsAndRows)
{
    // As long as a name may be, in wide letters, with and without spaces.
    const std::string unbroken(24, 'W');
    // This name can wrap at its space, while the unbroken one offers no such place, so the two
    // strain the layout differently.
    const std::string words = "WWWWWWWWWWW MMMMMMMMMMMM";
    Relaunch(List({Profile(1, unbroken, 0), Profile(2, words, 1)}));
    // Compares the area the text was really drawn in with the label's own rectangle, allowing half
    // a unit for rounding: a label from 100 to 300 may be drawn from 99.5 to 300.5. The width must
    // be above zero, since a label that drew nothing could otherwise pass. A failed assertion
    // leaves this helper only.
    auto inside = [&](Platform::SceneObject& object) {
        auto* label = object.GetComponent<Platform::TextLabel>();
        auto rect = screen->WindowRectOf(object);
        ASSERT_TRUE(label && rect) << object.Path();
        const Platform::Rect& drawn = label->DrawnRect();
        EXPECT_GT(drawn.width, 0.0f) << object.Path();
        EXPECT_GE(drawn.x, rect->x - 0.5f) << object.Path();
        EXPECT_LE(drawn.x + drawn.width, rect->x + rect->width + 0.5f) << object.Path();
        EXPECT_GE(drawn.y, rect->y - 0.5f) << object.Path();
        EXPECT_LE(drawn.y + drawn.height, rect->y + rect->height + 0.5f) << object.Path();
    };
    for (auto* card : ShownChildren(CARDS)) {
        inside(*card->Find("Name"));
    }
    OpenOptions();
    // The rows are picked by name because the list also holds a placeholder that has no reader.
    for (auto* row : ShownChildren("MainScene/Canvas/OptionsPanel/Body/Readers/List/Rows", "UserListElementComponent")) {
        inside(*row->Find("Name"));
    }
    // Opening the options selects the first profile, so this field holds the unbroken name.
    inside(*Find("MainScene/Canvas/OptionsPanel/Body/Card/Box/Details/NameField/Text"));
}
