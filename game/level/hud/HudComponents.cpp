// The level HUD's component types and the fields their templates may set.
#include "game/level/hud/HudComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "game/level/ProgressBar.h"
#include "game/level/hud/FlyingCoinScript.h"
#include "game/level/hud/GameUI.h"
#include "game/level/hud/PulseScript.h"
#include "game/level/hud/RibbonScript.h"
#include "game/level/hud/SecretKeyPanelScript.h"

using engine::ComponentRegistry;

// Ties each component type to the string name that layouts use for it, and template field names to
// the members they fill. The strings are separate from the C++ names, so renaming a member is
// harmless while changing a string breaks the templates that use it.
void registerHudComponents() {
    ComponentRegistry::add<GameUI>("GameUI");
    ComponentRegistry::add<PulseScript>("PulseScript")
        .field("InitScale", &PulseScript::InitScale)
        .field("MaxScale", &PulseScript::MaxScale)
        .field("PulseSpeed", &PulseScript::PulseSpeed);
    ComponentRegistry::add<FlyingCoinScript>("FlyingCoinScript");
    ComponentRegistry::add<RibbonScript>("RibbonScript");
    ComponentRegistry::add<SecretKeyPanelScript>("SecretKeyPanelScript");
    ComponentRegistry::add<ProgressBar>("ProgressBar")
        .custom("progressCircleGray",
                [](ProgressBar& bar, std::string_view path) {
                    // The template gives a path, not a sprite, so it is loaded here and the result
                    // tells whether a sprite was obtained.
                    bar.progressCircleGray = engine::Sprite::load(std::string(path));
                    return bar.progressCircleGray != nullptr;
                })
        .field("markTemplate", &ProgressBar::markTemplate);
}
