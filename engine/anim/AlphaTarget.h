// What an "alpha" animation track drives. A component that has an opacity (a canvas group, an
// image, a text, a sprite, a tinted material) implements this interface, or a setter is bound
// under its registry type name, or a resolver recognises it, or its registered fields include
// a float "alpha"; so the animator itself needs none of their headers.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Component;
class GameObject;

class AlphaTarget {
  public:
    virtual ~AlphaTarget() = default;
    virtual void setAnimatedAlpha(float alpha) = 0;

    using Setter = std::function<void(Component&, float)>;
    // Registers (or replaces) how components of a type take an animated alpha.
    static void bind(std::string typeName, Setter set);
    static void unbind(const std::string& typeName);
    // Tried for components no binding names: answers true when it set the alpha. Resolvers are
    // tried in the order they were added.
    using Resolver = std::function<bool(Component&, float)>;
    static void addResolver(Resolver resolver);
    // Sets the alpha of the object's first component (in component order) that has one; false
    // when none has.
    static bool write(GameObject& object, float alpha);
};

} // namespace engine
