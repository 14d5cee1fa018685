// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/UnavailableReviewManager.h"

namespace {
// Answers both review calls with an operation that is already complete, carrying
// ServiceNotAvailable and no review information, so a caller polling IsDone sees the error at
// once.
std::shared_ptr<ReviewOperation> Unavailable()
{
    auto operation = std::make_shared<ReviewOperation>();
    operation->Complete(ReviewErrorCode::ServiceNotAvailable);
    return operation;
}
}  // namespace

std::shared_ptr<ReviewOperation> UnavailableReviewManager::RequestReviewFlow() { return Unavailable(); }

std::shared_ptr<ReviewOperation> UnavailableReviewManager::LaunchReviewFlow(const std::shared_ptr<ReviewInfo>&) { return Unavailable(); }
