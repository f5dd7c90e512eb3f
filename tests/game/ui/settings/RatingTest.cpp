// The rating windows and the review flow they lead to: which answers start the review, what
// the flow logs, and that one flow runs at a time.
#include "game/ui/settings/SettingsFixture.h"

#include "engine/core/Log.h"
#include "game/core/PlatformHelper.h"
#include "game/ui/WindowHost.h"
#include "game/ui/settings/CongratulationsWindow.h"
#include "game/ui/settings/RateUsWindow.h"
#include "game/ui/settings/StoreReviewScript.h"

namespace {

using ErrorCode = sdk::InAppReview::ErrorCode;

// Follows an answer from a rating window to the store review. A button closes the window with a
// result, the host's callback turns a successful one into PlatformHelper::showSystemRateRequest(),
// and StoreReviewScript then requests a flow and launches it. The review double counts both calls,
// can fail either of them and can hold its answers back, which lets a test stop the flow halfway.
// The script has to be in the scene before a request is made; without it the request does nothing.
class RatingTest : public SettingsFixture {
  protected:
    enum class State { None, RateUs, Congratulations };

    void SetUp() override {
        SettingsFixture::SetUp();
        // The object carries the name the script itself declares, so that a request can reach it
        // from outside.
        auto* object = engine::GameObject::create(StoreReviewScript::OBJECT_NAME);
        mReview = &object->addComponent<StoreReviewScript>();
    }
    // The openers' rule: an agreed window asks for the review.
    WindowHost<State> mHost{[](State, bool successfully) {
        if (successfully)
            PlatformHelper::showSystemRateRequest();
    }};
    StoreReviewScript* mReview = nullptr;
};

TEST_F(RatingTest, OnlyYesAndDoneStartTheReviewAndEachStartsItOnce) {
    struct Case {
        State window;
        const char* button;
        int reviews;
    };
    // The close button and "no" end without a review; "yes" and "done" lead to exactly one.
    for (const Case& c : {Case{State::RateUs, "caption/close_button", 0},
                          Case{State::RateUs, "no_button", 0}, Case{State::RateUs, "yes_button", 1},
                          Case{State::Congratulations, "caption/close_button", 0},
                          Case{State::Congratulations, "done_button", 1}}) {
        SCOPED_TRACE(c.button);
        // One double serves all the cases, so its counts start from zero in each.
        review->calls().clear();
        // Both branches are cast to the base pointer because a conditional expression needs one
        // common type.
        std::shared_ptr<UIWindow> window =
            c.window == State::RateUs
                ? std::shared_ptr<UIWindow>(RateUsWindow::open(mHost, State::RateUs))
                : std::shared_ptr<UIWindow>(
                      CongratulationsWindow::open(mHost, State::Congratulations));
        ASSERT_NE(window, nullptr);
        frames(20);
        engine::LogCapture log;
        // Looked up once, before the first press: a closed window has no current panel, so a
        // second lookup would return null.
        engine::Button* answer = button(*window, c.button);
        ASSERT_NE(answer, nullptr);
        answer->press();
        answer->press(); // a second tap on the closing window does nothing
        // Time for the flow to run to its end and for the panel to fade before the next case opens
        // a window.
        frames(20);
        EXPECT_EQ(review->calls().count("RequestReviewFlow"), c.reviews);
        EXPECT_EQ(review->calls().count("LaunchReviewFlow"), c.reviews);
        EXPECT_EQ(log.count("launchFlowOperation.Error = NoError"), c.reviews) << log.text();
        EXPECT_FALSE(mReview->Running());
    }
}

TEST_F(RatingTest, WindowsShowTheirTextsInTheCurrentLanguage) {
    auto rate = RateUsWindow::open(mHost, State::RateUs);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(text(*rate, "body/text"), Game::Loc().getString("rateus.text"));
    EXPECT_EQ(text(*rate, "yes_button/text"), Game::Loc().getString("rateus.yes"));
    EXPECT_EQ(text(*rate, "no_button/text"), Game::Loc().getString("rateus.no"));
    auto congratulations = CongratulationsWindow::open(mHost, State::Congratulations);
    ASSERT_NE(congratulations, nullptr);
    EXPECT_EQ(text(*congratulations, "caption/text"),
              Game::Loc().getString("congratulations.title"));
    EXPECT_EQ(text(*congratulations, "body/text"), Game::Loc().getString("congratulations.text"));
    EXPECT_EQ(text(*congratulations, "done_button/text"),
              Game::Loc().getString("congratulations.rate"));
}

TEST_F(RatingTest, FailuresAreLoggedByTheirCodeNameAndEndTheFlow) {
    struct Case {
        ErrorCode request;
        ErrorCode launch;
        int launches;
        const char* line;
    };
    // In the first two rows the launch would succeed, so zero launches can only come from the
    // failed request. In the last row the request succeeds and the launch itself fails, hence one
    // launch.
    for (const Case& c : {Case{ErrorCode::ServiceUnavailable, ErrorCode::NoError, 0,
                               "requestReviewFlowOperation.Error = ServiceUnavailable"},
                          Case{ErrorCode::ErrorRequestingFlow, ErrorCode::NoError, 0,
                               "requestReviewFlowOperation.Error = ErrorRequestingFlow"},
                          Case{ErrorCode::NoError, ErrorCode::ErrorLaunchingFlow, 1,
                               "launchFlowOperation.Error = ErrorLaunchingFlow"}}) {
        SCOPED_TRACE(c.line);
        review->calls().clear();
        review->requestResult = c.request;
        review->launchResult = c.launch;
        engine::LogCapture log;
        PlatformHelper::showSystemRateRequest();
        frames(3);
        EXPECT_EQ(review->calls().count("LaunchReviewFlow"), c.launches);
        EXPECT_TRUE(log.contains(c.line)) << log.text();
        EXPECT_FALSE(mReview->Running());
        // The info is dropped after a failure as well, including the last case, where the request
        // had already delivered one.
        EXPECT_FALSE(mReview->ReviewInfo().has_value());
    }
}

TEST_F(RatingTest, ASecondRequestWhileAFlowRunsIsIgnored) {
    // In manual mode the double keeps its answers until releaseAll(), which leaves the flow
    // running between the steps below.
    review->delivery().setMode(sdk::Delivery::Mode::Manual);
    mReview->rate();
    mReview->rate();
    // The third request takes the way the windows use, and it too must find the flow running:
    // three requests, one call.
    PlatformHelper::showSystemRateRequest();
    frames(2);
    EXPECT_EQ(review->calls().count("RequestReviewFlow"), 1);
    // Delivers the answer to the request. The script stores the info and launches, and the second
    // release then ends the flow.
    review->delivery().releaseAll();
    frames(2);
    EXPECT_TRUE(mReview->ReviewInfo().has_value()); // launched, waiting for the flow
    review->delivery().releaseAll();
    frames(2);
    EXPECT_FALSE(mReview->Running());
    mReview->rate(); // a new flow once the last one ended
    // Counted without a frame in between, since rate() makes its request at once.
    EXPECT_EQ(review->calls().count("RequestReviewFlow"), 2);
}

TEST_F(RatingTest, WithoutTheReviewObjectAgreeingDoesNothing) {
    // Destruction takes effect by the end of the frame. From then on mReview dangles, so the test
    // looks at the double alone.
    engine::GameObject::destroy(&mReview->gameObject());
    frames(1);
    auto rate = RateUsWindow::open(mHost, State::RateUs);
    ASSERT_NE(rate, nullptr);
    press(*rate, "yes_button");
    frames(5);
    EXPECT_EQ(review->calls().count("RequestReviewFlow"), 0);
}

} // namespace
