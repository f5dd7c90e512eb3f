// A loaded scene: a name and the root objects it owns. Scenes are built from the XML resources
// "scenes/NAME" by the SceneManager, which owns them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
  public:
    explicit Scene(std::string name) : mName(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return mName; }
    int rootCount() const { return static_cast<int>(mRoots.size()); }
    std::vector<GameObject*> rootObjects() const;
    // The first root object with that name (active or not), or nullptr.
    GameObject* findRoot(std::string_view name) const;
    // An object by slash path from the roots ("Canvas/top_panel/gold"), or nullptr.
    GameObject* findPath(std::string_view slashPath) const;

    // Teardown without deferral: onDisable and onDestroy for everything, then frees it. The
    // SceneManager's to call, at the end of a frame.
    void destroyAll();
    // Frees everything without running hooks: only for process exit, when the hooks' world
    // (other statics) may already be gone.
    void releaseWithoutHooks();

  private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;

    std::string mName;
    std::vector<std::unique_ptr<GameObject>> mRoots;
};

} // namespace engine
