// Plays an AnimatorController on its object: the game sets triggers, booleans and floats, the
// controller's transitions pick the state, and the state's clip drives transforms, opacity,
// activation and component fields of the object and its children every frame.
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public Component {
  public:
    // Normal follows the game's time scale; UnscaledTime keeps running while the game is
    // paused (interface animations).
    enum class UpdateMode { Normal, UnscaledTime };

    const char* typeName() const override { return "Animator"; }

    void onCreate() override;
    void update(float dt) override;

    // Loads the controller from a resource path and enters its default state; "" clears it.
    void setController(const std::string& resourcePath);
    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::string& controllerPath() const { return mControllerPath; }
    const AnimatorController* controller() const { return mController.get(); }

    // Parameters. A trigger stays set until a transition uses it or it is reset. Unknown
    // names are logged once and ignored.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;

    // Jumps to a state at once (no cross-fade) and applies its first pose; unknown states are
    // logged and change nothing.
    void play(std::string_view stateName, float normalizedTime = 0.0f);

    float speed() const { return mSpeed; }
    void setSpeed(float speed);
    UpdateMode updateMode() const { return mUpdateMode; }
    void setUpdateMode(UpdateMode mode) { mUpdateMode = mode; }

    // The state now playing; during a cross-fade, the state being faded to.
    bool isInState(std::string_view name) const;
    const std::string& currentStateName() const;
    // Time in the current state divided by its clip's length; past 1 once a clip has ended
    // (the whole part counts the loops of a looping state).
    float currentStateNormalizedTime() const;
    bool isInTransition() const { return mFrom.index >= 0; }

    // Raised with the state's name when its clip reaches its end (each cycle when it loops).
    Event<const std::string&> onStateFinished;
    // Clip events call the handler registered under their name.
    void addEventHandler(const std::string& name, std::function<void()> handler);
    void removeEventHandler(const std::string& name);

    // Advances by `dt` seconds of animation time at once (used by update; handy for tools).
    void advance(float dt);

  private:
    struct Binding {
        Ref<GameObject> object;   // target object, resolved from the track's path
        Ref<Component> component; // Float tracks: the component that has the field
    };
    struct Playback {
        int index = -1;        // state index, -1 for none
        float time = 0;        // seconds into the state's clip
        bool finished = false; // the finished event went out (clips that do not loop)
        bool advanced = false; // events at the entry time have had their chance
        bool bound = false;
        std::vector<Binding> bindings;
    };
    // One animated number: a component of a track's property on a bound object. Poses are
    // blended per number, so a fade between "position" and "position.z" tracks still blends z.
    struct Scalar {
        const AnimationClip::Track* track;
        Binding* binding;
        int component; // absolute: 2 is z even for a "position.z" track
        float value;
    };

    bool parameterIndex(std::string_view name, AnimatorController::ParameterType type,
                        int& index) const;
    void enterState(int index, float normalizedTime, float fade);
    void bind(Playback& playback);
    bool checkTransitions();
    bool conditionsHold(const AnimatorController::Transition& t) const;
    void consumeTriggers(const AnimatorController::Transition& t);
    float stateLength(int index) const;
    float stateSpeed(int index) const;
    void advancePlayback(Playback& playback, float dt, bool fireEvents);
    void fireEvents(const AnimationClip& clip, float from, float to, float length, bool loop,
                    bool includeFrom);
    void samplePose(Playback& playback, std::vector<Scalar>& out);
    void applyPose();
    // Writes the scalars [begin, end), which share one object and property.
    void writeGroup(const Scalar* begin, const Scalar* end);
    void warnOnce(const std::string& line) const;

    std::string mControllerPath;
    std::shared_ptr<const AnimatorController> mController;
    std::vector<float> mParameters;
    float mSpeed = 1;
    UpdateMode mUpdateMode = UpdateMode::Normal;
    Playback mCurrent;
    Playback mFrom; // the state faded out of, during a cross-fade
    float mFadeTime = 0;
    float mFadeDuration = 0;
    bool mEnteredDefault = false;
    bool mSettled = false; // the last pose of an ended clip is written; nothing more to do
    // Bumped on every state change, so a callback that switched states ends the pass that
    // called it.
    unsigned long long mSerial = 0;
    std::map<std::string, std::function<void()>, std::less<>> mEventHandlers;
    mutable std::set<std::string, std::less<>> mWarned;
    std::vector<Scalar> mPoseScratch;
    std::vector<Scalar> mFromScratch;
    std::vector<Scalar> mGroupScratch;

    friend void registerAnimComponents();
};

} // namespace engine
