// The only place the animation module knows the interface and render components, kept to one
// resolver so the animator core stays independent of them.
#include "engine/anim/EngineAlphaTargets.h"

#include "engine/anim/AlphaTarget.h"
#include "engine/render/BaseRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

void EngineAlphaTargets::install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    AlphaTarget::addResolver([](Component& c, float alpha) {
        if (auto* graphic = dynamic_cast<Graphic*>(&c)) {
            graphic->setAlpha(alpha);
            return true;
        }
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(&c)) {
            sprite->setColor(sprite->color().withAlpha(alpha));
            return true;
        }
        if (auto* renderer = dynamic_cast<BaseRenderer*>(&c)) {
            Material& material = renderer->material();
            if (material.shader().property("_TintColor")) {
                material.setColor("_TintColor", material.color("_TintColor").withAlpha(alpha));
                return true;
            }
        }
        return false;
    });
}

} // namespace engine
