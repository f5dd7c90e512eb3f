// Controller loading. Like clips, a broken piece (a transition to an unknown state, a condition
// on an unknown parameter) is logged and left out; the rest of the machine still runs.
#include "engine/anim/AnimatorController.h"

#include "engine/anim/ValueParser.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/Xml.h"

#include <map>

namespace engine {
namespace {

// Controllers by resource path, shared by the animators that load them. Entries may be null: a
// controller that failed to load is remembered too. The map is created on first use.
std::map<std::string, std::shared_ptr<const AnimatorController>>& cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> c;
    return c;
}

} // namespace

// Returns the position in mStates, or -1. Transitions and animators store this position instead of
// the name, so the order must not change once the controller is parsed.
int AnimatorController::findState(std::string_view name) const {
    for (size_t i = 0; i < mStates.size(); ++i)
        if (mStates[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Positions matter here too: an animator keeps its values in a list of the same order.
int AnimatorController::findParameter(std::string_view name) const {
    for (size_t i = 0; i < mParameters.size(); ++i)
        if (mParameters[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Null is returned only for unreadable XML or a wrong root element. Parameters and states are read
// before transitions, because a transition turns their names into indexes; in the file itself the
// elements may be mixed.
std::shared_ptr<AnimatorController> AnimatorController::parse(std::string_view xml,
                                                              const std::string& where) {
    XmlDocument doc;
    if (!doc.parse(xml)) {
        Log::error(logLine("animator controller ", where, ": unreadable (", doc.error(), ")"));
        return nullptr;
    }
    const XmlNode root = doc.root();
    if (!root || root.name() != "controller") {
        Log::error(
            logLine("animator controller ", where, ": the root element is not <controller>"));
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    auto warn = [&](const std::string& what) {
        Log::warning(logLine("animator controller ", where, ": ", what));
    };

    for (const XmlNode& node : root.children("parameter")) {
        Parameter p;
        p.name = node.attribute("name", "");
        const std::string type = node.attribute("type", "trigger");
        // The first parameter with a name wins and later ones are skipped, so a lookup by name has
        // one answer.
        if (p.name.empty() || controller->findParameter(p.name) >= 0) {
            warn(logLine("parameter without a name or twice: \"", p.name, "\""));
            continue;
        }
        if (type == "trigger") {
            p.type = ParameterType::Trigger;
        } else if (type == "bool") {
            p.type = ParameterType::Bool;
            bool on = false;
            if (auto d = node.attribute("default"); d && !ValueParser::parseBool(*d, on))
                warn(logLine("bad default \"", *d, "\" for ", p.name));
            p.defaultValue = on ? 1.0f : 0.0f;
        } else if (type == "float") {
            p.type = ParameterType::Float;
            if (auto d = node.attribute("default");
                d && !ValueParser::parseFloat(*d, p.defaultValue))
                warn(logLine("bad default \"", *d, "\" for ", p.name));
        } else {
            warn(logLine("unknown parameter type \"", type, "\" for ", p.name));
            continue;
        }
        controller->mParameters.push_back(std::move(p));
    }

    for (const XmlNode& node : root.children("state")) {
        State s;
        s.name = node.attribute("name", "");
        if (s.name.empty() || controller->findState(s.name) >= 0) {
            warn(logLine("state without a name or twice: \"", s.name, "\""));
            continue;
        }
        s.clipPath = node.attribute("clip", "");
        // A clip that cannot be loaded does not remove the state. It stays with a null clip and
        // counts as having no length, so transitions that name it still resolve.
        if (!s.clipPath.empty())
            s.clip = AnimationClip::load(s.clipPath);
        // The clip's own setting is the starting value, and a "loop" attribute on the state
        // overrides it. One clip can therefore loop in one state and play once in another.
        s.loop = s.clip && s.clip->loop();
        if (auto text = node.attribute("loop"); text && !ValueParser::parseBool(*text, s.loop))
            warn(logLine("bad loop \"", *text, "\" in state ", s.name));
        if (auto text = node.attribute("speed"); text && !ValueParser::parseFloat(*text, s.speed))
            warn(logLine("bad speed \"", *text, "\" in state ", s.name));
        controller->mStates.push_back(std::move(s));
    }

    // Looked up after all states have been read, so it may name any of them.
    if (auto name = root.attribute("default")) {
        const int index = controller->findState(*name);
        if (index >= 0)
            controller->mDefaultState = index;
        else
            warn(logLine("unknown default state \"", *name, "\", using the first"));
    }

    for (const XmlNode& node : root.children("transition")) {
        Transition t;
        const std::string from = node.attribute("from", "any");
        const std::string to = node.attribute("to", "");
        // "any" and "*" are taken as the wildcard before the name lookup, so a state with such a
        // name cannot be given as the source. A missing "from" also means any state.
        t.from = (from == "any" || from == "*") ? ANY_STATE : controller->findState(from);
        t.to = controller->findState(to);
        if ((t.from < 0 && t.from != ANY_STATE) || t.to < 0) {
            warn(logLine("transition ", from, " -> ", to, " names an unknown state, skipped"));
            continue;
        }
        // One bad condition drops the whole transition. Leaving out just that condition would let
        // the transition fire more easily than the file asks for. Reading goes on after an error,
        // so the other problems are logged as well.
        bool ok = true;
        auto addCondition = [&](const std::string& parameter, ConditionMode mode, float threshold,
                                bool triggerOnly = false) {
            Condition c;
            c.parameter = controller->findParameter(parameter);
            c.mode = mode;
            c.threshold = threshold;
            if (c.parameter < 0) {
                warn(logLine("transition ", from, " -> ", to, ": unknown parameter \"", parameter,
                             "\", skipped"));
                ok = false;
                return;
            }
            const ParameterType type = controller->mParameters[c.parameter].type;
            // A float takes only greater and less, a bool only if and ifNot, a trigger only if.
            // The "trigger" attribute is stricter than "if": it refuses a bool, while "if" accepts
            // both.
            const bool fits =
                triggerOnly ? type == ParameterType::Trigger
                : type == ParameterType::Float
                    ? (mode == ConditionMode::Greater || mode == ConditionMode::Less)
                    : (type == ParameterType::Trigger
                           ? mode == ConditionMode::If
                           : (mode == ConditionMode::If || mode == ConditionMode::IfNot));
            if (!fits) {
                warn(logLine("transition ", from, " -> ", to,
                             ": condition does not fit parameter \"", parameter, "\", skipped"));
                ok = false;
                return;
            }
            t.conditions.push_back(c);
        };
        // The three attributes are short forms of condition elements. They can be combined with
        // each other and with the elements, and then all of them must hold.
        if (auto p = node.attribute("trigger"))
            addCondition(*p, ConditionMode::If, 0, true);
        if (auto p = node.attribute("if"))
            addCondition(*p, ConditionMode::If, 0);
        if (auto p = node.attribute("ifNot"))
            addCondition(*p, ConditionMode::IfNot, 0);
        for (const XmlNode& c : node.children("condition")) {
            const std::string mode = c.attribute("mode", "if");
            float threshold = 0;
            if (auto text = c.attribute("threshold");
                text && !ValueParser::parseFloat(*text, threshold))
                warn(logLine("bad threshold \"", *text, "\""));
            ConditionMode m;
            if (mode == "if")
                m = ConditionMode::If;
            else if (mode == "ifNot")
                m = ConditionMode::IfNot;
            else if (mode == "greater")
                m = ConditionMode::Greater;
            else if (mode == "less")
                m = ConditionMode::Less;
            else {
                warn(logLine("unknown condition mode \"", mode, "\", transition skipped"));
                ok = false;
                // Moves on before `m` is used, as it has no value for an unknown mode.
                continue;
            }
            addCondition(c.attribute("parameter", ""), m, threshold);
        }
        // Measured in clip lengths: 0.9 in a 2 second clip is reached at 1.8 seconds. A bad or
        // negative value leaves the exit time unset, so a transition that has nothing else is
        // dropped further down.
        if (auto text = node.attribute("exitTime")) {
            float v = 0;
            if (ValueParser::parseFloat(*text, v) && v >= 0)
                t.exitTime = v;
            else
                warn(logLine("bad exitTime \"", *text, "\""));
        }
        // Zero means a switch without a cross-fade, which is also what a bad or negative duration
        // falls back to.
        if (auto text = node.attribute("duration");
            text && (!ValueParser::parseFloat(*text, t.duration) || t.duration < 0)) {
            warn(logLine("bad duration \"", *text, "\""));
            t.duration = 0;
        }
        if (auto text = node.attribute("toSelf"); text && !ValueParser::parseBool(*text, t.toSelf))
            warn(logLine("bad toSelf \"", *text, "\""));
        if (!ok)
            continue;
        // Such a transition would pass at the first check and leave its state at once.
        if (t.conditions.empty() && !t.exitTime) {
            warn(logLine("transition ", from, " -> ", to,
                         " has neither a condition nor an exit time, skipped"));
            continue;
        }
        controller->mTransitions.push_back(std::move(t));
    }
    return controller;
}

// Parses a path on its first request and hands out the same read-only controller afterwards.
// Values that change during play live in the animator, which is what makes the sharing possible.
std::shared_ptr<const AnimatorController>
AnimatorController::load(const std::string& resourcePath) {
    auto& c = cache();
    if (auto it = c.find(resourcePath); it != c.end())
        return it->second;
    std::shared_ptr<const AnimatorController> controller;
    if (auto text = Resources::text(resourcePath))
        controller = parse(*text, resourcePath);
    else
        Log::error(logLine("animator controller not found: ", resourcePath));
    // Failures are stored as well, so a missing file is searched for and logged once, not on each
    // request. It is tried again only after clearCache.
    c[resourcePath] = controller;
    return controller;
}

// Animators that hold a controller keep it alive and go on using it; a later load of the same path
// parses a new copy.
void AnimatorController::clearCache() {
    cache().clear();
}

} // namespace engine
