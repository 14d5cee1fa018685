// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Application.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/Button.h"
#include "Scripts/Commons/ReviewManager.h"

#include <cstdint>
#include <memory>
#include <string>

// The pop-up that asks a parent to rate the app: the in-app review (falling
// back to the app's store page whenever the review service fails), a
// feedback e-mail with the device's facts, or no thanks. A way this build
// has no address for is hidden.
class RateAppPanelViewPresenter : public Platform::Behaviour {
public:
    // Clears the review-requested flag and shows the ways this build has an
    // address for; called at each opening.
    void Setup();
    // Whether the panel has anything to offer but "no thanks".
    static bool HasAnyAction();

    // The platform's URL escaping with every "+" (a space) as "%20", as mail clients expect.
    static std::string MyEscapeURL(const std::string& text);
    // The feedback e-mail's "mailto:" address in the current language.
    static std::string FeedbackMailAddress();
    // Where the app is rated on the platform: the Android market, the
    // software centre on Linux, else the project's page ("" when none is set).
    static std::string StorePageAddress(Platform::RuntimePlatform platform, const std::string& identifier,
                                        const std::string& homepage);
    // The store page of the running platform.
    static std::string MarketPageAddress();

    static void Describe(Platform::FieldList<RateAppPanelViewPresenter>& fields);

protected:
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    class ReviewTask;

    void OnClose();
    void OnAppStoreButton();
    void OnEmailButton();
    static void OpenMarketPage();

    Platform::Ref<Platform::Button> grayOverlayButton;
    Platform::Ref<Platform::Button> appStoreButton;
    Platform::Ref<Platform::Button> emailButton;
    // The line that asks parents to write to us, hidden with the e-mail button.
    Platform::Ref<Platform::SceneObject> emailHint;
    Platform::Ref<Platform::Button> noThanksButton;
    std::unique_ptr<ReviewManager> reviewManager;
    std::shared_ptr<ReviewInfo> playReviewInfo;
    std::int32_t reviewCalled = 0;
};
