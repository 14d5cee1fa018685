// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Application.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Resources/Resources.h"
#include "Scripts/Commons/AppSettings.h"
#include "Scripts/Commons/ReviewManager.h"
#include "Scripts/Model/GameMode.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Localizations/LocalizationTerms.h"
#include "Scripts/ViewPresenter/Panels/CreditsPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/GameModeSelectPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/LevelSelectPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/RateAppPanelViewPresenter.h"
#include "tests/Scripts/ViewPresenter/Menus/MenusTestSupport.h"

#include <gmock/gmock.h>

#include <fstream>
#include <optional>

using Shared::DependencyInjection::InstanceLocator;
using ::testing::ElementsAre;

namespace {

// Drives the popups reached from the options panel, along with the game mode panel, by tapping
// controls by their scene path and reading back what is shown, logged or handed to the URL opener.
// PopupTest puts a settings file in front of the resources, records opened addresses in `opened`
// and opens the options panel before each test body. Review tests call ScriptReviews before
// opening the rate panel, then complete the stored operations by hand and step the game so that
// the panel can react. Two plain tests check static helpers of the rate panel without a scene.
constexpr const char* RATE = "MainScene/Canvas/RateAppPanel";
constexpr const char* LANGUAGE = "MainScene/Canvas/LanguageSelectPanel";

// A review service whose calls the test answers.
class ScriptedReviewManager : public ReviewManager {
public:
    // Both lists share ownership of the operations with whoever asked for them, so a test can
    // complete one long after the call, even once the panel that asked is hidden.
    std::vector<std::shared_ptr<ReviewOperation>> requests;
    std::vector<std::shared_ptr<ReviewOperation>> launches;
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override
    {
        // Each call gets a fresh, unanswered operation. Two taps therefore leave two entries that
        // can be completed separately, and the size of the list is the number of calls made.
        requests.push_back(std::make_shared<ReviewOperation>());
        return requests.back();
    }
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const std::shared_ptr<ReviewInfo>& info) override
    {
        // Keeps just the latest info, so a test can check that the object given to Complete on the
        // request is the very one passed on to the launch.
        launchedWith = info;
        launches.push_back(std::make_shared<ReviewOperation>());
        return launches.back();
    }
    std::shared_ptr<ReviewInfo> launchedWith;
};

// The build names no address unless one is configured; these tests give
// the game a settings file of their own, in front of the build's resources.
class AddressesFixture {
public:
    // The previous roots are saved before anything changes, because the destructor puts exactly
    // that list back.
    explicit AddressesFixture(const std::string& settings) : roots(Platform::Resources::Roots())
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the new roots make it reachable.
        std::ofstream(folder.Path() / "Settings.json") << settings;
        auto withSettings = roots;
        // Position matters: the folder goes ahead of the existing roots so that its Settings.json
        // is found before the build's own, while other resources still come from the old roots.
        withSettings.insert(withSettings.begin(), folder.Path());
        Platform::Resources::SetRoots(withSettings);
    }
    // The destructor body runs before the members are destroyed, so the roots stop naming the
    // temporary folder while it still exists.
    ~AddressesFixture() { Platform::Resources::SetRoots(roots); }

private:
    Testing::TemporaryFolder folder;
    std::vector<std::filesystem::path> roots;
};

constexpr const char* ALL_ADDRESSES = R"({"SUPPORT_EMAIL": "help@story-stars.test", "APPS_PAGE_URL": "https://story-stars.test/apps",
    "HOMEPAGE_URL": "https://story-stars.test/", "URL_IOS_REVIEW_KIVO": "", "URL_IOS_REVIEW_KIVO_BIBLE": ""})";
constexpr const char* NO_ADDRESSES = R"({"SUPPORT_EMAIL": "", "APPS_PAGE_URL": "", "HOMEPAGE_URL": "",
    "URL_IOS_REVIEW_KIVO": "", "URL_IOS_REVIEW_KIVO_BIBLE": ""})";

// Base for the popup tests. The settings text is chosen through the constructor, so a derived
// fixture can run the same SetUp with other addresses.
class PopupTest : public Testing::MenusTest {
protected:
    // Stores the pointer without copying the text, so the argument must outlive the fixture. The
    // two constants above are string literals and do.
    explicit PopupTest(const char* settings = ALL_ADDRESSES) : settings(settings) {}
    void SetUp() override
    {
        MenusTest::SetUp();
        // The settings go in before OpenOptions, so that the panel is opened with this test's
        // addresses already in place.
        addresses.emplace(settings);
        // Nothing leaves the test: each address is appended to `opened`, in order, and reported as
        // opened successfully.
        Platform::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        OpenOptions();
    }
    // Replaces the platform's review service for the panels made from now on.
    ScriptedReviewManager* ScriptReviews()
    {
        auto manager = std::make_unique<ScriptedReviewManager>();
        ScriptedReviewManager* raw = manager.get();
        // A lambda that captured the unique_ptr directly could not be copied. Holding it through a
        // shared_ptr keeps the factory copyable while the manager still has a single owner.
        auto held = std::make_shared<std::unique_ptr<ScriptedReviewManager>>(std::move(manager));
        // The first call moves the manager out, and a further call would return an empty pointer.
        // One ScriptReviews call thus serves one creation. The raw pointer returned below stays
        // valid only as long as the new owner keeps the manager.
        ReviewManager::SetFactory([held]() -> std::unique_ptr<ReviewManager> { return std::move(*held); });
        return raw;
    }
    void OpenRateApp()
    {
        Tap("MainScene/Canvas/OptionsPanel/BottomBar/Buttons/RateButton");
        // A failed ASSERT leaves this helper but not the test that called it, so the test would
        // carry on with the panel closed.
        ASSERT_TRUE(Shown(RATE));
    }
    // The tests run on a Linux desktop: the software centre's page.
    std::string Market() { return "appstream:" + Platform::Application::Identifier(); }

    const char* settings;
    // Optional because the roots may only be changed in SetUp, after the base class has done its
    // own. It is destroyed with the test object, which restores the roots after TearDown.
    std::optional<AddressesFixture> addresses;
    std::vector<std::string> opened;
};

class PopupWithoutAddressesTest : public PopupTest {
protected:
    PopupWithoutAddressesTest() : PopupTest(NO_ADDRESSES) {}
};

}  // namespace

TEST_F(PopupTest, WithoutAReviewServiceTheRateButtonLogsTheFailureAndOpensTheMarketPage)
{
    OpenRateApp();
    // Drops whatever was logged while the panels opened, since ElementsAre below demands exactly
    // one error.
    log.Clear();
    Tap(std::string(RATE) + "/Box/AppStoreButton");
    Step(2);
    EXPECT_THAT(log.Errors(), ElementsAre("Error requesting the review: ServiceNotAvailable"));
    EXPECT_THAT(opened, ElementsAre(Market()));
    // Falling back to the market page does not close the panel, unlike sending the feedback mail.
    EXPECT_TRUE(Shown(RATE));
}

TEST_F(PopupTest, TheReviewIsRequestedThenLaunchedAndALaunchErrorFallsBackToTheMarket)
{
    // Must come before OpenRateApp, so that the panel finds the scripted service when it asks the
    // factory for one.
    ScriptedReviewManager* reviews = ScriptReviews();
    OpenRateApp();
    Tap(std::string(RATE) + "/Box/AppStoreButton");
    ASSERT_EQ(reviews->requests.size(), 1u);
    Step(5);  // nothing happens while the service has not answered
    EXPECT_TRUE(reviews->launches.empty());
    auto info = std::make_shared<ReviewInfo>();
    // Answering the request is what lets the flow move on to the launch; the steps after it give
    // the panel time to notice.
    reviews->requests[0]->Complete(ReviewErrorCode::NoError, info);
    Step(2);
    // Stops the test here if there was no launch, because launches[0] is used further down.
    ASSERT_EQ(reviews->launches.size(), 1u);
    EXPECT_EQ(reviews->launchedWith, info);
    log.Clear();
    reviews->launches[0]->Complete(ReviewErrorCode::ErrorLaunchingFlow);
    Step(2);
    EXPECT_THAT(log.Errors(), ElementsAre("Error launching the review: ErrorLaunchingFlow"));
    EXPECT_THAT(opened, ElementsAre(Market()));
}

TEST_F(PopupTest, ASuccessfulReviewSendsTheNextTapToTheMarketUntilThePanelOpensAgain)
{
    ScriptedReviewManager* reviews = ScriptReviews();
    OpenRateApp();
    // Two taps before the service answers make two requests.
    Tap(std::string(RATE) + "/Box/AppStoreButton");
    Tap(std::string(RATE) + "/Box/AppStoreButton");
    // Shows that a second tap is not swallowed while the first request waits, so both need an
    // answer below.
    ASSERT_EQ(reviews->requests.size(), 2u);
    for (auto& request : reviews->requests) {
        request->Complete(ReviewErrorCode::NoError, std::make_shared<ReviewInfo>());
    }
    Step(2);
    for (auto& launch : reviews->launches) {
        launch->Complete(ReviewErrorCode::NoError);
    }
    Step(2);
    // A completed review neither opens the market nor logs anything; the store page is kept for
    // the tap that follows.
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Errors().empty());
    Tap(std::string(RATE) + "/Box/AppStoreButton");
    EXPECT_THAT(opened, ElementsAre(Market()));
    // Still two: the third tap went straight to the market without asking the service again.
    EXPECT_EQ(reviews->requests.size(), 2u);

    // Reopened, the panel asks the service again.
    TapAt({540, 60});
    EXPECT_FALSE(Shown(RATE));
    OpenRateApp();
    Tap(std::string(RATE) + "/Box/AppStoreButton");
    // The count goes from 2 to 3, so closing and reopening the panel cleared its memory of the
    // finished review.
    EXPECT_EQ(reviews->requests.size(), 3u);
}

TEST_F(PopupTest, HidingThePanelEndsAWaitingReviewAndOpensNothing)
{
    ScriptedReviewManager* reviews = ScriptReviews();
    OpenRateApp();
    Tap(std::string(RATE) + "/Box/AppStoreButton");
    Tap(std::string(RATE) + "/Box/NoThanksButton");
    EXPECT_FALSE(Shown(RATE));
    // An error is the telling answer here: on a visible panel it would be logged and open the
    // market, so silence shows that hiding ended the wait.
    reviews->requests[0]->Complete(ReviewErrorCode::ErrorRequestingFlow);
    Step(3);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PopupTest, TheFeedbackMailEscapesSpacesAsPercentTwentyAndClosesThePanel)
{
    OpenRateApp();
    Tap(std::string(RATE) + "/Box/EmailButton");
    EXPECT_FALSE(Shown(RATE));
    ASSERT_EQ(opened.size(), 1u);
    const std::string& mail = opened[0];
    // Builds 41 hyphens with the (count, character) constructor; the same line opens and closes
    // the device details.
    const std::string hyphens(41, '-');
    std::string expectedBody = "Hello, here is my feedback on Story Stars:\n\n" + hyphens +
                               "\nDevice Model: " + Platform::Application::DeviceModel() +
                               "\nDevice Type: Desktop\nOS: " + Platform::Application::OperatingSystem() +
                               "\nLanguage: English\nAppID: " + Platform::Application::Identifier() + "\n" + hyphens;
    // The expected text goes through the panel's own escaping, so this line checks the wording and
    // order of the mail but not the escaping. The checks below compare with literal text for that
    // reason.
    EXPECT_EQ(mail, "mailto:" + AppSettings::Text("SUPPORT_EMAIL") + "?subject=Story%20Stars%20" +
                        Platform::Application::EscapeUrl(Platform::Application::Version()) + "&body=" +
                        RateAppPanelViewPresenter::MyEscapeURL(expectedBody));
    // A '+' would show up literally in many mail programs, since it means a space only in form
    // encoding.
    EXPECT_EQ(mail.find('+'), std::string::npos);
    EXPECT_NE(mail.find("Hello%2C%20here%20is"), std::string::npos);
    // The last line is the hyphens, with no line break after them.
    EXPECT_EQ(mail.substr(mail.size() - 3 - 41 * 1), "%0A" + hyphens);
}

TEST(RateAppEscapeTest, SpacesBecomePercentTwentyAndPlusSignsStayPlusSigns)
{
    // The space becomes %20 and the literal plus becomes %2B, so a reader of the address decodes
    // the plus back to a plus and never to a space.
    EXPECT_EQ(RateAppPanelViewPresenter::MyEscapeURL("a b+c"), "a%20b%2Bc");
    // Escaping works on UTF-8 bytes: ñ is the two bytes C3 B1 and gives two escapes, and the line
    // break is 0A.
    EXPECT_EQ(RateAppPanelViewPresenter::MyEscapeURL("Español\n"), "Espa%C3%B1ol%0A");
}

TEST_F(PopupTest, TheAppsButtonOpensTheMakersPage)
{
    Tap("MainScene/Canvas/OptionsPanel/BottomBar/Buttons/CrossPromotionButton");
    EXPECT_THAT(opened, ElementsAre("https://story-stars.test/apps"));
}

TEST_F(PopupWithoutAddressesTest, AWayWithoutAnAddressIsHiddenAndTheStorePageStays)
{
    // A button whose address is not configured is hidden instead of being left to open nothing.
    EXPECT_FALSE(Shown("MainScene/Canvas/OptionsPanel/BottomBar/Buttons/CrossPromotionButton"));
    OpenRateApp();
    EXPECT_FALSE(Shown(std::string(RATE) + "/Box/EmailButton"));
    EXPECT_FALSE(Shown(std::string(RATE) + "/Box/Subtitle2")) << "no 'write to us' without an address";
    ASSERT_TRUE(Shown(std::string(RATE) + "/Box/AppStoreButton"));
    Tap(std::string(RATE) + "/Box/AppStoreButton");
    Step(2);
    // The market address is built from the application identifier, so it works without any
    // configured address.
    EXPECT_THAT(opened, ElementsAre(Market()));
}

TEST(RateAppStorePageTest, EachPlatformRatesWhereItCanAndNowhereWithoutAnAddress)
{
    using Platform::RuntimePlatform;
    // One row of the table: a platform, the configured homepage and the address expected from them
    // for the identifier "org.app".
    struct Case {
        RuntimePlatform platform;
        const char* homepage;
        const char* expected;
    };
    // Android and the Linux desktop have a store address made from the identifier; Linux uses it
    // even with a homepage given. The browser uses the homepage, and an empty result means there
    // is nowhere to rate.
    const Case cases[] = {
        {RuntimePlatform::Android, "", "market://details?id=org.app"},
        {RuntimePlatform::LinuxDesktop, "https://app.test/", "appstream:org.app"},
        {RuntimePlatform::WebBrowser, "https://app.test/", "https://app.test/"},
        {RuntimePlatform::WebBrowser, "", ""},
        {RuntimePlatform::WindowsDesktop, "", ""},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(RateAppPanelViewPresenter::StorePageAddress(item.platform, "org.app", item.homepage), item.expected)
            << static_cast<int>(item.platform) << " " << item.homepage;
    }
}

TEST_F(PopupTest, ALanguageButtonSwitchesTheInterfaceAndTheOverlayKeepsIt)
{
    const std::string title = "MainScene/Canvas/OptionsPanel/TopBar/Title";
    ASSERT_EQ(TextOf(title), "For parents");
    Tap("MainScene/Canvas/OptionsPanel/BottomBar/Buttons/LanguageButton");
    ASSERT_TRUE(Shown(LANGUAGE));
    // Tapping outside the box closes the panel without choosing, so the language must still be
    // English.
    TapAt({540, 60});
    EXPECT_FALSE(Shown(LANGUAGE));
    EXPECT_EQ(Platform::Localization::CurrentLanguage(), "English");

    Tap("MainScene/Canvas/OptionsPanel/BottomBar/Buttons/LanguageButton");
    Tap(std::string(LANGUAGE) + "/Box/Buttons/EspanolButton");
    EXPECT_FALSE(Shown(LANGUAGE));
    EXPECT_EQ(Platform::Localization::CurrentLanguage(), "Español");
    // The title belongs to the options panel, which stayed open throughout: its text follows the
    // language without the panel being opened again.
    EXPECT_EQ(TextOf(title), "Para los padres");
    EXPECT_EQ(TextOf("MainScene/Canvas/OptionsPanel/Body/Readers/Title"), "Lectores");

    // The choice is kept for the next launch.
    Relaunch();
    EXPECT_EQ(Platform::Localization::CurrentLanguage(), "Español");
    EXPECT_EQ(TextOf(std::string(MENU) + "/TopBar/OptionsButton/Label"), "Para los padres");
}

TEST_F(PopupTest, TheCreditsPageIsInTheCurrentLanguageWithTheLicencesNamedAsWritten)
{
    const std::string credits = "MainScene/Canvas/OptionsPanel/CreditsPanel";
    // Uses EXPECT rather than ASSERT because a fatal assertion returns without a value, which does
    // not compile in a lambda that returns a string.
    auto open = [&] {
        Tap("MainScene/Canvas/OptionsPanel/BottomBar/Buttons/CreditsButton");
        EXPECT_TRUE(Shown(credits));
        return TextOf(credits + "/Box/Text/Content");
    };
    std::string english = open();
    EXPECT_THAT(english, ::testing::StartsWith("Thank you for reading with us!"));
    // The three escaped bytes are the UTF-8 form of the bullet sign, so the check also covers the
    // blank line and bullet before each entry's text.
    EXPECT_THAT(english, ::testing::HasSubstr("\n\n\xE2\x80\xA2 Letters: the type is Andika"));
    EXPECT_EQ(TextOf(credits + "/Box/Title"), "Credits");
    Tap(credits + "/Box/CloseButton");
    EXPECT_FALSE(Shown(credits));
    EXPECT_TRUE(Shown(OPTIONS));

    // The language is changed while the credits are closed; the text must therefore be in the new
    // language when they open next.
    ASSERT_TRUE(Platform::Localization::SetCurrentLanguage("German"));
    std::string german = open();
    EXPECT_EQ(TextOf(credits + "/Box/Title"), "Mitwirkende");
    EXPECT_THAT(german, ::testing::HasSubstr("Buchstaben: Die Schrift ist Andika"));
    Tap(credits + "/Box/CloseButton");

    // Every language has its own text for every line, and names the licences as written.
    for (const std::string& language : Platform::Localization::Languages()) {
        ASSERT_TRUE(Platform::Localization::SetCurrentLanguage(language));
        // Static, so the text of each language can be built without opening the panel.
        std::string text = CreditsPanelViewPresenter::CreditsText();
        for (const char* name : {"SIL Open Font License 1.1", "Andika-OFL.txt", "MIT", "FluentEmoji-MIT.txt"}) {
            EXPECT_THAT(text, ::testing::HasSubstr(name)) << language;
        }
        // English is skipped because its own lines are naturally part of the English page.
        if (language != "English") {
            for (std::string_view key : LocalizationTerms::CREDITS_LINES) {
                std::string line = Platform::Localization::Term(std::string(key));
                // `english` was read from the panel before the language changed. A line left
                // untranslated would be found in it, and so would an empty one, since searching
                // for an empty string succeeds at position 0.
                EXPECT_EQ(english.find(line), std::string::npos) << key << " in " << language << " is the English text";
            }
        }
    }
}

TEST_F(PopupTest, AGameModeItemBindsItsCollectionAndOpensTheLevelSelect)
{
    // The panel is opened by a control of another screen; the reader is the one chosen on the menu.
    auto* panel = Get<GameModeSelectPanelViewPresenter>("MainScene/Canvas/GameModeSelectPanel");
    panel->Show();
    Wait(0.5);  // past the opening, while which taps are held off
    TapAt({540, 60});  // the overlay closes it through its closing animation
    EXPECT_TRUE(Shown("MainScene/Canvas/GameModeSelectPanel"));
    Wait(0.3);
    EXPECT_FALSE(Shown("MainScene/Canvas/GameModeSelectPanel"));

    // Starts from a different mode, so that finding Animals afterwards proves the tapped item did
    // the binding.
    InstanceLocator::Bind<GameMode>(GameMode::Bible, true);
    panel->Show();
    Wait(0.5);
    Tap("MainScene/Canvas/GameModeSelectPanel/Panel/Items/AnimalsItem");
    EXPECT_EQ(InstanceLocator::Get<GameMode>(), GameMode::Animals);
    // Choosing an item hides the panel at once, whereas the overlay tap above needed a wait for
    // the closing animation.
    EXPECT_FALSE(Shown("MainScene/Canvas/GameModeSelectPanel"));
    EXPECT_TRUE(Shown("MainScene/Canvas/LevelSelectPanel"));
    auto* levelSelect = Get<LevelSelectPanelViewPresenter>("MainScene/Canvas/LevelSelectPanel");
    // Guards the dereference on the next line, which expects the collection to open at its first
    // chapter.
    ASSERT_TRUE(levelSelect->CurrentChapter());
    EXPECT_EQ(levelSelect->CurrentChapter()->Number(), 1);
}
