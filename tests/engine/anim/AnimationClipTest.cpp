// Clip and controller files: sampling between keys, and what a damaged file keeps.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Feeds clip and controller markup straight from strings into the two parsers, then checks what
// comes back. clipOf wraps a body in a clip element, parse returns null or a shared clip, and the
// tests sample its tracks or read its lists. The early tests check the values sampled between keys
// and how property names are split; the later ones check which parts of damaged markup survive and
// which log lines the rest leaves. A LogCapture has to exist before the parse or load whose
// messages it should hold.
std::shared_ptr<AnimationClip> clipOf(const std::string& body, const std::string& attrs = "") {
    return AnimationClip::parse("<clip " + attrs + ">" + body + "</clip>", "test");
}

// Gives back the first component only, which is the whole value for a one-number track such as
// position.x.
float sampleAt(const AnimationClip::Track& track, float t) {
    float v[4] = {};
    AnimationClip::sample(track, t, v);
    return v[0];
}

} // namespace

// Times outside the keys clamp to the nearest one, so -1 gives 0 and 2 gives 10. A constant key
// holds until the next key's exact time: 0 at 0.99, 10 at 1. Smooth follows 10 * (3t² - 2t³); at t
// = 0.25 that is 10 * (0.1875 - 0.03125) = 1.5625.
TEST(AnimationClip, InterpolationModes) {
    struct Case {
        const char* interpolation;
        float time;
        float expected;
    };
    // Keys 0 -> 10 over one second; smooth with two keys eases in and out (smoothstep).
    const Case cases[] = {
        {"linear", -1.0f, 0.0f},    {"linear", 0.25f, 2.5f},    {"linear", 2.0f, 10.0f},
        {"constant", 0.99f, 0.0f},  {"constant", 1.0f, 10.0f},  {"smooth", 0.5f, 5.0f},
        {"smooth", 0.25f, 1.5625f}, {"smooth", 0.75f, 8.4375f},
    };
    for (const Case& c : cases) {
        auto clip =
            clipOf(std::string("<track property=\"position.x\" interpolation=\"") +
                   c.interpolation + "\"><key t=\"0\" v=\"0\"/><key t=\"1\" v=\"10\"/></track>");
        // Stops here on a null clip, since the next lines dereference it.
        ASSERT_TRUE(clip);
        ASSERT_EQ(clip->tracks().size(), 1u);
        EXPECT_NEAR(sampleAt(clip->tracks()[0], c.time), c.expected, 1e-4f)
            << c.interpolation << " at " << c.time;
    }
}

TEST(AnimationClip, SmoothChainPassesThroughKeysWithoutKinks) {
    auto clip =
        clipOf("<track property=\"scale.y\" interpolation=\"smooth\">"
               "<key t=\"0\" v=\"0\"/><key t=\"1\" v=\"1\"/><key t=\"2\" v=\"2\"/></track>");
    const auto& track = clip->tracks()[0];
    EXPECT_FLOAT_EQ(sampleAt(track, 1.0f), 1.0f);
    // Slopes just either side of the middle key agree.
    const float h = 1e-3f;
    // One-sided difference quotients over a thousandth of a second. A kink at the middle key would
    // make the two differ by more than the tolerance, which leaves room for curvature and float
    // rounding.
    const float left = (sampleAt(track, 1.0f) - sampleAt(track, 1.0f - h)) / h;
    const float right = (sampleAt(track, 1.0f + h) - sampleAt(track, 1.0f)) / h;
    EXPECT_NEAR(left, right, 0.02f);
}

// The mode on a key governs the segment that starts at that key. The second key names none, and
// its segment comes out linear.
TEST(AnimationClip, PerKeyInterpolationAndVectorValues) {
    auto clip = clipOf("<track path=\"camera\" property=\"position\">"
                       "<key t=\"0\" v=\"0,0,-10\" interpolation=\"constant\"/>"
                       "<key t=\"1\" v=\"2,4,0\"/><key t=\"2\" v=\"4,8,10\"/></track>");
    const auto& track = clip->tracks()[0];
    EXPECT_EQ(track.path, "camera");
    EXPECT_EQ(track.componentCount, 3);
    // Not zeroed, so only the indices below componentCount may be read after sampling.
    float v[4];
    AnimationClip::sample(track, 0.5f, v);
    EXPECT_FLOAT_EQ(v[2], -10.0f); // first segment holds
    // Half-way from (2,4,0) to (4,8,10), which is (3,6,5).
    AnimationClip::sample(track, 1.5f, v);
    EXPECT_FLOAT_EQ(v[0], 3.0f);
    EXPECT_FLOAT_EQ(v[1], 6.0f);
    EXPECT_FLOAT_EQ(v[2], 5.0f);
}

// A suffix picks one component: rotation.z starts at 2 with a count of 1, while a bare name takes
// the full width. The suffix must fit that width, so sizeDelta, with two components, refuses .z,
// and position, with three, refuses .w. A dotted name such as Image.fillAmount is accepted as a
// plain Float.
TEST(AnimationClip, PropertyNames) {
    struct Case {
        const char* text;
        bool ok;
        AnimationClip::Property property;
        int first, count;
    };
    using P = AnimationClip::Property;
    const Case cases[] = {
        {"position", true, P::Position, 0, 3},
        {"rotation.z", true, P::Rotation, 2, 1},
        {"scale.x", true, P::Scale, 0, 1},
        {"anchoredPosition.y", true, P::AnchoredPosition, 1, 1},
        {"sizeDelta", true, P::SizeDelta, 0, 2},
        {"alpha", true, P::Alpha, 0, 1},
        {"active", true, P::Active, 0, 1},
        {"Image.fillAmount", true, P::Float, 0, 1},
        {"sizeDelta.z", false, P::Position, 0, 0},
        {"position.w", false, P::Position, 0, 0},
        {"colour", false, P::Position, 0, 0},
        {".x", false, P::Position, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh track for each name, so a result can't be left over from the row before.
        AnimationClip::Track t;
        EXPECT_EQ(AnimationClip::parseProperty(c.text, t), c.ok) << c.text;
        // For a refused name only the return value is checked, not what the track then holds.
        if (!c.ok)
            continue;
        EXPECT_EQ(t.property, c.property) << c.text;
        EXPECT_EQ(t.firstComponent, c.first) << c.text;
        EXPECT_EQ(t.componentCount, c.count) << c.text;
    }
}

// Damage costs the smallest piece that holds it. position.x loses three of its five keys: a time
// that is not a number, an unreadable value and a negative time. The position track has two
// numbers where three are needed, so it loses its only key and goes with it.
TEST(AnimationClip, DamagedContentKeepsWhatIsUsable) {
    LogCapture log;
    auto clip = clipOf("<track property=\"position.x\">"
                       "<key t=\"1\" v=\"5\"/><key t=\"nan\" v=\"1\"/><key t=\"0.5\" v=\"oops\"/>"
                       "<key t=\"-1\" v=\"2\"/><key t=\"0\" v=\"1\"/></track>"
                       "<track property=\"wobble\"><key t=\"0\" v=\"1\"/></track>"
                       "<track property=\"position\"><key t=\"0\" v=\"1,2\"/></track>"
                       "<track property=\"active\"><key t=\"3\" v=\"false\"/></track>"
                       "<event t=\"2\" name=\"late\"/><event t=\"0.5\" name=\"early\"/>"
                       "<event t=\"x\" name=\"bad\"/>",
                       "loop=\"maybe\"");
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->tracks().size(), 2u); // position.x and active survive
    // Dropped tracks leave no gap, so active, fourth in the markup, is at index 1.
    const auto& keys = clip->tracks()[0].keys;
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_FLOAT_EQ(keys[0].time, 0.0f); // sorted
    EXPECT_FLOAT_EQ(keys[1].time, 1.0f);
    // The markup names no mode here; an on/off value has nothing in between to interpolate.
    EXPECT_EQ(clip->tracks()[1].keys[0].interpolation, AnimationClip::Interpolation::Constant);
    ASSERT_EQ(clip->events().size(), 2u);
    // Events are sorted by time too: "late" at 2 was written before "early" at 0.5.
    EXPECT_EQ(clip->events()[0].name, "early");
    EXPECT_FALSE(clip->loop());
    EXPECT_FLOAT_EQ(clip->length(), 3.0f); // the latest key or event without a length
    EXPECT_TRUE(log.contains("bad key time \"nan\""));
    EXPECT_TRUE(log.contains("bad key value \"oops\""));
    EXPECT_TRUE(log.contains("unknown property \"wobble\""));
    EXPECT_TRUE(log.contains("bad loop \"maybe\""));

    // Markup that can't be read and readable markup with another root element both give null.
    EXPECT_FALSE(AnimationClip::parse("<clip><track", "broken"));
    EXPECT_FALSE(AnimationClip::parse("<controller/>", "wrong root"));
    EXPECT_TRUE(log.contains("animation clip broken: unreadable"));
}

TEST(AnimationClip, LoadIsCachedAndMissingIsReportedOnce) {
    AnimationClip::clearCache();
    Resources::setMemory("anim/test_cached", "<clip length=\"2\" loop=\"true\"/>");
    auto a = AnimationClip::load("anim/test_cached");
    auto b = AnimationClip::load("anim/test_cached");
    ASSERT_TRUE(a);
    // Compares shared pointers, so this proves one shared object and not just equal contents.
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a->loop());
    EXPECT_FLOAT_EQ(a->length(), 2.0f);

    LogCapture log;
    EXPECT_FALSE(AnimationClip::load("anim/test_missing"));
    EXPECT_FALSE(AnimationClip::load("anim/test_missing"));
    // The miss is remembered as well: the second load returns null without another log line.
    EXPECT_EQ(log.count("animation clip not found: anim/test_missing"), 1);
    Resources::removeMemory("anim/test_cached");
    AnimationClip::clearCache();
}

// Each faulty element is dropped on its own and the rest of the controller still loads. Indices
// below count the surviving elements in file order.
TEST(AnimatorController, BrokenPiecesAreLeftOut) {
    AnimationClip::clearCache();
    LogCapture log;
    auto c = AnimatorController::parse(R"(<controller default="nowhere">
        <parameter name="go" type="trigger"/>
        <parameter name="pressed" type="bool" default="true"/>
        <parameter name="level" type="float" default="0.5"/>
        <parameter name="go" type="bool"/>
        <parameter name="odd" type="colour"/>
        <state name="idle"/>
        <state name="fly" speed="2" loop="true"/>
        <transition from="any" to="fly" trigger="go"/>
        <transition from="idle" to="ghost" trigger="go"/>
        <transition from="idle" to="fly" trigger="missing"/>
        <transition from="idle" to="fly" trigger="pressed"/>
        <transition from="idle" to="fly"><condition parameter="level" mode="greater" threshold="1"/></transition>
        <transition from="idle" to="fly"><condition parameter="level" mode="if"/></transition>
        <transition from="fly" to="idle"/>
        <transition from="fly" to="idle" exitTime="0.9" ifNot="pressed"/>
    </controller>)",
                                       "test");
    ASSERT_TRUE(c);
    // go, pressed and level remain. The second "go" is refused and the first keeps its trigger
    // type, which the any-state transition relies on.
    ASSERT_EQ(c->parameters().size(), 3u);
    // A bool default is stored as a float, true becoming 1.
    EXPECT_FLOAT_EQ(c->parameters()[1].defaultValue, 1.0f);
    EXPECT_FLOAT_EQ(c->parameters()[2].defaultValue, 0.5f);
    ASSERT_EQ(c->states().size(), 2u);
    // An unknown default falls back to the first state, idle.
    EXPECT_EQ(c->defaultState(), 0);
    EXPECT_FLOAT_EQ(c->states()[1].speed, 2.0f);
    EXPECT_TRUE(c->states()[1].loop);
    // Kept: the any-state trigger, the float threshold, the exit-time one.
    ASSERT_EQ(c->transitions().size(), 3u);
    // Eight transitions were written and five dropped: an unknown target, an unknown parameter, a
    // bool used as a trigger, mode "if" on a float, and one that nothing could ever set off.
    EXPECT_EQ(c->transitions()[0].from, AnimatorController::ANY_STATE);
    EXPECT_EQ(c->transitions()[1].conditions[0].mode, AnimatorController::ConditionMode::Greater);
    // exitTime is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(c->transitions()[2].exitTime.has_value());
    EXPECT_FLOAT_EQ(*c->transitions()[2].exitTime, 0.9f);
    EXPECT_TRUE(log.contains("unknown default state \"nowhere\""));
    EXPECT_TRUE(log.contains("idle -> ghost names an unknown state"));
    EXPECT_TRUE(log.contains("unknown parameter \"missing\""));
    EXPECT_TRUE(log.contains("condition does not fit parameter \"pressed\""));
    EXPECT_TRUE(log.contains("neither a condition nor an exit time"));
    EXPECT_TRUE(log.contains("unknown parameter type \"colour\""));
}
