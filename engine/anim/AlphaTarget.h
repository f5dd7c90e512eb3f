// What an "alpha" animation track drives. A component that has an opacity (a canvas group, an
// image, a text, a sprite, a tinted material) either implements this interface, or its module
// binds a setter under the component's registry type name, or its registered fields include a
// float "alpha"; so the animator needs none of their headers.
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
    // Sets the alpha of the object's first component (in component order) that has one; false
    // when none has.
    static bool write(GameObject& object, float alpha);
};

} // namespace engine
