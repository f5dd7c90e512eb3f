// Sequences: when each wait resumes within the frame, nested tasks, and the ownership rules
// (they end with their component and stop when its object is deactivated).
#include "SceneFixture.h"

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <stdexcept>

using namespace engine;
using enginetest::SceneTest;
using Lines = std::vector<std::string>;

namespace {
std::vector<std::string> gSteps;

// Notes when its coroutine frame is destroyed, to prove a stopped sequence is really gone.
struct FrameGuard {
    bool* flag;
    ~FrameGuard() { *flag = true; }
};

struct Player : Component {
    int mFrameOfUpdate = 0;
    void update(float) override { gSteps.push_back("update"); }

    Task waits() {
        gSteps.push_back("begin");
        co_await nextFrame();
        gSteps.push_back(logLine("next@", Time::frameCount()));
        co_await endOfFrame();
        gSteps.push_back(logLine("eof@", Time::frameCount()));
        co_await wait(0.5f);
        gSteps.push_back(logLine("wait@", Time::frameCount()));
    }
    Task inner(int n) {
        for (int i = 0; i < n; ++i) {
            gSteps.push_back(logLine("inner", i));
            co_await nextFrame();
        }
    }
    Task outer() {
        co_await inner(2);
        gSteps.push_back("after inner");
        co_await inner(0); // an empty nested task goes straight through
        gSteps.push_back("done");
    }
    Task guarded(bool* destroyed) {
        // Lives in the coroutine frame. The loop never ends, so the flag can be set only by the
        // frame being destroyed while suspended.
        FrameGuard guard{destroyed};
        while (true)
            co_await nextFrame();
    }
    Task failing() {
        // Puts the throw in a later frame, so it arises during an engine step rather than inside
        // startSequence.
        co_await nextFrame();
        throw std::runtime_error("broken content");
    }
    // Takes the address of the handle, which has no value until startSequence returns. The first
    // wait gives the test time to store it before it is used.
    Task stopsItself(SequenceHandle* self) {
        co_await nextFrame();
        // A stop from inside cannot destroy the frame that is executing, so the body goes on to
        // its next co_await and is not resumed after it.
        stopSequence(*self);
        gSteps.push_back("still running until the next wait");
        co_await nextFrame();
        gSteps.push_back("never");
    }
};
} // namespace

class SequenceTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        gSteps.clear();
        player = &GameObject::create("player")->addComponent<Player>();
    }
    Player* player = nullptr;
};

TEST_F(SequenceTest, WaitsResumeAtTheirPlaceInTheFrame) {
    SequenceHandle h = player->startSequence(player->waits());
    EXPECT_EQ(gSteps, (Lines{"begin"})); // runs at once up to its first wait
    frames(1);
    // Updates come before the nextFrame resumption, and endOfFrame resumes later in that same
    // frame, so both carry frame number 1.
    EXPECT_EQ(gSteps, (Lines{"begin", "update", "next@1", "eof@1"}));
    gSteps.clear();
    // The wait began at the end of frame 1. Frames 2 to 5 give it 0.4 s and frame 6 completes the
    // 0.5 s, hence wait@6.
    frames(4); // 0.4 s of the 0.5 s wait
    EXPECT_EQ(gSteps, (Lines{"update", "update", "update", "update"}));
    EXPECT_TRUE(h.running());
    gSteps.clear();
    frames(1);
    EXPECT_EQ(gSteps, (Lines{"update", "wait@6"}));
    EXPECT_FALSE(h.running());
}

TEST_F(SequenceTest, ScaledAndRealtimeWaitsAndPredicates) {
    bool open = false;
    int resumed = 0;
    // The lambdas are kept in locals because a coroutine reaches its captures through the closure
    // object, which must therefore live until the coroutine ends. Each sets its own bit, so one
    // number tells which have finished.
    auto scaled = [&]() -> Task {
        co_await wait(0.2f);
        resumed |= 1;
    };
    auto real = [&]() -> Task {
        co_await waitRealtime(0.2f);
        resumed |= 2;
    };
    auto gate = [&]() -> Task {
        co_await waitUntil([&] { return open; });
        co_await waitWhile([&] { return !open; }); // already false: no suspension
        resumed |= 4;
    };
    player->startSequence(scaled());
    player->startSequence(real());
    player->startSequence(gate());
    Time::setTimeScale(0.0f);
    // Three frames give 0.3 s of real time, past the 0.2 s wait, but no game time, so bit 2 alone
    // is set.
    frames(3);
    EXPECT_EQ(resumed, 2); // a paused game still runs realtime waits
    Time::setTimeScale(1.0f);
    // Now 0.2 s of game time passes and adds bit 1, giving 3; the gate adds 4 once open is true,
    // giving 7.
    frames(2);
    EXPECT_EQ(resumed, 3);
    open = true;
    frames(1);
    EXPECT_EQ(resumed, 7);
    EXPECT_EQ(SequenceRunner::count(), 0u);
}

TEST_F(SequenceTest, NestedTasksRunToTheirEndInsideTheSequence) {
    SequenceHandle h = player->startSequence(player->outer());
    frames(3);
    gSteps.erase(std::remove(gSteps.begin(), gSteps.end(), "update"), gSteps.end());
    EXPECT_EQ(gSteps, (Lines{"inner0", "inner1", "after inner", "done"}));
    EXPECT_FALSE(h.running());
}

TEST_F(SequenceTest, SequencesEndWithTheirOwnerAndStopOnDeactivation) {
    bool destroyedByDeactivation = false, destroyedWithOwner = false, destroyedByStop = false;
    SequenceHandle a = player->startSequence(player->guarded(&destroyedByDeactivation));
    frames(1);
    player->gameObject().setActive(false);
    EXPECT_TRUE(destroyedByDeactivation);
    EXPECT_FALSE(a.running());

    // An inactive object cannot start one.
    LogCapture log;
    SequenceHandle refused = player->startSequence(player->guarded(&destroyedWithOwner));
    EXPECT_FALSE(refused.running());
    EXPECT_TRUE(log.contains("sequence not started"));
    // The refused call was given this flag too; clearing it means that a later true comes from
    // sequence c.
    destroyedWithOwner = false;

    player->gameObject().setActive(true);
    SequenceHandle b = player->startSequence(player->guarded(&destroyedByStop));
    // Unlike a stop from inside, this one finds the sequence suspended and destroys its frame at
    // once, with no engine step needed.
    player->stopSequence(b);
    EXPECT_TRUE(destroyedByStop);

    SequenceHandle c = player->startSequence(player->guarded(&destroyedWithOwner));
    // Disabling the component alone does not stop its sequences.
    player->setEnabled(false);
    frames(1);
    EXPECT_TRUE(c.running());
    GameObject::destroy(&player->gameObject());
    frames(1);
    EXPECT_TRUE(destroyedWithOwner);
    EXPECT_FALSE(c.running());
    EXPECT_EQ(SequenceRunner::count(), 0u);
}

TEST_F(SequenceTest, ASequenceMayStopItselfAndAFailingOneIsLogged) {
    SequenceHandle self;
    self = player->startSequence(player->stopsItself(&self));
    frames(3);
    EXPECT_NE(std::find(gSteps.begin(), gSteps.end(), "still running until the next wait"),
              gSteps.end());
    EXPECT_EQ(std::find(gSteps.begin(), gSteps.end(), "never"), gSteps.end());

    LogCapture log;
    SequenceHandle failing = player->startSequence(player->failing());
    // The exception is caught and logged, so it does not pass out of frames(), and the sequence is
    // removed like a finished one.
    frames(2);
    EXPECT_TRUE(log.contains("sequence failed: broken content"));
    EXPECT_FALSE(failing.running());
    EXPECT_EQ(SequenceRunner::count(), 0u);
}
