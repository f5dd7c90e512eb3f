// The Animator on real scene objects, driven through the engine's frames: triggers, booleans,
// named states, speed, the finished event, clip events, cross-fades and the properties tracks
// write (position, active, alpha).
#include "engine/anim/Animator.h"
#include "engine/anim/AlphaTarget.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Runs an Animator on a root object whose children, camera and marker, are the targets that the
// clip paths name. The fixture puts these clips and the controller into in-memory resources,
// attaches the Animator and steps one frame, so tests begin in idle. Triggers, bools and floats
// only take effect in a later frame, while play() switches state and writes the pose inside the
// call. A frame advances the current clip first and then looks at transitions, so a state entered
// by a transition shows its time 0 in that frame.
const char* IDLE = R"(<clip length="1" loop="true">
  <track property="position.x"><key t="0" v="0"/></track>
</clip>)";

// The camera child flies from z -10 to 0 in one second; the marker switches off half-way.
const char* FLY = R"(<clip length="1">
  <track path="camera" property="position"><key t="0" v="0,0,-10"/><key t="1" v="0,0,0"/></track>
  <track path="marker" property="active"><key t="0" v="true"/><key t="0.5" v="false"/></track>
  <event t="0.5" name="halfway"/>
</clip>)";

// One key makes a constant track: z is 10 at every time, which keeps the cross-fade sums simple.
const char* HOLD = R"(<clip length="1">
  <track path="camera" property="position.z"><key t="0" v="10"/></track>
</clip>)";

// Over this one-second clip alpha equals the time, so starting at 0.25 must give an alpha of 0.25.
const char* FADE = R"(<clip length="1" loop="true">
  <track path="camera" property="alpha"><key t="0" v="0"/><key t="1" v="1"/></track>
</clip>)";

// "pressed" names both a parameter and a state; the two are looked up separately. The blend
// transition has a duration and so cross-fades, while the others switch at once. hold has no exit
// of its own, so it lasts until a trigger or play() leaves it.
const char* CONTROLLER = R"(<controller default="idle">
  <parameter name="go" type="trigger"/>
  <parameter name="blend" type="trigger"/>
  <parameter name="pressed" type="bool"/>
  <parameter name="level" type="float"/>
  <state name="idle" clip="anim/t_idle"/>
  <state name="fly" clip="anim/t_fly"/>
  <state name="hold" clip="anim/t_hold"/>
  <state name="pressed" clip="anim/t_hold"/>
  <state name="fade" clip="anim/t_fade"/>
  <state name="high"/>
  <transition from="any" to="fly" trigger="go"/>
  <transition from="any" to="hold" trigger="blend" duration="0.5"/>
  <transition from="fly" to="idle" exitTime="1"/>
  <transition from="idle" to="pressed" if="pressed"/>
  <transition from="pressed" to="idle" ifNot="pressed"/>
  <transition from="idle" to="high"><condition parameter="level" mode="greater" threshold="0.5"/></transition>
</controller>)";

// Takes an animated alpha through the interface.
class Fader : public Component, public AlphaTarget {
  public:
    const char* typeName() const override { return "TestFader"; }
    void setAnimatedAlpha(float a) override { alpha = a; }
    // Starts outside the 0 to 1 range, so a value that was never written can't pass for an
    // animated one.
    float alpha = -1;
};

// Has an alpha only through a binding registered by type name.
class Tinted : public Component {
  public:
    // Must match the name given to AlphaTarget::bind, which is how the binding finds this type.
    const char* typeName() const override { return "TestTinted"; }
    Color color{1, 0, 0, 1};
};

class AnimatorTest : public ::testing::Test {
  protected:
    // Caches are emptied before the resources are registered, so no clip loaded by an earlier test
    // is reused. The resources must be in place before the controller is set and the first frame
    // runs.
    void SetUp() override {
        Engine::initialize();
        AnimationClip::clearCache();
        AnimatorController::clearCache();
        Resources::setMemory("anim/t_idle", IDLE);
        Resources::setMemory("anim/t_fly", FLY);
        Resources::setMemory("anim/t_hold", HOLD);
        Resources::setMemory("anim/t_fade", FADE);
        Resources::setMemory("anim/t_controller", CONTROLLER);
        root = GameObject::create("camera_object");
        // Child names are part of the test data: tracks find their targets by the paths "camera"
        // and "marker".
        camera = GameObject::create("camera", &root->transform());
        marker = GameObject::create("marker", &root->transform());
        animator = &root->addComponent<Animator>();
        animator->setController("anim/t_controller");
        Engine::step(DT);
    }
    // Resources, caches and the time scale outlive a single test, so they are put back here. One
    // test sets the scale to 0, which would freeze the animation in those that follow.
    void TearDown() override {
        Engine::shutdown();
        Time::setTimeScale(1);
        Resources::clearMemory();
        AnimationClip::clearCache();
        AnimatorController::clearCache();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::step(DT);
    }
    float cameraZ() const { return camera->transform().localPosition().z; }

    // A quarter second is exact in binary, so times add up without rounding and events land on
    // their exact frame. Four steps cover a one-second clip.
    static constexpr float DT = 0.25f;
    // Plain pointers to objects created in SetUp; the fixture never deletes them itself.
    GameObject* root = nullptr;
    GameObject* camera = nullptr;
    GameObject* marker = nullptr;
    Animator* animator = nullptr;
};

} // namespace

TEST_F(AnimatorTest, TriggerStartsItsStateOnceAndIsConsumed) {
    EXPECT_TRUE(animator->isInState("idle"));
    animator->setTrigger("go");
    // This frame takes the trigger and enters fly at time 0, so z is still -10. The next one moves
    // it to -10 + 10 * 0.25 = -7.5.
    frames(1);
    EXPECT_TRUE(animator->isInState("fly"));
    EXPECT_FLOAT_EQ(cameraZ(), -10.0f);
    frames(1);
    EXPECT_FLOAT_EQ(cameraZ(), -7.5f);
    frames(1); // the consumed trigger does not restart the state
    EXPECT_FLOAT_EQ(cameraZ(), -5.0f);
    EXPECT_FLOAT_EQ(animator->currentStateNormalizedTime(), 0.5f);

    animator->setTrigger("go");
    // Withdrawn before a frame could see it, so fly goes on from -5 to -2.5 and does not restart
    // at -10.
    animator->resetTrigger("go");
    frames(1);
    EXPECT_FLOAT_EQ(cameraZ(), -2.5f);
}

TEST_F(AnimatorTest, ExitTimeReturnsAndTheFinishedEventComesOnce) {
    std::vector<std::string> finished;
    auto connection = animator->onStateFinished.subscribe([&](const std::string& name) {
        // idle is the looping default state, and only the end of fly matters here.
        if (name != "idle")
            finished.push_back(name);
    });
    animator->setTrigger("go");
    // The first frame enters fly at 0 and three more bring it to 0.75, just short of the end.
    frames(4);
    EXPECT_TRUE(animator->isInState("fly"));
    EXPECT_TRUE(finished.empty());
    frames(1); // the clip reaches its end: finished, and the exit-time transition fires
    EXPECT_EQ(finished, std::vector<std::string>{"fly"});
    EXPECT_TRUE(animator->isInState("idle"));
    // idle's clip only writes the root's position.x, so nothing moves the camera afterwards.
    EXPECT_FLOAT_EQ(cameraZ(), 0.0f); // the last pose of the clip stays
    frames(8);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(AnimatorTest, BooleansAndFloatsDriveTransitionsBothWays) {
    animator->setBool("pressed", true);
    EXPECT_TRUE(animator->getBool("pressed"));
    frames(1);
    EXPECT_TRUE(animator->isInState("pressed"));
    frames(2); // a bool is not consumed
    EXPECT_TRUE(animator->isInState("pressed"));
    animator->setBool("pressed", false);
    frames(1);
    EXPECT_TRUE(animator->isInState("idle"));

    animator->setFloat("level", 0.4f);
    frames(1);
    EXPECT_TRUE(animator->isInState("idle"));
    // The threshold is 0.5: 0.4 left the animator in idle, 0.6 lets it through.
    animator->setFloat("level", 0.6f);
    EXPECT_FLOAT_EQ(animator->getFloat("level"), 0.6f);
    frames(1);
    EXPECT_TRUE(animator->isInState("high"));
}

TEST_F(AnimatorTest, PlayJumpsToANamedStateAtOnce) {
    // At 0.75 z is -10 + 7.5 = -2.5, and the marker is past its switch-off key at 0.5.
    animator->play("fly", 0.75f);
    EXPECT_TRUE(animator->isInState("fly"));
    EXPECT_FLOAT_EQ(cameraZ(), -2.5f); // applied without waiting for a frame
    EXPECT_FALSE(marker->activeSelf());
    // Playing the current state again restarts it from 0, where the marker's first key turns it
    // back on.
    animator->play("fly");
    EXPECT_TRUE(marker->activeSelf());

    LogCapture log;
    animator->play("nowhere");
    animator->play("nowhere");
    // An unknown name leaves the running state alone.
    EXPECT_TRUE(animator->isInState("fly"));
    EXPECT_EQ(log.count("no state \"nowhere\" to play"), 1);
}

TEST_F(AnimatorTest, SpeedScalesTimeAndUnscaledModeIgnoresTheTimeScale) {
    animator->setSpeed(2);
    animator->setTrigger("go");
    frames(1);
    // The first frame entered fly at 0; this one adds 0.25 * 2 = 0.5.
    frames(1);
    EXPECT_FLOAT_EQ(animator->currentStateNormalizedTime(), 0.5f);
    animator->setSpeed(0); // how a button's idle animation is stopped
    frames(3);
    EXPECT_FLOAT_EQ(animator->currentStateNormalizedTime(), 0.5f);

    animator->setSpeed(1);
    Time::setTimeScale(0);
    frames(1);
    EXPECT_FLOAT_EQ(animator->currentStateNormalizedTime(), 0.5f);
    animator->setUpdateMode(Animator::UpdateMode::UnscaledTime);
    // The time scale is still 0, but unscaled mode takes the full step: 0.5 + 0.25 = 0.75.
    frames(1);
    EXPECT_FLOAT_EQ(animator->currentStateNormalizedTime(), 0.75f);
}

TEST_F(AnimatorTest, ClipEventsCallTheirHandlers) {
    int halfway = 0;
    animator->addEventHandler("halfway", [&] { ++halfway; });
    animator->setTrigger("go");
    // Enter at 0, then 0.25: the event at 0.5 has not been reached. The next frame lands on it
    // exactly, and the marker's key there applies too.
    frames(2);
    EXPECT_EQ(halfway, 0);
    EXPECT_TRUE(marker->activeSelf());
    frames(1);
    EXPECT_EQ(halfway, 1);
    EXPECT_FALSE(marker->activeSelf());
    frames(3);
    EXPECT_EQ(halfway, 1);

    // A handler may switch states; the event pass ends there.
    animator->addEventHandler("halfway", [&] {
        // Registering under the same name replaces the earlier handler. Were both called, this
        // pass would take the count from 1 to 3 and not to 2.
        ++halfway;
        animator->play("hold");
    });
    animator->setTrigger("go");
    frames(3);
    EXPECT_EQ(halfway, 2);
    EXPECT_TRUE(animator->isInState("hold"));

    LogCapture log;
    animator->removeEventHandler("halfway");
    animator->setTrigger("go");
    // Enough frames to pass half-way once and be back in idle, so one log line is expected.
    frames(8);
    EXPECT_EQ(log.count("no handler for clip event \"halfway\""), 1);
}

TEST_F(AnimatorTest, CrossFadeBlendsTheSharedChannels) {
    animator->play("fly"); // camera z -10, moving towards 0
    animator->setTrigger("blend");
    frames(1); // fly advanced to 0.25 (z -7.5), then the fade to hold (z 10) starts
    EXPECT_TRUE(animator->isInState("hold"));
    EXPECT_TRUE(animator->isInTransition());
    // The fade starts with no weight on hold, so the pose is still purely fly's.
    EXPECT_FLOAT_EQ(cameraZ(), -7.5f);
    frames(1); // half-way: fly at 0.5 (z -5), hold at 10
    // One 0.25 s frame of a 0.5 s fade gives each side half the weight: (-5 + 10) / 2 = 2.5.
    EXPECT_NEAR(cameraZ(), 2.5f, 1e-4f);
    frames(1);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_FLOAT_EQ(cameraZ(), 10.0f);
}

TEST_F(AnimatorTest, AlphaReachesInterfaceAndBoundComponents) {
    Fader& fader = camera->addComponent<Fader>();
    animator->play("fade", 0.5f);
    EXPECT_FLOAT_EQ(fader.alpha, 0.5f);

    GameObject::destroy(&fader);
    frames(1);
    Tinted& tinted = camera->addComponent<Tinted>();
    // The cast relies on the binding being called only for components with this type name.
    AlphaTarget::bind("TestTinted",
                      [](Component& c, float a) { static_cast<Tinted&>(c).color.a = a; });
    animator->play("fade", 0.25f);
    EXPECT_FLOAT_EQ(tinted.color.a, 0.25f);
    // The binding writes alpha alone; the red channel must come through unchanged.
    EXPECT_FLOAT_EQ(tinted.color.r, 1.0f);
    // Bindings are global and TearDown does not remove them. With this one gone, the component
    // offers no alpha, which the last check needs.
    AlphaTarget::unbind("TestTinted");

    LogCapture log;
    animator->play("fade", 0.5f);
    EXPECT_TRUE(log.contains("has nothing with an alpha"));
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndMissingContentIsHarmless) {
    LogCapture log;
    animator->setTrigger("camfly9");
    animator->setTrigger("camfly9");
    animator->setBool("go", true); // a trigger, not a bool
    EXPECT_EQ(log.count("no parameter \"camfly9\""), 1);
    EXPECT_TRUE(log.contains("parameter \"go\" is not a bool"));

    GameObject* bare = GameObject::create("bare");
    Animator& none = bare->addComponent<Animator>();
    none.setController("anim/t_absent");
    none.setTrigger("go");
    // Without a controller there are no states or parameters, so these calls change nothing.
    none.play("fly");
    frames(2);
    EXPECT_FALSE(none.isInState("fly"));
    EXPECT_TRUE(log.contains("animator controller not found: anim/t_absent"));
}

TEST_F(AnimatorTest, TemplatesSetTheControllerAndSpeed) {
    // The child is named camera so fly's track finds it. Speed and update mode arrive as attribute
    // text and are read back below.
    Resources::setMemory("test/animated_pref", R"(<object name="animated">
      <component type="Animator" controller="anim/t_controller" speed="2" updateMode="unscaled"/>
      <object name="camera"/>
    </object>)");
    GameObject* object = instantiate("test/animated_pref");
    ASSERT_TRUE(object);
    Animator* a = object->getComponent<Animator>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->controllerPath(), "anim/t_controller");
    EXPECT_FLOAT_EQ(a->speed(), 2.0f);
    EXPECT_EQ(a->updateMode(), Animator::UpdateMode::UnscaledTime);
    a->setTrigger("go");
    frames(2);
    // At speed 2 the second frame reaches 0.5, so z is -10 + 10 * 0.5 = -5.
    EXPECT_FLOAT_EQ(object->find("camera")->transform().localPosition().z, -5.0f);
    // TearDown leaves the template cache alone, so it is emptied here.
    Template::clearCache();
}

// All four targets are named camera because that is the path in the fade clip. Each gets its own
// host, so the path can only lead to one of them.
TEST_F(AnimatorTest, AlphaReachesTheEnginesGraphicsSpritesTintsAndGroups) {
    GameObject* image = GameObject::create("camera", nullptr, true);
    image->addComponent<Image>();
    GameObject* sprite = GameObject::create("camera");
    sprite->addComponent<SpriteRenderer>();
    GameObject* tinted = GameObject::create("camera");
    tinted->addComponent<MeshRenderer>().setMaterial(Material("particles/alpha"));
    GameObject* group = GameObject::create("camera", nullptr, true);
    group->addComponent<CanvasGroup>();
    for (GameObject* target : {image, sprite, tinted, group}) {
        GameObject* host = GameObject::create("host");
        // Parenting has to come before play(), which looks up the path and writes the alpha right
        // away.
        target->transform().setParent(&host->transform());
        Animator& a = host->addComponent<Animator>();
        a.setController("anim/t_controller");
        a.play("fade", 0.25f);
    }
    EXPECT_FLOAT_EQ(image->getComponent<Image>()->color().a, 0.25f);
    EXPECT_FLOAT_EQ(sprite->getComponent<SpriteRenderer>()->color().a, 0.25f);
    // A mesh has no alpha of its own here; the value arrives in the material's _TintColor.
    EXPECT_FLOAT_EQ(tinted->getComponent<MeshRenderer>()->material().color("_TintColor").a, 0.25f);
    EXPECT_FLOAT_EQ(group->getComponent<CanvasGroup>()->alpha(), 0.25f);
}
