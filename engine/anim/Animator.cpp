// The animator's frame: advance the state's clip (firing its events and the finished event),
// follow at most one transition, then write the pose. Once a clip that does not loop has
// ended and its last pose is written, the animator stops writing, so code may move the
// object afterwards and a still scene stays still (no redraw).
#include "engine/anim/Animator.h"

#include "engine/anim/AlphaTarget.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

using Type = AnimatorController::ParameterType;

// A finished event per completed loop, but a huge frame must not raise hundreds of them.
constexpr int MAX_LOOP_EVENTS_PER_FRAME = 4;

// The words match the type names that controller files use, so a warning can be compared with the
// XML as it is written.
const char* typeText(Type type) {
    switch (type) {
    case Type::Trigger:
        return "trigger";
    case Type::Bool:
        return "bool";
    case Type::Float:
        return "float";
    }
    return "?";
}

} // namespace

// A controller that code has already set wins over the path; the path is loaded only when nothing
// is playing yet.
void Animator::onCreate() {
    if (!mControllerPath.empty() && !mController)
        setController(mControllerPath);
}

void Animator::update(float dt) {
    advance(mUpdateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : dt);
}

// Needed because the same problem can turn up again on later frames. The set remembers whole lines
// and is not emptied when the controller changes, so each distinct line is logged once in this
// animator's life.
void Animator::warnOnce(const std::string& line) const {
    if (mWarned.insert(line).second)
        Log::warning(logLine("animator on ", gameObject().name(), ": ", line));
}

// When loading fails, the animator ends up without a controller but keeps the path, which later
// warnings quote.
void Animator::setController(const std::string& resourcePath) {
    mControllerPath = resourcePath;
    setController(resourcePath.empty() ? nullptr : AnimatorController::load(resourcePath));
}

// Starts over from nothing: parameter values, the current state and a running fade are dropped,
// while event handlers, speed and update mode stay. The stored path is not touched here, so a
// controller handed over directly leaves the old path in place.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    mController = std::move(controller);
    mParameters.clear();
    mCurrent = {};
    mFrom = {};
    mEnteredDefault = false;
    if (!mController)
        return;
    // The values are kept in the same order as the controller's parameter list, so an index from
    // findParameter or from a condition addresses both. A trigger starts unset whatever default it
    // carries.
    for (const auto& p : mController->parameters())
        mParameters.push_back(p.type == Type::Trigger ? 0.0f : p.defaultValue);
    if (!mController->states().empty())
        enterState(mController->defaultState(), 0, 0);
}

// The index may be used only when this returns true. Without a controller it is never written, and
// for an unknown name it is left negative, so callers test the result before they read
// mParameters.
bool Animator::parameterIndex(std::string_view name, Type type, int& index) const {
    if (!mController) {
        warnOnce(logLine("no controller, parameter \"", name, "\" ignored"));
        return false;
    }
    index = mController->findParameter(name);
    if (index < 0) {
        warnOnce(logLine("no parameter \"", name, "\" in ", mControllerPath));
        return false;
    }
    if (mController->parameters()[index].type != type) {
        warnOnce(logLine("parameter \"", name, "\" is not a ", typeText(type)));
        return false;
    }
    return true;
}

// Only stores 1; the transition itself is looked for in the next advance. Setting a trigger twice
// before then still counts as one.
void Animator::setTrigger(std::string_view name) {
    int i;
    if (parameterIndex(name, Type::Trigger, i))
        mParameters[i] = 1;
}

void Animator::resetTrigger(std::string_view name) {
    int i;
    if (parameterIndex(name, Type::Trigger, i))
        mParameters[i] = 0;
}

void Animator::setBool(std::string_view name, bool value) {
    int i;
    if (parameterIndex(name, Type::Bool, i))
        mParameters[i] = value ? 1.0f : 0.0f;
}

bool Animator::getBool(std::string_view name) const {
    int i;
    return parameterIndex(name, Type::Bool, i) && mParameters[i] != 0;
}

// NaN and infinity are dropped without a log line and the old value stays, so Greater and Less
// conditions have a finite number to compare.
void Animator::setFloat(std::string_view name, float value) {
    int i;
    if (std::isfinite(value) && parameterIndex(name, Type::Float, i))
        mParameters[i] = value;
}

float Animator::getFloat(std::string_view name) const {
    int i;
    return parameterIndex(name, Type::Float, i) ? mParameters[i] : 0.0f;
}

void Animator::setSpeed(float speed) {
    // Animation runs forwards only; a bad value stops it rather than corrupting the clock.
    mSpeed = std::isfinite(speed) && speed > 0 ? speed : 0.0f;
}

// Goes through enterState with no fade, which also drops a fade in progress. The new serial ends
// an event pass that called this from a handler. A start of 0.5 in a 4 second clip puts the
// playhead at 2 seconds: an event at exactly 2 fires on the next advance, earlier ones do not.
void Animator::play(std::string_view stateName, float normalizedTime) {
    const int index = mController ? mController->findState(stateName) : -1;
    if (index < 0) {
        warnOnce(logLine("no state \"", stateName, "\" to play"));
        return;
    }
    if (!std::isfinite(normalizedTime) || normalizedTime < 0)
        normalizedTime = 0;
    enterState(index, normalizedTime, 0);
    applyPose();
}

bool Animator::isInState(std::string_view name) const {
    return mController && mCurrent.index >= 0 && mController->states()[mCurrent.index].name == name;
}

const std::string& Animator::currentStateName() const {
    // A static string, so the returned reference stays valid when there is no state to name.
    static const std::string NONE;
    return mController && mCurrent.index >= 0 ? mController->states()[mCurrent.index].name : NONE;
}

float Animator::stateLength(int index) const {
    const auto& clip = mController->states()[index].clip;
    return clip ? clip->length() : 0.0f;
}

// Zero, negative or non-finite speeds from the controller file become 0, which holds the state at
// its time, since clips only run forwards.
float Animator::stateSpeed(int index) const {
    const float s = mController->states()[index].speed;
    return std::isfinite(s) && s > 0 ? s : 0.0f;
}

float Animator::currentStateNormalizedTime() const {
    if (!mController || mCurrent.index < 0)
        return 0;
    const float length = stateLength(mCurrent.index);
    // A state without a clip, or with an empty one, has no length to divide by. It counts as 0
    // until time has passed or its finished event went out, then as 1, so a transition with an
    // exit time of 1 can still leave it.
    if (length <= 0)
        return mCurrent.time > 0 || mCurrent.finished ? 1.0f : 0.0f;
    // Not wrapped: 5 seconds into a looping 2 second clip gives 2.5.
    return mCurrent.time / length;
}

// One handler per name; registering a second one under the same name replaces the first.
void Animator::addEventHandler(const std::string& name, std::function<void()> handler) {
    mEventHandlers[name] = std::move(handler);
}

void Animator::removeEventHandler(const std::string& name) {
    mEventHandlers.erase(name);
}

// Makes `index` the current state without writing a pose; the caller does that with applyPose.
// With a fade, the state being left moves into mFrom together with its time and bindings and goes
// on playing there. Only two states are ever blended: a transition taken in the middle of a fade
// discards the older mFrom.
void Animator::enterState(int index, float normalizedTime, float fade) {
    mEnteredDefault = true;
    if (fade > 0 && mCurrent.index >= 0) {
        mFrom = std::move(mCurrent);
        mFadeTime = 0;
        mFadeDuration = fade;
    } else {
        mFrom = {};
    }
    mCurrent = {};
    mCurrent.index = index;
    // The start is a fraction of the clip, so it is 0 for a state without a clip. Clearing
    // mCurrent first also drops its bindings, which makes samplePose look up the targets again.
    mCurrent.time = normalizedTime * stateLength(index);
    ++mSerial;
    mSettled = false;
}

// Resolves the track paths to objects once per state entry. A child added or renamed later is not
// picked up until the state is entered again.
void Animator::bind(Playback& playback) {
    playback.bound = true;
    playback.bindings.clear();
    const auto& clip = mController->states()[playback.index].clip;
    if (!clip)
        return;
    for (const auto& track : clip->tracks()) {
        Binding b;
        Transform* target = transform().find(track.path);
        if (!target) {
            warnOnce(logLine("clip ", clip->name(), ": no object at \"", track.path, "\""));
        } else {
            // A reference to the target that can be tested later, because the object may be
            // destroyed while the state is still playing.
            b.object = Ref<GameObject>(&target->gameObject());
            if (track.property == AnimationClip::Property::Float) {
                Component* c = target->gameObject().getComponent(track.componentType);
                const auto* info = ComponentRegistry::find(std::string_view(track.componentType));
                if (!c || !info || !info->field(track.field)) {
                    warnOnce(logLine("clip ", clip->name(), ": no ", track.componentType, ".",
                                     track.field, " at \"", track.path, "\""));
                    // Clearing the object marks the track as unusable; samplePose skips it, while
                    // the clip's other tracks still play.
                    b.object.reset();
                } else {
                    b.component = Ref<Component>(c);
                }
            } else if ((track.property == AnimationClip::Property::AnchoredPosition ||
                        track.property == AnimationClip::Property::SizeDelta) &&
                       !target->gameObject().rectTransform()) {
                warnOnce(
                    logLine("clip ", clip->name(), ": \"", track.path, "\" has no rect transform"));
                b.object.reset();
            }
        }
        // Pushed even when the target was not found: bindings[i] has to belong to tracks[i], and
        // samplePose walks both with one index.
        playback.bindings.push_back(std::move(b));
    }
}

void Animator::fireEvents(const AnimationClip& clip, float from, float to, float length, bool loop,
                          bool includeFrom) {
    // Collect first: a handler may switch states (play, triggers), which ends this pass.
    // An event fires when the playhead reaches it: times in (from, to], and the entry time
    // itself on the first advance so events at 0 are not lost.
    auto reached = [&](float at) { return (at > from || (includeFrom && at == from)) && at <= to; };
    // Holds pointers to names inside the clip, so the caller must keep the clip alive until the
    // handlers have run.
    std::vector<const std::string*> due;
    for (const auto& e : clip.events()) {
        if (loop && length > 0) {
            // The playhead of a looping state is not wrapped, so the event is tried once in each
            // cycle the step touches. With length 2 and a step from 1.5 to 2.5, an event at 0.3 is
            // tried at 0.3, which is not reached, and at 2.3, which is. Cycles beyond the cap are
            // dropped.
            const float firstCycle = std::floor(from / length);
            const float lastCycle = std::floor(to / length);
            for (float c = firstCycle; c <= lastCycle && c - firstCycle < MAX_LOOP_EVENTS_PER_FRAME;
                 c += 1)
                if (reached(c * length + e.time))
                    due.push_back(&e.name);
        } else if (e.time <= length && reached(e.time)) {
            due.push_back(&e.name);
        }
    }
    const unsigned long long serial = mSerial;
    const Ref<Component> self(this);
    for (const std::string* name : due) {
        auto it = mEventHandlers.find(*name);
        if (it == mEventHandlers.end()) {
            warnOnce(logLine("no handler for clip event \"", *name, "\""));
            continue;
        }
        auto handler = it->second; // the handler may remove itself
        handler();
        // The handler may have destroyed this animator or changed its state. The remaining names
        // belong to the state that was left, so they are not fired.
        if (!self || serial != mSerial)
            return;
    }
}

// Moves one state's playhead. The state being faded out of is advanced with `fire` false: its time
// runs on, but it raises neither clip events nor the finished event. `dt` already includes the
// animator's and the state's speed.
void Animator::advancePlayback(Playback& playback, float dt, bool fire) {
    const float length = stateLength(playback.index);
    const bool loop = mController->states()[playback.index].loop;
    const float from = playback.time;
    const bool first = !playback.advanced;
    // Written before any handler runs, so a handler that asks for the normalized time sees the
    // time just reached.
    playback.time += dt;
    playback.advanced = true;
    if (!fire)
        return;
    const auto clip = mController->states()[playback.index].clip; // keep it alive for handlers
    // Copied, as a handler may replace the controller that owns the state.
    const std::string name = mController->states()[playback.index].name;
    const unsigned long long serial = mSerial;
    const Ref<Component> self(this);
    if (clip)
        fireEvents(*clip, from, playback.time, length, loop, first);
    // After a switch `playback` is a different state's record, so marking it finished below would
    // silence that state's own event.
    if (!self || serial != mSerial)
        return;
    int finishedNow = 0;
    // Without a length there are no cycles to count, so the state finishes once, on its first
    // advance, even if it is set to loop.
    if (length <= 0) {
        finishedNow = playback.finished ? 0 : 1;
    } else if (loop) {
        // Counts the cycle ends crossed in this step: with length 2, going from 1.5 to 4.1 crosses
        // 2 and 4, so the event is raised twice.
        finishedNow = std::min(
            static_cast<int>(std::floor(playback.time / length) - std::floor(from / length)),
            MAX_LOOP_EVENTS_PER_FRAME);
    } else {
        finishedNow = !playback.finished && playback.time >= length ? 1 : 0;
    }
    if (finishedNow > 0)
        playback.finished = true;
    for (int i = 0; i < finishedNow; ++i) {
        onStateFinished.raise(name);
        if (!self || serial != mSerial)
            return;
    }
}

// All conditions must hold. An empty list passes, which is how a transition with only an exit time
// gets through. Parameter indexes were resolved and their types checked when the controller was
// parsed.
bool Animator::conditionsHold(const AnimatorController::Transition& t) const {
    for (const auto& c : t.conditions) {
        const float v = mParameters[c.parameter];
        switch (c.mode) {
        case AnimatorController::ConditionMode::If:
            if (v == 0)
                return false;
            break;
        case AnimatorController::ConditionMode::IfNot:
            if (v != 0)
                return false;
            break;
        case AnimatorController::ConditionMode::Greater:
            if (!(v > c.threshold))
                return false;
            break;
        case AnimatorController::ConditionMode::Less:
            if (!(v < c.threshold))
                return false;
            break;
        }
    }
    return true;
}

// Clears only the triggers named by the transition being taken; other triggers stay set and can
// drive a later one. It goes by parameter type, so a trigger tested through a plain "if" is used
// up as well.
void Animator::consumeTriggers(const AnimatorController::Transition& t) {
    for (const auto& c : t.conditions)
        if (mController->parameters()[c.parameter].type == Type::Trigger)
            mParameters[c.parameter] = 0;
}

// Tries the transitions in file order and takes the first that fits, so order is priority. It runs
// after the playhead has moved, which means exit times are compared with the time just reached.
bool Animator::checkTransitions() {
    const float normalized = currentStateNormalizedTime();
    for (const auto& t : mController->transitions()) {
        const bool fromHere = t.from == mCurrent.index;
        // Without toSelf, a transition from any state would restart its own target again and again
        // while a boolean condition stays true.
        const bool fromAny =
            t.from == AnimatorController::ANY_STATE && (t.to != mCurrent.index || t.toSelf);
        if (!fromHere && !fromAny)
            continue;
        // Not tied to one cycle: in a looping state an exit time of 0.5 is met from the middle of
        // the first cycle onwards.
        if (t.exitTime && normalized < *t.exitTime)
            continue;
        if (!conditionsHold(t))
            continue;
        consumeTriggers(t);
        enterState(t.to, 0, t.duration);
        return true;
    }
    return false;
}

void Animator::advance(float dt) {
    if (!mController || mController->states().empty())
        return;
    if (!mEnteredDefault)
        enterState(mController->defaultState(), 0, 0);
    if (!std::isfinite(dt) || dt < 0)
        dt = 0;
    // The fade runs on this value, without the state's own speed, so a slow state does not stretch
    // it. With speed 0 both clips and fades stand still.
    const float scaled = dt * mSpeed;
    const unsigned long long serial = mSerial;
    const Ref<Component> self(this);
    // The fade moves on before the pose is written. In the frame it completes, mFrom is cleared
    // first and the pose is the new state's alone.
    if (mFrom.index >= 0) {
        advancePlayback(mFrom, scaled * stateSpeed(mFrom.index), false);
        mFadeTime += scaled;
        if (mFadeTime >= mFadeDuration)
            mFrom = {};
    }
    // Comes last of the two because it can run handlers, which may switch states or destroy the
    // animator.
    advancePlayback(mCurrent, scaled * stateSpeed(mCurrent.index), true);
    if (!self)
        return;
    // The pose of the time reached is written even when a transition leaves the state now,
    // so a clip's last keys always land. A handler that switched states has chosen already.
    const bool switched = serial != mSerial;
    applyPose();
    if (!switched && self && checkTransitions())
        applyPose();
}

// Turns the playback's time into a flat list of numbers. The entries point into the clip's tracks
// and the playback's bindings, so they are valid only until the state or the controller changes.
void Animator::samplePose(Playback& playback, std::vector<Scalar>& out) {
    out.clear();
    if (playback.index < 0)
        return;
    const auto& clip = mController->states()[playback.index].clip;
    if (!clip)
        return;
    if (!playback.bound)
        bind(playback);
    const float length = clip->length();
    float t = playback.time;
    // A looping state wraps: 5 seconds in a 2 second clip samples at 1, and exactly 2 samples at
    // 0. Otherwise time is held at the end, so the last keys stay.
    if (mController->states()[playback.index].loop && length > 0)
        t = std::fmod(t, length);
    else
        t = std::min(t, length);
    const auto& tracks = clip->tracks();
    for (size_t i = 0; i < tracks.size() && i < playback.bindings.size(); ++i) {
        if (!playback.bindings[i].object)
            continue;
        float v[AnimationClip::MAX_COMPONENTS];
        AnimationClip::sample(tracks[i], t, v);
        for (int c = 0; c < tracks[i].componentCount; ++c)
            out.push_back({&tracks[i], &playback.bindings[i], tracks[i].firstComponent + c, v[c]});
    }
}

namespace {

// Paths are left out on purpose: callers compare the bound objects, so two tracks that reach one
// object by different paths still match.
bool sameTarget(const AnimationClip::Track& a, const AnimationClip::Track& b) {
    return a.property == b.property && a.componentType == b.componentType && a.field == b.field;
}

} // namespace

void Animator::applyPose() {
    if (!mController || mCurrent.index < 0 || mSettled)
        return;
    const bool fading = mFrom.index >= 0;
    samplePose(mCurrent, mPoseScratch);
    if (fading)
        samplePose(mFrom, mFromScratch);
    else
        mFromScratch.clear();
    // For example, 0.2 seconds into a 0.5 second fade the weight is 0.4, and a number going from
    // 10 to 20 is written as 14.
    const float weight = fading && mFadeDuration > 0 ? clamp01(mFadeTime / mFadeDuration) : 1.0f;

    // Blend into mPoseScratch; numbers only the old state drives keep its values until the
    // fade ends. Active flags step: the state faded to decides.
    const size_t own = mPoseScratch.size();
    std::vector<bool> matched(mFromScratch.size(), false);
    for (size_t k = 0; k < own; ++k) {
        Scalar& s = mPoseScratch[k];
        for (size_t i = 0; i < mFromScratch.size(); ++i) {
            const Scalar& f = mFromScratch[i];
            if (matched[i] || f.component != s.component ||
                f.binding->object != s.binding->object || !sameTarget(*f.track, *s.track))
                continue;
            // Each old number is used for one blend at most, and whatever is left unmarked is
            // appended afterwards.
            matched[i] = true;
            if (s.track->property != AnimationClip::Property::Active)
                s.value = f.value + (s.value - f.value) * weight;
            break;
        }
    }
    for (size_t i = 0; i < mFromScratch.size(); ++i)
        if (!matched[i])
            mPoseScratch.push_back(mFromScratch[i]);

    // Group the numbers by object and property so a vector is written once; groups go out in
    // the order the clip lists them, so hooks run by active flags run in a fixed order.
    const unsigned long long serial = mSerial;
    const Ref<Component> self(this);
    std::vector<bool> written(mPoseScratch.size(), false);
    for (size_t i = 0; i < mPoseScratch.size(); ++i) {
        if (written[i])
            continue;
        mGroupScratch.clear();
        for (size_t j = i; j < mPoseScratch.size(); ++j) {
            if (written[j] || mPoseScratch[j].binding->object != mPoseScratch[i].binding->object ||
                !sameTarget(*mPoseScratch[j].track, *mPoseScratch[i].track))
                continue;
            written[j] = true;
            mGroupScratch.push_back(mPoseScratch[j]);
        }
        // A hook that enters another state from here refills the scratch lists these loops read,
        // which is why the check below must leave at once instead of going on.
        writeGroup(mGroupScratch.data(), mGroupScratch.data() + mGroupScratch.size());
        // Writing an active flag may run other components' hooks, which may switch our state.
        if (!self || serial != mSerial)
            return;
    }

    const auto& state = mController->states()[mCurrent.index];
    // Not while fading, since the blend still changes even if the new clip has ended. enterState
    // clears the flag, so writing resumes with the next state.
    if (!fading && !state.loop && mCurrent.time >= stateLength(mCurrent.index))
        mSettled = true;
    // What the pose wrote (transforms, colours, materials, active flags) is seen by the
    // renderer's check; a pose drawn under a covering window asks for nothing.
}

void Animator::writeGroup(const Scalar* begin, const Scalar* end) {
    using P = AnimationClip::Property;
    const AnimationClip::Track& track = *begin->track;
    // The object was there when the pose was sampled, but a hook run by an earlier group may have
    // destroyed it since.
    GameObject* object = begin->binding->object.get();
    if (!object)
        return;
    float v[AnimationClip::MAX_COMPONENTS] = {0, 0, 0, 0};
    bool set[AnimationClip::MAX_COMPONENTS] = {false, false, false, false};
    for (const Scalar* s = begin; s != end; ++s) {
        // Indexed by absolute component, so a "position.y" track fills v[1] and the merge below
        // keeps the object's own x and z. If two tracks drive the same component, the later one
        // wins.
        v[s->component] = s->value;
        set[s->component] = true;
    }
    auto merge3 = [&](Vec3 current) {
        return Vec3{set[0] ? v[0] : current.x, set[1] ? v[1] : current.y,
                    set[2] ? v[2] : current.z};
    };
    auto merge2 = [&](Vec2 current) {
        return Vec2{set[0] ? v[0] : current.x, set[1] ? v[1] : current.y};
    };
    Transform& tr = object->transform();
    switch (track.property) {
    case P::Position:
        tr.setLocalPosition(merge3(tr.localPosition()));
        break;
    case P::Rotation:
        // Reading euler angles back from a rotation may give another equivalent triple; only a
        // partial track needs to.
        tr.setLocalEulerAngles(set[0] && set[1] && set[2] ? Vec3{v[0], v[1], v[2]}
                                                          : merge3(tr.localEulerAngles()));
        break;
    case P::Scale:
        tr.setLocalScale(merge3(tr.localScale()));
        break;
    case P::AnchoredPosition:
        if (RectTransform* rt = object->rectTransform())
            rt->setAnchoredPosition(merge2(rt->anchoredPosition()));
        break;
    case P::SizeDelta:
        if (RectTransform* rt = object->rectTransform())
            rt->setSizeDelta(merge2(rt->sizeDelta()));
        break;
    case P::Alpha:
        if (!AlphaTarget::write(*object, v[0]))
            warnOnce(logLine("\"", track.path, "\" has nothing with an alpha"));
        break;
    case P::Active: {
        // Keys are numbers, so 0.5 and above means active. setActive is called only on a change,
        // so an unchanged flag does not go through it every frame.
        const bool on = v[0] >= 0.5f;
        if (object->activeSelf() != on)
            object->setActive(on);
        break;
    }
    case P::Float:
        if (Component* c = begin->binding->component.get()) {
            if (const auto* info = ComponentRegistry::find(std::string_view(track.componentType)))
                if (const auto* field = info->field(track.field)) {
                    // Fields are set through their text form, so the value is printed with seven
                    // significant digits; the longest such text fits well inside the buffer.
                    char text[32];
                    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v[0]));
                    field->set(*c, text, FieldContext{});
                }
        }
        break;
    }
}

} // namespace engine
