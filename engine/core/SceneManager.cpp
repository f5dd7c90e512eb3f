// Scene loading and unloading, run at the end of the frame.
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "engine/io/Xml.h"

#include <algorithm>

namespace engine {

namespace {
// Queues scene loads and unloads and carries them out in order when processPending() runs, so a
// request never replaces a scene in the middle of the caller's work. All functions share one
// ManagerState that owns the loaded scenes and, apart from them, a persistent scene. While a scene
// is being built it is the creation scene; otherwise new objects belong to the active one.
struct Request {
    std::string name;
    SceneManager::LoadMode mode = SceneManager::LoadMode::Single;
    bool unload = false;
    std::function<void()> betweenScenes;
};
// The two raw pointers own nothing. active is null or points into scenes, so whatever removes a
// scene must also update it; creation is set only while load() builds a scene.
struct ManagerState {
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    Scene* creation = nullptr;
    std::vector<Request> pending;

    // A game that exits without Engine::shutdown() must not run hooks among dead statics.
    ~ManagerState() {
        for (auto& scene : scenes)
            scene->releaseWithoutHooks();
        if (persistent)
            persistent->releaseWithoutHooks();
    }
};
// Built on first use, so it works even when called during static initialization.
ManagerState& state() {
    static ManagerState s;
    return s;
}

void unloadNow(Scene* scene) {
    ManagerState& s = state();
    auto it = std::find_if(s.scenes.begin(), s.scenes.end(),
                           [scene](const auto& p) { return p.get() == scene; });
    if (it == s.scenes.end())
        return;
    // Torn down while still listed, so hooks that look scenes up see a consistent world.
    (*it)->destroyAll();
    // Searched again because a hook may have added a scene, for instance through activeScene(),
    // and a growing vector invalidates the old iterator.
    it = std::find_if(s.scenes.begin(), s.scenes.end(),
                      [scene](const auto& p) { return p.get() == scene; });
    // Ownership moves to a local so that the Scene is freed at the end of the function, once the
    // list and the active pointer no longer mention it.
    std::unique_ptr<Scene> owned = std::move(*it);
    s.scenes.erase(it);
    if (s.active == scene)
        s.active = s.scenes.empty() ? nullptr : s.scenes.front().get();
}

// Everything that can be rejected is checked before the old scenes go: a missing resource, bad XML
// or a wrong root element leaves the current scenes in place.
void load(const Request& request) {
    ManagerState& s = state();
    std::string path = "scenes/" + request.name;
    std::optional<std::string> text = Resources::text(path);
    if (!text) {
        Log::error(logLine("scene ", request.name, " not loaded: no resource ", path));
        return;
    }
    XmlDocument doc;
    if (!doc.parse(*text)) {
        Log::error(logLine("scene ", request.name, " not loaded: ", doc.error()));
        return;
    }
    XmlNode root = doc.root();
    if (!root || root.name() != "scene") {
        Log::error(logLine("scene ", request.name, " not loaded: no <scene> element"));
        return;
    }
    if (request.mode == SceneManager::LoadMode::Single) {
        while (!s.scenes.empty())
            unloadNow(s.scenes.back().get());
    }
    // The old scenes are gone and the new one doesn't exist yet, so this can release or change
    // what both would otherwise share.
    if (request.betweenScenes)
        request.betweenScenes();
    s.scenes.push_back(std::make_unique<Scene>(request.name));
    Scene* scene = s.scenes.back().get();
    // An additive load keeps the current active scene and takes the role only when there is none.
    if (request.mode == SceneManager::LoadMode::Single || !s.active)
        s.active = scene;
    // Saved and restored, not cleared, so that a nested build would hand the role back to the
    // outer scene.
    Scene* previousCreation = s.creation;
    s.creation = scene;
    Template::buildScene(root, *scene, path);
    s.creation = previousCreation;
    Engine::requestRedraw();
    Log::info(logLine("scene loaded: ", request.name));
    SceneManager::onSceneLoaded.raise(*scene);
}
} // namespace

void SceneManager::loadScene(std::string name, LoadMode mode) {
    state().pending.push_back({std::move(name), mode, false, {}});
}

void SceneManager::loadScene(std::string name, std::function<void()> betweenScenes) {
    state().pending.push_back({std::move(name), LoadMode::Single, false, std::move(betweenScenes)});
}

// The load mode here is only a filler; processPending() looks at the unload flag first. The name
// is resolved then too, so a scene loaded earlier in the same queue can be unloaded.
void SceneManager::unloadScene(std::string name) {
    state().pending.push_back({std::move(name), LoadMode::Single, true, {}});
}

// Never returns null, but may create a scene as a side effect; it is not a pure query.
Scene* SceneManager::activeScene() {
    ManagerState& s = state();
    if (!s.active) {
        // Objects made before any scene load (tests, tools) need a home.
        s.scenes.push_back(std::make_unique<Scene>("untitled"));
        s.active = s.scenes.back().get();
    }
    return s.active;
}

void SceneManager::setActiveScene(Scene* scene) {
    ManagerState& s = state();
    // Compares addresses without dereferencing the argument, so a pointer to an unloaded scene
    // ends in the warning.
    for (auto& p : s.scenes)
        if (p.get() == scene) {
            s.active = scene;
            return;
        }
    Log::warning("setActiveScene: the scene is not loaded");
}

std::vector<Scene*> SceneManager::scenes() {
    std::vector<Scene*> out;
    for (auto& p : state().scenes)
        out.push_back(p.get());
    return out;
}

// Returns the earliest loaded match when several scenes share a name. The persistent scene is not
// in this list and is not found.
Scene* SceneManager::sceneByName(std::string_view name) {
    for (auto& p : state().scenes)
        if (p->name() == name)
            return p.get();
    return nullptr;
}

// Created on first request and kept outside scenes, so single loads don't unload it; reset() does.
Scene* SceneManager::persistentScene() {
    ManagerState& s = state();
    if (!s.persistent)
        s.persistent = std::make_unique<Scene>(PERSISTENT_SCENE);
    return s.persistent.get();
}

bool SceneManager::loadPending() {
    return !state().pending.empty();
}

Scene* SceneManager::creationScene() {
    ManagerState& s = state();
    return s.creation ? s.creation : activeScene();
}

void SceneManager::processPending() {
    // Loads asked for while these run (a loaded scene's onCreate) wait for the next frame.
    std::vector<Request> requests = std::move(state().pending);
    // A moved-from vector is only guaranteed to be valid, so clearing makes it surely empty for
    // new requests.
    state().pending.clear();
    for (const Request& r : requests) {
        if (r.unload) {
            if (Scene* scene = sceneByName(r.name))
                unloadNow(scene);
            else
                Log::warning(logLine("unloadScene: ", r.name, " is not loaded"));
        } else {
            load(r);
        }
    }
}

// Drops queued work, then the loaded scenes from newest to oldest, then the persistent scene,
// whose objects therefore outlast the others.
void SceneManager::reset() {
    ManagerState& s = state();
    s.pending.clear();
    while (!s.scenes.empty())
        unloadNow(s.scenes.back().get());
    s.active = nullptr;
    s.creation = nullptr;
    if (s.persistent) {
        // Hooks run while the pointer is still set, so persistentScene() called from one returns
        // this scene and doesn't create another.
        s.persistent->destroyAll();
        s.persistent.reset();
    }
    // Hooks of the objects just destroyed may have asked for loads.
    s.pending.clear();
}

} // namespace engine
