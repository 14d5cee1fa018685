// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Panels/RateAppPanelViewPresenter.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/FrameTask.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Ui/ScreenStack.h"
#include "Scripts/Commons/AppSettings.h"
#include "Scripts/Localizations/LocalizationTerms.h"

#include <fmt/format.h>

using Platform::Application;
using Platform::Ref;
using Platform::WaitInstruction;

namespace {
// Lets the user rate the app, write a feedback mail or close the panel. The rate button starts a
// ReviewTask, which requests and launches the review across several frames and turns to the market
// page when a step fails. The reviewCalled flag, cleared by Setup and set by a launch without
// error, decides whether a press runs that task or opens the market page at once. Page and mail
// addresses are built from the platform, the application's data and the settings, and an empty
// setting can hide a button.
std::string DeviceTypeName(Platform::DeviceType type)
{
    switch (type) {
    case Platform::DeviceType::Desktop:
        return "Desktop";
    case Platform::DeviceType::Handheld:
        return "Handheld";
    // Breaks out instead of returning, so a value outside the enumerators also ends at the final
    // return.
    case Platform::DeviceType::Unknown:
        break;
    }
    return "Unknown";
}
}  // namespace

// Requests a review flow, waits for it, launches it and waits again; a
// failure at either step is logged and answered with the market page. It
// runs on the panel, so hiding the panel ends it and nothing opens then.
class RateAppPanelViewPresenter::ReviewTask final : public Platform::FrameTask {
public:
    explicit ReviewTask(RateAppPanelViewPresenter& panel) : panel(&panel) {}

    bool MoveNext() override
    {
        // The step moves on before its case runs, so each resume takes the next one: 0 requests, 1
        // checks the request and launches, 2 checks the launch. Returning true waits on Current();
        // returning false ends the task.
        switch (step++) {
        case 0:
            operation = Manager().RequestReviewFlow();
            return Wait();
        case 1:
            // Here operation is still the finished request. Its error and result must be read
            // before the launch replaces it.
            if (operation->Error() != ReviewErrorCode::NoError) {
                Fail("Error requesting the review: {0}");
                return false;
            }
            panel->playReviewInfo = operation->Result();
            operation = Manager().LaunchReviewFlow(panel->playReviewInfo);
            return Wait();
        case 2:
            if (operation->Error() != ReviewErrorCode::NoError) {
                Fail("Error launching the review: {0}");
            } else {
                // The service shows its dialog at most once in a while; until the
                // panel opens again, the rate button goes to the market page.
                panel->reviewCalled = 1;
            }
            return false;
        default:
            return false;
        }
    }
    const WaitInstruction* Current() const override { return &wait; }

private:
    ReviewManager& Manager()
    {
        // OnFirstFrame normally creates the manager; this covers a task that runs while the panel
        // has none.
        if (!panel->reviewManager) {
            panel->reviewManager = ReviewManager::Create();
        }
        return *panel->reviewManager;
    }
    bool Wait()
    {
        // The condition holds its own shared pointer instead of capturing the task, so the
        // operation it polls stays alive even when the member is replaced.
        std::shared_ptr<ReviewOperation> waited = operation;
        wait = WaitInstruction::Until([waited] { return waited->IsDone(); });
        return true;
    }
    void Fail(const char* message)
    {
        // The format string arrives as a parameter, so fmt can check it only at run time: a
        // message may use no placeholder beyond {0}, or formatting throws.
        Platform::Log::Error(fmt::format(fmt::runtime(message), ReviewErrorCodeName(operation->Error())));
        OpenMarketPage();
    }

    Ref<RateAppPanelViewPresenter> panel;
    std::shared_ptr<ReviewOperation> operation;
    WaitInstruction wait;
    int step = 0;
};

void RateAppPanelViewPresenter::Describe(Platform::FieldList<RateAppPanelViewPresenter>& fields)
{
    fields.Field("grayOverlayButton", &RateAppPanelViewPresenter::grayOverlayButton)
        .Field("appStoreButton", &RateAppPanelViewPresenter::appStoreButton)
        .Field("emailButton", &RateAppPanelViewPresenter::emailButton)
        .Field("emailHint", &RateAppPanelViewPresenter::emailHint)
        .Field("noThanksButton", &RateAppPanelViewPresenter::noThanksButton);
}

void RateAppPanelViewPresenter::OnCreated()
{
    // The overlay shares its handler with the no-thanks button, so touching either one just pops
    // the panel.
    grayOverlayButton->onClick.Bind(this, &RateAppPanelViewPresenter::OnClose);
    appStoreButton->onClick.Bind(this, &RateAppPanelViewPresenter::OnAppStoreButton);
    noThanksButton->onClick.Bind(this, &RateAppPanelViewPresenter::OnClose);
    emailButton->onClick.Bind(this, &RateAppPanelViewPresenter::OnEmailButton);
}

void RateAppPanelViewPresenter::OnFirstFrame() { reviewManager = ReviewManager::Create(); }

void RateAppPanelViewPresenter::Setup()
{
    // Each opening gets a new try at the review flow, whatever happened the last time.
    reviewCalled = 0;
    // A way that leads nowhere is not offered: without a store page or a
    // support address, its button is hidden.
    appStoreButton->Owner().SetActive(!MarketPageAddress().empty());
    const bool canWrite = !AppSettings::Text("SUPPORT_EMAIL").empty();
    emailButton->Owner().SetActive(canWrite);
    emailHint->SetActive(canWrite);
}

bool RateAppPanelViewPresenter::HasAnyAction()
{
    // Has to test the same two conditions as Setup; if they drifted apart, this could promise an
    // action while both buttons are hidden.
    return !MarketPageAddress().empty() || !AppSettings::Text("SUPPORT_EMAIL").empty();
}

void RateAppPanelViewPresenter::OnClose() { Platform::ScreenStack::Of(Owner()).Pop(Owner()); }

std::string RateAppPanelViewPresenter::StorePageAddress(Platform::RuntimePlatform platform, const std::string& identifier,
                                                        const std::string& homepage)
{
    // Android and Linux always give a non-empty address because of the scheme prefix. The other
    // platforms give the homepage as passed in, and an empty one makes Setup hide the store
    // button.
    switch (platform) {
    case Platform::RuntimePlatform::Android:
        return "market://details?id=" + identifier;
    case Platform::RuntimePlatform::LinuxDesktop:
        // The software centre's page of the app (GNOME Software and Discover
        // take appstream: addresses).
        return "appstream:" + identifier;
    case Platform::RuntimePlatform::IPhone:
    case Platform::RuntimePlatform::WindowsDesktop:
    case Platform::RuntimePlatform::MacDesktop:
    case Platform::RuntimePlatform::WebBrowser:
        break;
    }
    return homepage;
}

std::string RateAppPanelViewPresenter::MarketPageAddress()
{
    return StorePageAddress(Application::Platform(), Application::Identifier(), AppSettings::Text("HOMEPAGE_URL"));
}

void RateAppPanelViewPresenter::OpenMarketPage() { Application::OpenUrl(MarketPageAddress()); }

void RateAppPanelViewPresenter::OnAppStoreButton()
{
    // Still 0 after a failed request or launch, so the next press tries the review again; only a
    // launch without error sends later presses straight to the market page.
    if (reviewCalled != 0) {
        OpenMarketPage();
        return;
    }
    StartTask(std::make_unique<ReviewTask>(*this));
}

std::string RateAppPanelViewPresenter::MyEscapeURL(const std::string& text)
{
    std::string escaped = Application::EscapeUrl(text);
    std::string result;
    // Only a starting size: each replaced plus sign makes the result two characters longer than
    // the escaped text.
    result.reserve(escaped.size());
    for (char c : escaped) {
        // In a mailto address a plus sign stands for itself and not for a space, so an escaped
        // "a+b" has to become "a%20b" or the mail would show the plus.
        if (c == '+') {
            result += "%20";
        } else {
            result += c;
        }
    }
    return result;
}

std::string RateAppPanelViewPresenter::FeedbackMailAddress()
{
    const std::string hyphens(41, '-');
    std::string subject = MyEscapeURL(Application::ProductName() + " " + Application::Version());
    // The whole body is escaped in one go, so line breaks, ampersands or equals signs in the
    // device data cannot cut the query short. Two lines of 41 hyphens frame that data below the
    // localized message.
    std::string body = MyEscapeURL(Platform::Localization::Term(std::string(LocalizationTerms::EMAIL_MESSAGE)) + "\n\n" + hyphens +
                                   "\nDevice Model: " + Application::DeviceModel() +
                                   "\nDevice Type: " + DeviceTypeName(Application::Device()) +
                                   "\nOS: " + Application::OperatingSystem() +
                                   "\nLanguage: " + Platform::Localization::CurrentLanguage() +
                                   "\nAppID: " + Application::Identifier() + "\n" + hyphens);
    return "mailto:" + AppSettings::Text("SUPPORT_EMAIL") + "?subject=" + subject + "&body=" + body;
}

void RateAppPanelViewPresenter::OnEmailButton()
{
    // The mail address is opened first and the panel popped after it, so this button closes the
    // panel without a further touch.
    Application::OpenUrl(FeedbackMailAddress());
    OnClose();
}

STORY_COMPONENT(RateAppPanelViewPresenter, "RateAppPanelViewPresenter")
