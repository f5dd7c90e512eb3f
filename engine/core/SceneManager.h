// Loads scenes by name, replacing the loaded ones or adding to them. Loading is deferred to the
// end of the frame so no component is destroyed while its frame's code still runs. Objects
// marked dontDestroyOnLoad live in a persistent scene that is never unloaded by a load.
#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class GameObject;

class SceneManager {
  public:
    enum class LoadMode { Single, Additive };

    // Queues a load for the end of this frame. Single unloads every loaded scene first;
    // Additive keeps them. A scene whose resource is missing or unreadable is logged and not
    // loaded (a Single load then keeps the current scenes).
    static void loadScene(std::string name, LoadMode mode = LoadMode::Single);
    // A Single load that runs `betweenScenes` once the old scenes are gone and before the new
    // one is built: for state the old scenes' objects may still point into (a new game
    // replacing the content they were made from). A load that fails before unloading (no
    // such scene) does not run it.
    static void loadScene(std::string name, std::function<void()> betweenScenes);
    // Queues the unloading of a loaded scene by name.
    static void unloadScene(std::string name);

    // The scene new root objects go to. Never null: before any load an empty scene stands in.
    static Scene* activeScene();
    static void setActiveScene(Scene* scene);
    // Loaded scenes in load order (not the persistent one).
    static std::vector<Scene*> scenes();
    static Scene* sceneByName(std::string_view name);
    // Where dontDestroyOnLoad objects live.
    static Scene* persistentScene();
    static bool loadPending();

    // Raised after a scene has been built and its objects created.
    static inline Event<Scene&> onSceneLoaded;

    // The engine's end-of-frame step: runs the queued loads and unloads.
    static void processPending();
    // Destroys every scene, the persistent one too, and drops queued loads (shutdown, tests).
    static void reset();

    static constexpr const char* PERSISTENT_SCENE = "DontDestroyOnLoad";

  private:
    friend class GameObject;
    friend class Template;
    // While a scene file is built, new root objects go to it.
    static Scene* creationScene();
};

} // namespace engine
