// The platform's in-app review: first request a review flow, which completes with review
// information or an error; then launch the flow with that information, which completes with
// an error code (NoError when all went well). Both complete on the main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sdk {

class InAppReview {
  public:
    enum class ErrorCode {
        NoError,
        NoReviewInfo,
        ServiceUnavailable,
        ErrorRequestingFlow,
        ErrorLaunchingFlow
    };

    struct ReviewInfo {
        std::string token;
    };

    using RequestDone = std::function<void(ErrorCode, std::optional<ReviewInfo>)>;
    using LaunchDone = std::function<void(ErrorCode)>;

    virtual ~InAppReview() = default;
    virtual void requestReviewFlow(RequestDone onDone) = 0;
    virtual void launchReviewFlow(const ReviewInfo& info, LaunchDone onDone) = 0;

    static const char* errorName(ErrorCode code) {
        switch (code) {
        case ErrorCode::NoError:
            return "NoError";
        case ErrorCode::NoReviewInfo:
            return "NoReviewInfo";
        case ErrorCode::ServiceUnavailable:
            return "ServiceUnavailable";
        case ErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
        }
        return "ServiceUnavailable";
    }
};

} // namespace sdk
