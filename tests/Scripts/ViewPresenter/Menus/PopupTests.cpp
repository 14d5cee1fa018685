#include "Platform/Core/Application.h"
#include "Platform/Localization/Localization.h"
#include "Scripts/Commons/AppSettings.h"
#include "Scripts/Commons/ReviewManager.h"
#include "Scripts/Model/GameMode.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Panels/CreditsPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/GameModeSelectPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/LevelSelectPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/RateAppPanelViewPresenter.h"
#include "tests/Scripts/ViewPresenter/Menus/MenusTestSupport.h"

#include <gmock/gmock.h>

using Shared::DependencyInjection::InstanceLocator;
using ::testing::ElementsAre;

namespace {

constexpr const char* RATE = "MainScene/Canvas/RateAppPanel";
constexpr const char* LANGUAGE = "MainScene/Canvas/LanguageSelectPanel";

// A review service whose calls the test answers.
class ScriptedReviewManager : public ReviewManager {
public:
    std::vector<std::shared_ptr<ReviewOperation>> requests;
    std::vector<std::shared_ptr<ReviewOperation>> launches;
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override
    {
        requests.push_back(std::make_shared<ReviewOperation>());
        return requests.back();
    }
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const std::shared_ptr<ReviewInfo>& info) override
    {
        launchedWith = info;
        launches.push_back(std::make_shared<ReviewOperation>());
        return launches.back();
    }
    std::shared_ptr<ReviewInfo> launchedWith;
};

class PopupTest : public Testing::MenusTest {
protected:
    void SetUp() override
    {
        previousOpener = Platform::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        MenusTest::SetUp();
        OpenOptions();
    }
    void TearDown() override
    {
        MenusTest::TearDown();
        Platform::Application::SetUrlOpener(previousOpener);
        ReviewManager::SetFactory({});
    }
    // Replaces the platform's review service for the panels made from now on.
    ScriptedReviewManager* ScriptReviews()
    {
        auto manager = std::make_unique<ScriptedReviewManager>();
        ScriptedReviewManager* raw = manager.get();
        auto held = std::make_shared<std::unique_ptr<ScriptedReviewManager>>(std::move(manager));
        ReviewManager::SetFactory([held]() -> std::unique_ptr<ReviewManager> { return std::move(*held); });
        return raw;
    }
    void OpenRateApp()
    {
        Tap("MainScene/Canvas/OptionsPanel/BottomBar/Buttons/RateButton");
        ASSERT_TRUE(Shown(RATE));
    }
    std::string Market() { return "market://details?id=" + Platform::Application::Identifier(); }

    std::vector<std::string> opened;
    Platform::Application::UrlOpener previousOpener;
};

}  // namespace

TEST_F(PopupTest, WithoutAReviewServiceTheRateButtonLogsTheFailureAndOpensTheMarketPage)
{
    OpenRateApp();
    log.Clear();
    Tap(std::string(RATE) + "/Box/AppStoreButton");
    Step(2);
    EXPECT_THAT(log.Errors(), ElementsAre("Error requesting the review: ServiceNotAvailable"));
    EXPECT_THAT(opened, ElementsAre(Market()));
    EXPECT_TRUE(Shown(RATE));
}

TEST_F(PopupTest, TheReviewIsRequestedThenLaunchedAndALaunchErrorFallsBackToTheMarket)
{
    ScriptedReviewManager* reviews = ScriptReviews();
    OpenRateApp();
    Tap(std::string(RATE) + "/Box/AppStoreButton");
    ASSERT_EQ(reviews->requests.size(), 1u);
    Step(5);  // nothing happens while the service has not answered
    EXPECT_TRUE(reviews->launches.empty());
    auto info = std::make_shared<ReviewInfo>();
    reviews->requests[0]->Complete(ReviewErrorCode::NoError, info);
    Step(2);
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
    ASSERT_EQ(reviews->requests.size(), 2u);
    for (auto& request : reviews->requests) {
        request->Complete(ReviewErrorCode::NoError, std::make_shared<ReviewInfo>());
    }
    Step(2);
    for (auto& launch : reviews->launches) {
        launch->Complete(ReviewErrorCode::NoError);
    }
    Step(2);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Errors().empty());
    Tap(std::string(RATE) + "/Box/AppStoreButton");
    EXPECT_THAT(opened, ElementsAre(Market()));
    EXPECT_EQ(reviews->requests.size(), 2u);

    // Reopened, the panel asks the service again.
    TapAt({540, 60});
    EXPECT_FALSE(Shown(RATE));
    OpenRateApp();
    Tap(std::string(RATE) + "/Box/AppStoreButton");
    EXPECT_EQ(reviews->requests.size(), 3u);
}

TEST_F(PopupTest, HidingThePanelEndsAWaitingReviewAndOpensNothing)
{
    ScriptedReviewManager* reviews = ScriptReviews();
    OpenRateApp();
    Tap(std::string(RATE) + "/Box/AppStoreButton");
    Tap(std::string(RATE) + "/Box/NoThanksButton");
    EXPECT_FALSE(Shown(RATE));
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
    const std::string hyphens(41, '-');
    std::string expectedBody = "Hello, here is my feedback on Story Stars:\n\n" + hyphens +
                               "\nDevice Model: " + Platform::Application::DeviceModel() +
                               "\nDevice Type: Desktop\nOS: " + Platform::Application::OperatingSystem() +
                               "\nLanguage: English\nAppID: " + Platform::Application::Identifier() + "\n" + hyphens;
    EXPECT_EQ(mail, "mailto:" + AppSettings::Text("SUPPORT_EMAIL") + "?subject=Story%20Stars%20" +
                        Platform::Application::EscapeUrl(Platform::Application::Version()) + "&body=" +
                        RateAppPanelViewPresenter::MyEscapeURL(expectedBody));
    EXPECT_EQ(mail.find('+'), std::string::npos);
    EXPECT_NE(mail.find("Hello%2C%20here%20is"), std::string::npos);
    // The last line is the hyphens, with no line break after them.
    EXPECT_EQ(mail.substr(mail.size() - 3 - 41 * 1), "%0A" + hyphens);
}

TEST(RateAppEscapeTest, SpacesBecomePercentTwentyAndPlusSignsStayPlusSigns)
{
    EXPECT_EQ(RateAppPanelViewPresenter::MyEscapeURL("a b+c"), "a%20b%2Bc");
    EXPECT_EQ(RateAppPanelViewPresenter::MyEscapeURL("Español\n"), "Espa%C3%B1ol%0A");
}

TEST_F(PopupTest, TheAppsButtonOpensTheMakersPage)
{
    Tap("MainScene/Canvas/OptionsPanel/BottomBar/Buttons/CrossPromotionButton");
    EXPECT_THAT(opened, ElementsAre(AppSettings::Text("APPS_PAGE_URL")));
    EXPECT_FALSE(AppSettings::Text("APPS_PAGE_URL").empty());
}

TEST_F(PopupTest, ALanguageButtonSwitchesTheInterfaceAndTheOverlayKeepsIt)
{
    const std::string title = "MainScene/Canvas/OptionsPanel/TopBar/Title";
    ASSERT_EQ(TextOf(title), "For parents");
    Tap("MainScene/Canvas/OptionsPanel/BottomBar/Buttons/LanguageButton");
    ASSERT_TRUE(Shown(LANGUAGE));
    TapAt({540, 60});
    EXPECT_FALSE(Shown(LANGUAGE));
    EXPECT_EQ(Platform::Localization::CurrentLanguage(), "English");

    Tap("MainScene/Canvas/OptionsPanel/BottomBar/Buttons/LanguageButton");
    Tap(std::string(LANGUAGE) + "/Box/Buttons/EspanolButton");
    EXPECT_FALSE(Shown(LANGUAGE));
    EXPECT_EQ(Platform::Localization::CurrentLanguage(), "Español");
    EXPECT_EQ(TextOf(title), "Para los padres");
    EXPECT_EQ(TextOf("MainScene/Canvas/OptionsPanel/Body/Readers/Title"), "Lectores");

    // The choice is kept for the next launch.
    Relaunch();
    EXPECT_EQ(Platform::Localization::CurrentLanguage(), "Español");
    EXPECT_EQ(TextOf(std::string(MENU) + "/TopBar/OptionsButton/Label"), "Para los padres");
}

TEST_F(PopupTest, TheCreditsPageShowsTheShippedCreditsFromItsTop)
{
    Tap("MainScene/Canvas/OptionsPanel/BottomBar/Buttons/CreditsButton");
    const std::string credits = "MainScene/Canvas/OptionsPanel/CreditsPanel";
    ASSERT_TRUE(Shown(credits));
    std::string shown = TextOf(credits + "/Box/Text/Content");
    EXPECT_NE(shown.find("Andika, made by SIL International for children who are learning to read."), std::string::npos);
    EXPECT_EQ(shown.find("**"), std::string::npos);
    EXPECT_EQ(TextOf(credits + "/Box/Title"), "Credits");
    Tap(credits + "/Box/CloseButton");
    EXPECT_FALSE(Shown(credits));
    EXPECT_TRUE(Shown(OPTIONS));
}

TEST(CreditsTextTest, JoinsWrappedLinesDropsTheTopHeadingAndTheEmphasisMarks)
{
    EXPECT_EQ(CreditsPanelViewPresenter::PlainText("# Credits\n\nThank you\nfor reading.\n\n- **Type:** Andika,\n  by SIL.\n"
                                                   "- Pictures: `emoji`\n\n## More\nEnd"),
              "Thank you for reading.\n\n\xE2\x80\xA2 Type: Andika, by SIL.\n\n\xE2\x80\xA2 Pictures: emoji\n\nMore\n\nEnd");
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

    InstanceLocator::Bind<GameMode>(GameMode::Bible, true);
    panel->Show();
    Wait(0.5);
    Tap("MainScene/Canvas/GameModeSelectPanel/Panel/Items/AnimalsItem");
    EXPECT_EQ(InstanceLocator::Get<GameMode>(), GameMode::Animals);
    EXPECT_FALSE(Shown("MainScene/Canvas/GameModeSelectPanel"));
    EXPECT_TRUE(Shown("MainScene/Canvas/LevelSelectPanel"));
    auto* levelSelect = Get<LevelSelectPanelViewPresenter>("MainScene/Canvas/LevelSelectPanel");
    ASSERT_TRUE(levelSelect->CurrentChapter());
    EXPECT_EQ(levelSelect->CurrentChapter()->Number(), 1);
}
