// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

// The app market's in-app review, as the rate-app panel sees it: a request
// for a review flow, then its launch; each answers later with an error code
// (NoError = 0). Where no market service exists the platform's client
// answers every request with an error, so callers fall back to the market page.
enum class ReviewErrorCode { NoError = 0, ServiceNotAvailable = 1, ErrorRequestingFlow = 2, ErrorLaunchingFlow = 3 };

// The code's name, as written to the log.
std::string ReviewErrorCodeName(ReviewErrorCode code);

// What a successful request hands back; the launch needs it. Opaque to the game.
class ReviewInfo {
public:
    virtual ~ReviewInfo() = default;
};

// One call to the service; polled once per frame until done.
class ReviewOperation {
public:
    bool IsDone() const { return done; }
    ReviewErrorCode Error() const { return error; }
    // The review information of a successful request (null otherwise).
    const std::shared_ptr<ReviewInfo>& Result() const { return result; }

    void Complete(ReviewErrorCode code, std::shared_ptr<ReviewInfo> info = nullptr)
    {
        error = code;
        result = std::move(info);
        done = true;
    }

private:
    bool done = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::shared_ptr<ReviewInfo> result;
};

// The client of the review service.
class ReviewManager {
public:
    virtual ~ReviewManager() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const std::shared_ptr<ReviewInfo>& info) = 0;

    // The client for the running platform.
    static std::unique_ptr<ReviewManager> Create();
    // Replaces how clients are made (tests); empty restores the platform's. Returns the previous one.
    using Factory = std::function<std::unique_ptr<ReviewManager>()>;
    static Factory SetFactory(Factory factory);
};
