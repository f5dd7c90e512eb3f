// One frame of the engine, in the fixed order every platform shares.
#include "engine/core/Engine.h"

#include "engine/core/Component.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Sequence.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Runs one frame as a fixed sequence of phases over state shared by the whole process. Each
// component phase first gathers the live components of all scenes into a reused scratch list, then
// calls those that are still eligible. Sequences, deferred destroys and pending scene changes
// follow, and rendering comes last, so it sees the settled result.
struct EngineState {
    bool initialized = false;
    bool redrawRequested = true;
    long long frames = 0;
    Engine::RenderFunction render;
    std::function<bool()> redrawCheck;
    std::vector<Component*> scratch;
    std::vector<Engine::FrameHook> hooks;
};
EngineState& state() {
    static EngineState s;
    return s;
}

// Starts that create objects whose starts are due too settle within the frame; deeper chains
// continue next frame.
constexpr int MAX_START_PASSES = 8;

// Walks depth first, a parent's components before its children's. An inactive or dying object
// hides its whole subtree; whether a component itself is enabled is left to the caller.
void collect(GameObject* object, std::vector<Component*>& out) {
    if (!object->activeInHierarchy() || object->destroyPending())
        return;
    for (auto& c : object->components())
        out.push_back(c.get());
    for (auto& child : object->children())
        collect(child.get(), out);
}

void collectAll(std::vector<Component*>& out) {
    out.clear();
    for (Scene* scene : SceneManager::scenes())
        for (GameObject* root : scene->rootObjects())
            collect(root, out);
    for (GameObject* root : SceneManager::persistentScene()->rootObjects())
        collect(root, out);
}
} // namespace

void Engine::initialize() {
    EngineState& s = state();
    if (!s.initialized) {
        registerEngineComponents();
        s.initialized = true;
    }
    Time::reset();
}

bool Engine::initialized() {
    return state().initialized;
}

// The queues are cleared after the scenes, so work queued during their teardown goes too. The
// initialized flag, frame hooks, render function and redraw check are kept.
void Engine::shutdown() {
    SceneManager::reset();
    GameObject::clearDestroyQueue();
    SequenceRunner::clear();
    Time::reset();
    state().frames = 0;
    state().redrawRequested = true;
}

void Engine::step(float dt) {
    EngineState& s = state();
    Time::advance(dt);
    s.frames += 1;
    Input::beginFrame(Time::unscaledDeltaTime());
    // Indexed, with the size read on each turn, because a hook may add another and reallocate the
    // vector; the new one then runs in this same frame.
    for (size_t i = 0; i < s.hooks.size(); ++i)
        s.hooks[i]();

    // Pointers collected here stay valid for the phase: nothing is freed before the
    // deferred-destroy step.
    std::vector<Component*>& list = s.scratch;
    for (int pass = 0; pass < MAX_START_PASSES; ++pass) {
        collectAll(list);
        bool any = false;
        for (Component* c : list) {
            // Tested just before the call, since an earlier start in this pass may have disabled
            // the component. It stays unstarted and is tried again later.
            if (c->mStarted || !c->mCreated || !c->isActiveAndEnabled())
                continue;
            c->mStarted = true;
            any = true;
            c->start();
        }
        if (!any)
            break;
    }

    // Read once, so update and lateUpdate receive the same value.
    float delta = Time::deltaTime();
    collectAll(list);
    for (Component* c : list)
        if (c->mStarted && c->isActiveAndEnabled())
            c->update(delta);
    // Gathered again because updates may create or activate objects. Components not yet started
    // are skipped and wait for the next frame's start passes.
    collectAll(list);
    for (Component* c : list)
        if (c->mStarted && c->isActiveAndEnabled())
            c->lateUpdate(delta);
    // Emptied before the deferred destroys, which may free the components it points to.
    list.clear();

    SequenceRunner::runSequences();
    SequenceRunner::runEndOfFrame();
    GameObject::runDeferredDestroys();
    SceneManager::processPending();

    onBeforeRender.raise();
    if (s.render)
        s.render();
    s.redrawRequested = false;
}

void Engine::addFrameHook(FrameHook hook) {
    auto& hooks = state().hooks;
    // Null and already registered hooks are ignored, so repeated adds do not run a hook twice per
    // frame.
    if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end())
        hooks.push_back(hook);
}

void Engine::setRenderFunction(RenderFunction render) {
    state().render = std::move(render);
}
void Engine::setRedrawCheck(std::function<bool()> check) {
    state().redrawCheck = std::move(check);
}
void Engine::requestRedraw() {
    state().redrawRequested = true;
}

bool Engine::needsRedraw() {
    EngineState& s = state();
    // The check runs only when no redraw has been requested.
    return s.redrawRequested || (s.redrawCheck && s.redrawCheck());
}

long long Engine::frames() {
    return state().frames;
}

} // namespace engine

namespace {
const engine::StaticState::Registration registration{
    "engine::Engine", engine::StaticState::Stage::Scenes, [] { engine::Engine::shutdown(); }};
} // namespace
