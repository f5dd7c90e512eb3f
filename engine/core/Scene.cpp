// Scene contents and teardown.
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// Keeps a scene's root objects, looks them up by name or path and takes them down. Teardown goes
// in phases across all roots: mark and disable, run destroy hooks, mark dead, then free.
// Destruction runs the same teardown, so hooks run here unless the roots were released beforehand.
Scene::~Scene() {
    destroyAll();
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(mRoots.size());
    for (auto& r : mRoots)
        out.push_back(r.get());
    return out;
}

GameObject* Scene::findRoot(std::string_view name) const {
    for (auto& r : mRoots)
        if (r->name() == name)
            return r.get();
    return nullptr;
}

GameObject* Scene::findPath(std::string_view slashPath) const {
    while (!slashPath.empty() && slashPath.front() == '/')
        slashPath.remove_prefix(1);
    // For "a/b/c" the root is "a" and "b/c" is searched below it. Without a slash, substr takes
    // the whole text.
    size_t slash = slashPath.find('/');
    GameObject* root = findRoot(slashPath.substr(0, slash));
    if (!root || slash == std::string_view::npos)
        return root;
    return root->find(slashPath.substr(slash + 1));
}

void Scene::releaseWithoutHooks() {
    for (auto& r : mRoots)
        r->markDeadRecursive();
    mRoots.clear();
}

void Scene::destroyAll() {
    // Hooks may create objects in this scene while it goes; they go too, within reason.
    for (int pass = 0; pass < 8 && !mRoots.empty(); ++pass) {
        // A snapshot, because hooks may change mRoots during the loops.
        std::vector<GameObject*> roots = rootObjects();
        for (GameObject* r : roots) {
            r->markPendingRecursive();
            r->disableAll();
        }
        for (GameObject* r : roots)
            r->destroyHooks();
        for (GameObject* r : roots)
            r->markDeadRecursive();
        // Holds the detached objects so that they are freed together when the pass ends.
        std::vector<std::unique_ptr<GameObject>> owned;
        for (GameObject* r : roots)
            if (auto o = r->detach())
                owned.push_back(std::move(o));
    }
    // Roots still appearing after eight passes are dropped without this teardown.
    mRoots.clear();
}

} // namespace engine
