// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/ReviewManager.h"

#include "Scripts/Commons/UnavailableReviewManager.h"

namespace {
// Hands out the review client: the one made by the factory given to SetFactory, or an
// UnavailableReviewManager while that factory is empty. The factory is a function-local static,
// built on first use, which Create and SetFactory share.
ReviewManager::Factory& CurrentFactory()
{
    static ReviewManager::Factory factory;
    return factory;
}
}  // namespace

std::string ReviewErrorCodeName(ReviewErrorCode code)
{
    switch (code) {
    case ReviewErrorCode::NoError:
        return "NoError";
    case ReviewErrorCode::ServiceNotAvailable:
        return "ServiceNotAvailable";
    case ReviewErrorCode::ErrorRequestingFlow:
        return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
        return "ErrorLaunchingFlow";
    }
    // Reached for a value outside the enumerators, which is then written as its number.
    return std::to_string(static_cast<int>(code));
}

std::unique_ptr<ReviewManager> ReviewManager::Create()
{
    if (auto& factory = CurrentFactory()) {
        return factory();
    }
    // No platform of this build has a market review service yet.
    return std::make_unique<UnavailableReviewManager>();
}

ReviewManager::Factory ReviewManager::SetFactory(Factory factory)
{
    Factory previous = std::move(CurrentFactory());
    CurrentFactory() = std::move(factory);
    return previous;
}
