// Finding the opacity of whatever component an alpha track lands on.
#include "engine/anim/AlphaTarget.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

#include <cstdio>
#include <map>
#include <vector>

namespace engine {
namespace {

// Sends an animated alpha to the first component of an object that accepts one. Each component is
// offered four ways in turn, its own interface, a setter bound to its type name, the resolvers and
// a registered field, before the next component is looked at. The setters and resolvers live in
// function-local statics, so they can be registered at any point in start-up.
std::map<std::string, AlphaTarget::Setter, std::less<>>& bindings() {
    static std::map<std::string, AlphaTarget::Setter, std::less<>> b;
    return b;
}

std::vector<AlphaTarget::Resolver>& resolvers() {
    static std::vector<AlphaTarget::Resolver> r;
    return r;
}

} // namespace

void AlphaTarget::addResolver(Resolver resolver) {
    resolvers().push_back(std::move(resolver));
}

void AlphaTarget::bind(std::string typeName, Setter set) {
    bindings()[std::move(typeName)] = std::move(set);
}

void AlphaTarget::unbind(const std::string& typeName) {
    bindings().erase(typeName);
}

bool AlphaTarget::write(GameObject& object, float alpha) {
    for (const auto& owned : object.components()) {
        Component& c = *owned;
        if (auto* target = dynamic_cast<AlphaTarget*>(&c)) {
            target->setAnimatedAlpha(alpha);
            return true;
        }
        const char* type = c.typeName();
        // The map's transparent comparator lets this lookup use a string_view without building a
        // string for each write.
        if (auto it = bindings().find(std::string_view(type)); it != bindings().end()) {
            it->second(c, alpha);
            return true;
        }
        for (const auto& resolve : resolvers())
            if (resolve(c, alpha))
                return true;
        if (const auto* info = ComponentRegistry::find(std::string_view(type))) {
            if (const auto* field = info->field("alpha")) {
                // Registered fields are set from text, so the number is printed first: 0.25
                // becomes "0.25", with at most six significant digits.
                char text[32];
                std::snprintf(text, sizeof text, "%.6g", static_cast<double>(alpha));
                field->set(c, text, FieldContext{});
                return true;
            }
        }
    }
    return false;
}

} // namespace engine
