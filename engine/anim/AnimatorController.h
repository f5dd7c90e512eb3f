// The state machine an Animator runs: named states that each play a clip, parameters the game
// sets (triggers, booleans, floats) and the transitions between states. An XML resource
// ("anim/camera_controller"), parsed once and shared read-only.
#pragma once

#include "engine/anim/AnimationClip.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorController {
  public:
    enum class ParameterType { Trigger, Bool, Float };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Trigger;
        float defaultValue = 0; // bools: 0 or 1
    };

    enum class ConditionMode { If, IfNot, Greater, Less };

    struct Condition {
        int parameter = -1; // index into parameters()
        ConditionMode mode = ConditionMode::If;
        float threshold = 0;
    };

    static constexpr int ANY_STATE = -1;

    struct Transition {
        int from = ANY_STATE;
        int to = 0;
        std::vector<Condition> conditions;
        // Normalized time of the source state from which the transition may fire; with no
        // conditions the transition fires as soon as it is reached.
        std::optional<float> exitTime;
        float duration = 0; // cross-fade, seconds
        // Whether an any-state transition may restart the state that is already playing.
        bool toSelf = false;
    };

    struct State {
        std::string name;
        std::string clipPath;
        std::shared_ptr<const AnimationClip> clip; // none: the state holds the pose as it is
        float speed = 1;
        bool loop = false;
    };

    static std::shared_ptr<const AnimatorController> load(const std::string& resourcePath);
    static std::shared_ptr<AnimatorController> parse(std::string_view xml,
                                                     const std::string& where);
    static void clearCache();

    const std::vector<State>& states() const { return mStates; }
    const std::vector<Parameter>& parameters() const { return mParameters; }
    const std::vector<Transition>& transitions() const { return mTransitions; }
    int defaultState() const { return mDefaultState; }

    int findState(std::string_view name) const;
    int findParameter(std::string_view name) const;

  private:
    std::vector<State> mStates;
    std::vector<Parameter> mParameters;
    std::vector<Transition> mTransitions;
    int mDefaultState = 0;
};

} // namespace engine
