// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Localization/Localization.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/Selectable.h"
#include "Platform/Ui/Slider.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/Shared/Audio/AudioService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Panels/UserImagePanelViewPresenter.h"
#include "tests/Scripts/ViewPresenter/Menus/MenusTestSupport.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// Tests the options screen from the player's side: adding, renaming, picturing and removing
// readers, then volume, read-aloud, language and turning the device. Touches and keys go through
// the driver, and results are read both from the scene and from the saved preferences, so that
// what is shown and what is stored can be told apart. The fixture starts with the screen open and
// the default reader selected. The card beside the list edits the selected reader, so the helpers
// depend on which row was chosen last.
constexpr const char* LIST = "MainScene/Canvas/OptionsPanel/Body/Readers/List";
constexpr const char* ROWS = "MainScene/Canvas/OptionsPanel/Body/Readers/List/Rows";
constexpr const char* CARD = "MainScene/Canvas/OptionsPanel/Body/Card/Box";
constexpr const char* IMAGE_PANEL = "MainScene/Canvas/UserImagePanel";

class OptionsPanelTest : public Testing::MenusTest {
protected:
    // The base launches the scene first, and only then can the menu's button and the gate lead to
    // this screen.
    void SetUp() override
    {
        MenusTest::SetUp();
        OpenOptions();
    }
    // Filtering by name leaves out the placeholder that shares the parent. The pointers are looked
    // up anew on each call, because adding and removing readers changes the rows.
    std::vector<Platform::SceneObject*> Rows() { return ShownChildren(ROWS, "UserListElementComponent"); }
    std::vector<std::string> RowNames()
    {
        std::vector<std::string> names;
        for (auto* row : Rows()) {
            names.push_back(row->Find("Name")->GetComponent<Platform::TextLabel>()->Text());
        }
        return names;
    }
    // Which rows show as selected: bold name and remove button.
    std::vector<bool> Selection()
    {
        std::vector<bool> selected;
        for (auto* row : Rows()) {
            // Bold text and a visible remove button are two signs of one state. They are compared
            // for each row, and the bold one is returned, so a row with just one of them fails
            // here with its path.
            bool bold = row->Find("Name")->GetComponent<Platform::TextLabel>()->Style() == Platform::FontStyle::Bold;
            bool remove = row->Find("RemoveButton")->ActiveSelf();
            EXPECT_EQ(bold, remove) << row->Path();
            selected.push_back(bold);
        }
        return selected;
    }
    // Reads the stored list and not the screen, which lets a test see that a typed name has not
    // been saved yet, or that a translated one is stored unchanged.
    std::vector<std::string> SavedNames()
    {
        std::vector<std::string> names;
        for (auto& user : SavedUsers()) {
            names.push_back(user["Name"].get<std::string>());
        }
        return names;
    }
    std::string CardPicture() { return Get<Platform::ImageWidget>(std::string(CARD) + "/UserImageButton")->Picture(); }
    void Add() { Tap("MainScene/Canvas/OptionsPanel/Body/Readers/AddUserButton"); }
    // Renames the reader on the card, that is, the selected one. The field is emptied first so
    // that the old name does not mix with the typed one, and Enter ends the editing, which is what
    // saves it.
    void Rename(const std::string& name)
    {
        auto* field = Get<Platform::TextInputField>(std::string(CARD) + "/Details/NameField");
        field->SetText("");
        TypeInto(std::string(CARD) + "/Details/NameField", name);
        driver->Press(Platform::Key::Enter);
    }
    // The list shows about three rows on this screen: a row is scrolled into sight before it is touched.
    void Reveal(Platform::SceneObject& row)
    {
        // Tries eleven positions from the top, 1.0, down to the bottom, 0.0, in steps of a tenth;
        // step 3 is 0.7. Any movement still going is stopped before each, as it could carry the
        // list away from the position just set.
        auto* list = Get<Platform::ScrollView>(LIST);
        for (int step = 0; step <= 10; ++step) {
            list->StopMovement();
            list->SetVerticalNormalizedPosition(1.0f - static_cast<float>(step) / 10.0f);
            Step(2);
            auto view = screen->WindowRectOf(*Find(LIST));
            auto rect = screen->WindowRectOf(row);
            // The overlap equals the row only when the whole row lies within the list, so a row
            // cut off at an edge does not count as visible.
            if (view && rect && view->Intersect(*rect) == *rect) {
                return;
            }
        }
        FAIL() << row.Path() << " cannot be scrolled into sight";
    }
    // Selects the row before touching its remove button, which shows on the selected row only. The
    // row must not be used after an accepted removal; callers ask for the rows again.
    void Remove(Platform::SceneObject& row, bool accept)
    {
        Reveal(row);
        Tap(row);
        Tap(*row.Find("RemoveButton"));
        ASSERT_TRUE(Shown(std::string(MESSAGE) + "/Panel"));
        Tap(std::string(MESSAGE) + (accept ? "/Panel/AcceptButton" : "/Panel/CancelButton"));
    }
    // The number is an index into the grid's sixteen cards, so it must be from 0 to 15, and it is
    // also the avatar index that ends up saved. Choosing a card closes the grid but only changes
    // the preview; the last button decides whether it is kept.
    void PickAvatar(int avatar, bool save)
    {
        Tap(std::string(CARD) + "/UserImageButton");
        // Time must pass after opening and again after closing before the panel is used or
        // checked.
        Wait(0.3);
        Tap(std::string(IMAGE_PANEL) + "/Box/ChangeButton");
        Step();
        auto cards = ShownChildren(std::string(IMAGE_PANEL) + "/ChangeAvatarPanel/Box/Avatars/Grid");
        ASSERT_EQ(cards.size(), 16u);
        Tap(*cards[avatar]);
        EXPECT_FALSE(Shown(std::string(IMAGE_PANEL) + "/ChangeAvatarPanel"));
        Tap(std::string(IMAGE_PANEL) + (save ? "/Box/Buttons/SaveButton" : "/Box/Buttons/CancelButton"));
        Wait(0.3);
        EXPECT_FALSE(Shown(IMAGE_PANEL));
    }
};

}  // namespace

TEST_F(OptionsPanelTest, ShowingTheScreenListsTheProfilesAndSelectsTheFirst)
{
    EXPECT_THAT(RowNames(), ElementsAre("Reader"));
    EXPECT_THAT(Selection(), ElementsAre(true));
    EXPECT_EQ(Get<Platform::TextInputField>(std::string(CARD) + "/Details/NameField")->Text(), "Reader");
    EXPECT_EQ(TextOf(std::string(CARD) + "/Details/ReaderNumber"), "001");
    EXPECT_EQ(CardPicture(), "Avatars/0");
    EXPECT_FALSE(Shown("MainScene/Canvas/OptionsPanel/Body/Readers/AddUsersIndication"));
    // The placeholder stays after the last row.
    EXPECT_EQ(Find(ROWS)->Children().back()->Name(), "EmptyUserListElement");
}

TEST_F(OptionsPanelTest, AddedProfilesAreNumberedSavedAndSelected)
{
    Add();
    Add();
    Add();
    EXPECT_THAT(RowNames(), ElementsAre("Reader", "Reader", "Reader", "Reader"));
    // A new reader is selected at once, so after three additions to the default reader the fourth
    // row is the chosen one.
    EXPECT_THAT(Selection(), ElementsAre(false, false, false, true));
    EXPECT_EQ(TextOf(std::string(CARD) + "/Details/ReaderNumber"), "004");
    EXPECT_EQ(Find(ROWS)->Children().back()->Name(), "EmptyUserListElement");
    Platform::Json saved = SavedUsers();
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_TRUE(User::IsIdentity(saved[3].value("Identity", "")));
    // All these readers have the same name, so the identity has to tell them apart.
    EXPECT_NE(saved[3]["Identity"], saved[2]["Identity"]);
    saved[3].erase("Identity");
    // The default reader has avatar 0 and the additions take the next free ones, 1, 2 and 3. The
    // text comparison also fixes the order of the members.
    EXPECT_EQ(Platform::JsonCompactText(saved[3]), R"({"Id":4,"Name":"Reader","ImagePath":"","AvatarIndex":3,"Progress":{}})");

    // Tapping a row selects it and shows its card.
    Reveal(*Rows()[1]);
    Tap(*Rows()[1]);
    EXPECT_THAT(Selection(), ElementsAre(false, true, false, false));
    EXPECT_EQ(TextOf(std::string(CARD) + "/Details/ReaderNumber"), "002");
}

TEST_F(OptionsPanelTest, ARenameIsSavedAtTheEndOfEditingOnly)
{
    Add();
    // Adding moved the selection to the second reader, so the first must be chosen again for the
    // card to edit it.
    Tap(*Rows()[0]);
    auto* field = Get<Platform::TextInputField>(std::string(CARD) + "/Details/NameField");
    field->SetText("");
    TypeInto(std::string(CARD) + "/Details/NameField", "Mia");
    EXPECT_THAT(SavedNames(), ElementsAre("Reader", "Reader"));  // typing alone saves nothing
    driver->Press(Platform::Key::Enter);
    EXPECT_THAT(SavedNames(), ElementsAre("Mia", "Reader"));
    EXPECT_THAT(RowNames(), ElementsAre("Mia", "Reader"));
    // The row stays selected as it was: bold, its remove button still there.
    EXPECT_THAT(Selection(), ElementsAre(true, false));
}

TEST_F(OptionsPanelTest, EditingANameThenTappingThatRowsRemoveButtonRenamesAndAsksToRemove)
{
    Add();
    Tap(*Rows()[0]);
    Get<Platform::TextInputField>(std::string(CARD) + "/Details/NameField")->SetText("");
    TypeInto(std::string(CARD) + "/Details/NameField", "Mia");
    // One touch does two jobs: it takes the focus from the field, which saves the name, and it
    // must still reach the button. Rebuilding the row in between would lose the press.
    Tap(*Rows()[0]->Find("RemoveButton"));  // no Enter: the press ends the editing
    EXPECT_THAT(SavedNames(), ElementsAre("Mia", "Reader"));
    ASSERT_TRUE(Shown(std::string(MESSAGE) + "/Panel"));
    // The question already uses the new name, so the rename came before the request to remove.
    EXPECT_THAT(TextOf(std::string(MESSAGE) + "/Panel/Description"), ::testing::HasSubstr("Mia"));
    Tap(std::string(MESSAGE) + "/Panel/AcceptButton");
    EXPECT_THAT(SavedNames(), ElementsAre("Reader"));
}

TEST_F(OptionsPanelTest, EscapeInTheNameFieldCancelsTheRename)
{
    Tap(std::string(CARD) + "/Details/NameField");
    // Deleting and typing both change the text before Escape, so getting "Reader" back means the
    // whole edit was undone and not just its last key.
    driver->Press(Platform::Key::Backspace);
    TypeInto(std::string(CARD) + "/Details/NameField", "y");
    driver->Press(Platform::Key::Escape);
    EXPECT_EQ(Get<Platform::TextInputField>(std::string(CARD) + "/Details/NameField")->Text(), "Reader");
    EXPECT_THAT(RowNames(), ElementsAre("Reader"));
    EXPECT_THAT(SavedNames(), ElementsAre("Reader"));
    // Nothing is saved later either: a press elsewhere after Escape ends no edit.
    Tap(*Rows()[0]);
    EXPECT_THAT(SavedNames(), ElementsAre("Reader"));
}

TEST_F(OptionsPanelTest, ANewReadersRowIsScrolledIntoView)
{
    for (int i = 0; i < 12; ++i) {  // far more rows than the list shows at once
        Add();
    }
    // A frame passes before measuring, so that the rows and the scroll position are up to date.
    Step();
    auto* list = Find("MainScene/Canvas/OptionsPanel/Body/Readers/List");
    auto* rows = Rows().back();
    Platform::Rect view = list->GetComponent<Platform::LayoutRect>()->ScreenRect();
    Platform::Rect last = rows->GetComponent<Platform::LayoutRect>()->ScreenRect();
    // One unit of tolerance at both edges absorbs rounding in the layout.
    EXPECT_GE(last.y, view.y - 1.0f);
    EXPECT_LE(last.YMax(), view.YMax() + 1.0f);
    EXPECT_THAT(Selection().back(), true);
}

TEST_F(OptionsPanelTest, RemovingAsksFirstAndThenSelectsTheFirstRemainingProfile)
{
    Add();
    Add();
    // The second addition left the third profile selected, so that is the one renamed.
    Rename("Zoe");  // the third profile
    // Declining comes first: the list must stay whole, and the closed panel must have emptied its
    // description.
    Remove(*Rows()[2], false);
    EXPECT_THAT(SavedNames(), ElementsAre("Reader", "Reader", "Zoe"));
    EXPECT_EQ(TextOf(std::string(MESSAGE) + "/Panel/Description"), "");

    Remove(*Rows()[2], true);
    EXPECT_THAT(SavedNames(), ElementsAre("Reader", "Reader"));
    EXPECT_THAT(Selection(), ElementsAre(true, false));
    EXPECT_EQ(TextOf(std::string(CARD) + "/Details/ReaderNumber"), "001");

    // The rows are looked up for each call. Once the first is gone, the former second is at index
    // 0, so the same line twice empties the list.
    Remove(*Rows()[0], true);
    Remove(*Rows()[0], true);
    EXPECT_TRUE(SavedUsers().empty());
    EXPECT_TRUE(Shown("MainScene/Canvas/OptionsPanel/Body/Readers/AddUsersIndication"));
    // With nobody selected, the name field and picture button change nothing.
    TypeInto(std::string(CARD) + "/Details/NameField", "Ghost");
    // Ending an edit would normally save a name; with no reader selected there is nobody to take
    // it.
    driver->Press(Platform::Key::Enter);
    Tap(std::string(CARD) + "/UserImageButton");
    EXPECT_FALSE(Shown(IMAGE_PANEL));
    EXPECT_TRUE(SavedUsers().empty());

    // Adding after removals takes a number never given here: not 1 again.
    Add();
    EXPECT_FALSE(Shown("MainScene/Canvas/OptionsPanel/Body/Readers/AddUsersIndication"));
    // Ids 1 to 3 were used by the removed readers, so the next one is 4 although the list was
    // empty.
    EXPECT_EQ(SavedUsers()[0]["Id"], 4);
}

TEST_F(OptionsPanelTest, EnterAloneNeverRemovesAReaderAndAKeyboardOpenedQuestionShowsTheRingOnNo)
{
    const std::string cancel = std::string(MESSAGE) + "/Panel/CancelButton";
    Add();
    auto& navigator = screen->Navigator();
    // Opened by touch: no ring; Enter gives the safe answer.
    Tap(*Rows()[0]);
    Tap(*Rows()[0]->Find("RemoveButton"));
    ASSERT_TRUE(Shown(std::string(MESSAGE) + "/Panel"));
    EXPECT_FALSE(navigator.RingShown());
    // The question came by touch, so no ring shows where Enter would go. It must count as the
    // cancel button and leave both readers in place.
    driver->Press(Platform::Key::Enter);
    Settle();
    EXPECT_FALSE(Shown(std::string(MESSAGE) + "/Panel"));
    EXPECT_THAT(SavedNames(), ElementsAre("Reader", "Reader"));

    // Opened by keyboard: the ring is on the safe answer, and Enter gives it.
    auto* remove = Rows()[0]->Find("RemoveButton")->GetComponent<Platform::Selectable>();
    // Tabs until the remove button has the focus. The limit of 40 presses turns an unreachable
    // button into a failed assertion instead of an endless loop.
    for (int i = 0; i < 40 && navigator.Focused() != remove; ++i) {
        driver->Press(Platform::Key::Tab);
    }
    ASSERT_EQ(navigator.Focused(), remove);
    driver->Press(Platform::Key::Enter);
    Settle();
    ASSERT_TRUE(Shown(std::string(MESSAGE) + "/Panel"));
    EXPECT_TRUE(navigator.RingShown());
    // The focus must have moved from the remove button to the cancel button, or the second Enter
    // would not answer with no.
    EXPECT_EQ(navigator.Focused(), Get<Platform::Selectable>(cancel));
    driver->Press(Platform::Key::Enter);
    Settle();
    EXPECT_FALSE(Shown(std::string(MESSAGE) + "/Panel"));
    EXPECT_THAT(SavedNames(), ElementsAre("Reader", "Reader"));
}

TEST_F(OptionsPanelTest, ADefaultNameIsShownInTheGamesLanguageAndATypedNameAsTyped)
{
    // Made in English, made in Spanish, typed by the family.
    Platform::Localization::SetCurrentLanguage(Constants::LANGUAGE_ESPANOL);
    // The first two names are the default in two languages, and both must appear as the Spanish
    // default, while "Ana" stays as typed. These entries leave out the image path and the
    // progress, so the load must cope with missing members.
    Relaunch(R"([{"Id": 1, "Name": "Reader", "AvatarIndex": 0}, {"Id": 2, "Name": "Lector", "AvatarIndex": 1},)"
             R"( {"Id": 3, "Name": "Ana", "AvatarIndex": 2}])");
    std::vector<std::string> cards;
    for (auto* card : ShownChildren("MainScene/Canvas/MenuPanel/Body/Users/Cards")) {
        cards.push_back(card->Find("Name")->GetComponent<Platform::TextLabel>()->Text());
    }
    EXPECT_THAT(cards, ElementsAre("Lector", "Lector", "Ana"));
    OpenOptions();
    EXPECT_THAT(RowNames(), ElementsAre("Lector", "Lector", "Ana"));
    EXPECT_EQ(Get<Platform::TextInputField>(std::string(CARD) + "/Details/NameField")->Text(), "Lector");
    Tap(std::string(CARD) + "/ProgressButton");
    EXPECT_EQ(TextOf(std::string(OPTIONS) + "/ProgressPanel/TopBar/Title"), "Progreso de Lector");

    // The language changes under the open list; nothing saved changes.
    Platform::Localization::SetCurrentLanguage(Constants::LANGUAGE_GERMAN);
    // A frame passes after the change of language, so that the open rows and the card can take it
    // up.
    Step();
    EXPECT_THAT(RowNames(), ElementsAre("Leser", "Leser", "Ana"));
    EXPECT_EQ(Get<Platform::TextInputField>(std::string(CARD) + "/Details/NameField")->Text(), "Leser");
    // The translation exists on screen only: the stored names still differ although both rows read
    // "Leser".
    EXPECT_THAT(SavedNames(), ElementsAre("Reader", "Lector", "Ana"));
}

TEST_F(OptionsPanelTest, AfterTheLastReaderIsRemovedTheCardShowsNobody)
{
    const std::string progress = std::string(CARD) + "/ProgressButton";
    // A name other than the default makes any remnant of the removed reader on the card easy to
    // recognise.
    Rename("Zoe");
    Remove(*Rows()[0], true);
    ASSERT_TRUE(SavedUsers().empty());
    // The empty card is checked twice, once straight after the removal and once after leaving and
    // opening the screen again, since these reach the empty state by different paths.
    for (bool reopened : {false, true}) {
        if (reopened) {
            Tap("MainScene/Canvas/OptionsPanel/TopBar/BackButton");
            OpenOptions();
        }
        SCOPED_TRACE(reopened ? "reopened" : "just removed");
        EXPECT_EQ(Get<Platform::TextInputField>(std::string(CARD) + "/Details/NameField")->Text(), "");
        EXPECT_EQ(TextOf(std::string(CARD) + "/Details/ReaderNumber"), "");
        EXPECT_EQ(CardPicture(), "Pictures/DefaultProfile");
        for (const std::string& widget : {progress, std::string(CARD) + "/UserImageButton", std::string(CARD) + "/Details/NameField"}) {
            EXPECT_FALSE(Get<Platform::Selectable>(widget)->InteractableInHierarchy()) << widget;
        }
        // Presses the widget itself instead of touching a place on the screen, so this also tests
        // that a press arriving at the disabled button opens nothing.
        Get<Platform::Selectable>(progress)->Press();
        Step();
        EXPECT_FALSE(Shown(std::string(OPTIONS) + "/ProgressPanel"));
    }
    // A new reader brings the card back to life.
    Add();
    // The card reads 001 although an earlier reader was removed here, whereas the saved Id in the
    // removal test went on to 4. The shown number and the Id must not be taken for the same thing.
    EXPECT_EQ(TextOf(std::string(CARD) + "/Details/ReaderNumber"), "001");
    EXPECT_TRUE(Get<Platform::Selectable>(progress)->InteractableInHierarchy());
}

TEST_F(OptionsPanelTest, TheRemoveConfirmationNamesTheProfileAsTyped)
{
    // A name is shown as text, never read as a format.
    Rename("Léa {0}");
    Tap(*Rows()[0]);
    Tap(*Rows()[0]->Find("RemoveButton"));
    EXPECT_EQ(TextOf(std::string(MESSAGE) + "/Panel/Title"), "Remove reader");
    // The braces come out unchanged. If the finished sentence were formatted again after the name
    // went in, {0} would be taken as a place to fill.
    EXPECT_EQ(TextOf(std::string(MESSAGE) + "/Panel/Description"),
              "Do you really want to remove Léa {0}? All of this reader's stars will be deleted.");
}

TEST_F(OptionsPanelTest, AChosenAvatarIsSavedOnlyBySaveAndSurvivesARestart)
{
    Add();
    // The first pick is cancelled, so the 9 must be dropped and the avatar given on adding, 1,
    // must remain both in the saved list and on the card.
    PickAvatar(9, false);
    EXPECT_EQ(SavedUsers()[1]["AvatarIndex"], 1);  // the first one nobody else had
    EXPECT_EQ(CardPicture(), "Avatars/1");

    PickAvatar(9, true);
    EXPECT_EQ(SavedUsers()[1]["AvatarIndex"], 9);
    EXPECT_EQ(CardPicture(), "Avatars/9");
    Rename("Noa");

    // Without a list the new run starts on the preferences the test left behind, so the name and
    // avatar seen next were read back from there.
    Relaunch();
    auto cards = ShownChildren("MainScene/Canvas/MenuPanel/Body/Users/Cards");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[1]->Find("Name")->GetComponent<Platform::TextLabel>()->Text(), "Noa");
    EXPECT_EQ(cards[1]->Find("Frame/Picture")->GetComponent<Platform::ImageWidget>()->Picture(), "Avatars/9");
}

TEST_F(OptionsPanelTest, ThePictureGridShowsEveryAvatarWithoutScrollingAndIsReused)
{
    auto* panel = Get<UserImagePanelViewPresenter>(IMAGE_PANEL);
    std::vector<Platform::SceneObject*> first;
    // The second round opens the same grid again and compares the card pointers with those of the
    // first, so cards made anew would fail even if they looked alike.
    for (int round = 0; round < 2; ++round) {
        Tap(std::string(CARD) + "/UserImageButton");
        Wait(0.3);
        Tap(std::string(IMAGE_PANEL) + "/Box/ChangeButton");
        Step();
        auto cards = ShownChildren(std::string(IMAGE_PANEL) + "/ChangeAvatarPanel/Box/Avatars/Grid");
        ASSERT_EQ(cards.size(), 16u);
        // All sixteen lie inside the grid's window, none hidden to a side.
        auto view = screen->WindowRectOf(*Find(std::string(IMAGE_PANEL) + "/ChangeAvatarPanel/Box/Avatars"));
        ASSERT_TRUE(view);
        for (auto* card : cards) {
            auto rect = screen->WindowRectOf(*card);
            ASSERT_TRUE(rect);
            // The overlap with the window must equal the card's own rectangle, so a card that is
            // cut off at a side fails as well as a hidden one.
            EXPECT_EQ(view->Intersect(*rect), *rect) << card->Path();
        }
        if (round == 0) {
            first = cards;
        } else {
            EXPECT_EQ(cards, first);
        }
        // A tap on the grid's dimming layer closes the grid and keeps the preview.
        TapAt({540, 60});
        EXPECT_FALSE(Shown(std::string(IMAGE_PANEL) + "/ChangeAvatarPanel"));
        // The selected default reader has avatar 0, and closing the grid without choosing must
        // leave that preview as it was.
        EXPECT_EQ(panel->PreviewedAvatar(), 0);
        Tap(std::string(IMAGE_PANEL) + "/Box/Buttons/CancelButton");
        Wait(0.3);
    }
}

TEST_F(OptionsPanelTest, APhotoProfileKeepsItsPhotoUnlessItChoosesAnAvatar)
{
    // Used as the saved input and again as the expected output, so it must keep the member order
    // and the lack of blanks of the compact text. The index -1 stands for having no avatar, which
    // leaves the photo's path to count.
    const std::string photo = R"([{"Id":1,"Name":"Ivy","ImagePath":"Photos/ivy.jpg","AvatarIndex":-1,"Progress":{}}])";
    Relaunch(photo);
    OpenOptions();
    // The photo cannot be shown in this run: the default picture, not the last one drawn.
    EXPECT_EQ(CardPicture(), "Pictures/DefaultProfile");

    // Saving without a new choice keeps the saved photo's path.
    Tap(std::string(CARD) + "/UserImageButton");
    Wait(0.3);
    EXPECT_EQ(Get<Platform::ImageWidget>(std::string(IMAGE_PANEL) + "/Box/Preview/Picture")->Picture(), "Pictures/DefaultProfile");
    Tap(std::string(IMAGE_PANEL) + "/Box/Buttons/SaveButton");
    Wait(0.3);
    Platform::Json saved = SavedUsers();
    EXPECT_TRUE(User::IsIdentity(saved[0].value("Identity", "")));  // given at the first load, saved with it
    saved[0].erase("Identity");
    // Compares the whole list as text, so a lost path, a changed avatar index or an additional
    // member would all show.
    EXPECT_EQ(Platform::JsonCompactText(saved), photo);

    // Change opens the avatar grid (this build has no photo side to offer).
    PickAvatar(9, true);
    EXPECT_FALSE(Shown(std::string(IMAGE_PANEL) + "/ChangePhotoPanel"));
    EXPECT_EQ(SavedUsers()[0]["AvatarIndex"], 9);
    EXPECT_EQ(CardPicture(), "Avatars/9");
}

TEST_F(OptionsPanelTest, TheVolumeSlidersFollowTouchesAndArrowKeysAndTheLevelsLastAcrossLaunches)
{
    const std::string music = "MainScene/Canvas/OptionsPanel/VolumeBar/Buttons/MusicSlider";
    const std::string sounds = "MainScene/Canvas/OptionsPanel/VolumeBar/Buttons/SoundsSlider";
    // Looks the service up on each call, so that after the relaunch the volumes are read from the
    // new run and not through a pointer kept from the old one.
    auto audio = [] { return Shared::DependencyInjection::InstanceLocator::Get<Shared::Audio::AudioService>(); };
    EXPECT_EQ(TextOf(music + "/Label"), "Music 100%");

    // A touch on the track puts the level under the finger; a drag past its end stops at 0.
    float track = Get<Platform::LayoutRect>(music + "/Track")->Size().x;
    Settle();
    // The offset counts from the middle of the track: a quarter of its width to the left of 50% is
    // 25%.
    ASSERT_FALSE(driver->Tap(music + "/Track", {-track / 4.0f, 0.0f}));
    EXPECT_EQ(TextOf(music + "/Label"), "Music 25%");
    EXPECT_FLOAT_EQ(audio()->CurrentBGMSVolume(), 0.25f);
    // The handle stands at a quarter of the track and is dragged left by the full width, far past
    // the start, so the level has to stop at zero.
    ASSERT_FALSE(driver->Drag(music + "/Track/Handle", {-track, 0.0f}));
    EXPECT_EQ(TextOf(music + "/Label"), "Music 0%");

    // With the ring on it, each arrow moves it by 5 %, never past 100 %.
    auto* soundsSlider = Get<Platform::Slider>(sounds);
    // At most 30 presses of Tab look for the slider, so a slider that cannot take the focus ends
    // in the assertion below.
    for (int i = 0; i < 30 && screen->Navigator().Focused() != soundsSlider; ++i) {
        driver->Press(Platform::Key::Tab);
    }
    ASSERT_EQ(screen->Navigator().Focused(), soundsSlider);
    // The level is already full, so the step to the right changes nothing. The two to the left
    // then take it from 100 to 95 and to 90.
    driver->Press(Platform::Key::Right);
    EXPECT_EQ(TextOf(sounds + "/Label"), "Sounds 100%");
    driver->Press(Platform::Key::Left);
    driver->Press(Platform::Key::Left);
    EXPECT_EQ(TextOf(sounds + "/Label"), "Sounds 90%");
    // The arrows were used up by the slider; they must not move the ring to a neighbour too.
    EXPECT_EQ(screen->Navigator().Focused(), soundsSlider);

    Relaunch();  // without a quit: each change is saved at once
    EXPECT_FLOAT_EQ(audio()->CurrentBGMSVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio()->CurrentSFXSVolume(), 0.9f);
    OpenOptions();
    EXPECT_EQ(TextOf(music + "/Label"), "Music 0%");
    // The slider itself is set from the stored level when the screen opens, not just the audio
    // service.
    EXPECT_FLOAT_EQ(Get<Platform::Slider>(sounds)->Value(), 0.9f);
}

TEST_F(OptionsPanelTest, TurningTheDeviceBackAndForthGivesTheFirstPlacementsAgain)
{
    // The rows of buttons shrink on an upright phone; turned back, they
    // must be as wide as on the first visit, however often the device turns.
    const std::vector<std::string> paths = {
        "VolumeBar/Buttons/MusicSlider", "VolumeBar/Buttons/SoundsSlider", "BottomBar/Buttons/LanguageButton",
        "BottomBar/Buttons/RateButton",  "BottomBar/Buttons/CreditsButton", "Body/Card/Box/ProgressButton",
    };
    // Measures the listed widgets in a fixed order, so two results can be compared entry by entry.
    // Each path must exist and have a window rectangle, because both are dereferenced unchecked.
    auto rects = [&] {
        std::vector<Platform::Rect> result;
        for (const auto& path : paths) {
            result.push_back(*screen->WindowRectOf(*Find(std::string(OPTIONS) + "/" + path)));
        }
        return result;
    };
    // Some frames pass after the change of size, so that the layout has come to rest before it is
    // measured.
    auto turn = [&](int width, int height) {
        screen->SetSize(width, height);
        Step(3);
    };
    // The first visit to each orientation gives the reference for the later ones.
    turn(2340, 1080);
    const auto sideways = rects();
    turn(1080, 2340);
    const auto upright = rects();
    // Two round trips are made because an error that grows with each turn may be hard to see after
    // one. The rectangles are compared exactly, with no tolerance.
    for (int trip = 1; trip <= 2; ++trip) {
        turn(2340, 1080);
        EXPECT_EQ(rects(), sideways) << "sideways after round trip " << trip;
        turn(1080, 2340);
        EXPECT_EQ(rects(), upright) << "upright after round trip " << trip;
    }
}

TEST_F(OptionsPanelTest, TheReadAloudButtonsStepTheSettingWhichIsOnTheDeviceAtOnce)
{
    const std::string mode = "MainScene/Canvas/OptionsPanel/ReadAloudBar/Buttons/ModeButton";
    const std::string speed = "MainScene/Canvas/OptionsPanel/ReadAloudBar/Buttons/SpeedButton";
    EXPECT_EQ(TextOf(mode + "/Label"), "Read aloud: on tap");
    EXPECT_EQ(TextOf(speed + "/Label"), "Voice: normal");
    // The mode steps from on tap to automatic to off, and both labels are checked on the way
    // because each tap moves one step only.
    Tap(mode);
    EXPECT_EQ(TextOf(mode + "/Label"), "Read aloud: automatic");
    Tap(mode);
    EXPECT_EQ(TextOf(mode + "/Label"), "Read aloud: off");
    Tap(speed);
    EXPECT_EQ(TextOf(speed + "/Label"), "Voice: slower");

    Relaunch();  // without a quit: a crash right after the touch keeps it too
    OpenOptions();
    EXPECT_EQ(TextOf(mode + "/Label"), "Read aloud: off");
    EXPECT_EQ(TextOf(speed + "/Label"), "Voice: slower");
    Platform::Localization::SetCurrentLanguage("Español");
    Step();
    EXPECT_EQ(TextOf(mode + "/Label"), "Leer en voz alta: no");
    // One more step from off returns to on tap, so the steps form a circle. It also shows that the
    // restored setting, and not just its label, was off.
    Tap(mode);
    EXPECT_EQ(TextOf(mode + "/Label"), "Leer en voz alta: al tocar");
}
