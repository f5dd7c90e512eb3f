// Object trees from XML resources ("ui/dialog_reward_pref", "game/confetti_pref"): objects,
// their transforms, components with fields, children and nested templates. Parsed documents are
// cached by path, so a template instantiated a thousand times is read once. Bad content is
// logged and skipped; it never crashes. The format is described in docs/templates.md.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Transform;
class XmlNode;
struct FieldContext;

class Template {
  public:
    // Builds the template under `parent` (a root of the active scene when null), sets fields,
    // resolves references, then runs onCreate. keepLocalLayout keeps the template's local
    // values under the parent (worldPositionStays = !keepLocalLayout). nullptr when the
    // resource is missing or has no <object> root (logged).
    static GameObject* instantiate(const std::string& resourcePath, Transform* parent = nullptr,
                                   bool keepLocalLayout = true);
    // A copy of a living object's template-built tree is not supported; templates are the unit
    // of reuse.

    // Builds the objects of a <scene> element into `scene` (used by the SceneManager).
    static bool buildScene(const XmlNode& sceneElement, Scene& scene, const std::string& source);

    // Whether a resource parses as a template (cached like instantiate).
    static bool exists(const std::string& resourcePath);
    // Drops the parsed documents (content changed on disk, tests).
    static void clearCache();
    static size_t cacheSize();

    // Nested <instance> elements deeper than this are refused (a template including itself).
    static constexpr int MAX_NESTING = 16;
};

// The usual spelling at call sites.
inline GameObject* instantiate(const std::string& resourcePath, Transform* parent = nullptr,
                               bool keepLocalLayout = true) {
    return Template::instantiate(resourcePath, parent, keepLocalLayout);
}

} // namespace engine
