// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Commons/ReviewManager.h"

// The review client of platforms without an app market service (desktop,
// browser): every request answers at once with ServiceNotAvailable.
class UnavailableReviewManager : public ReviewManager {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const std::shared_ptr<ReviewInfo>& info) override;
};
