// The start-up components and the fields their scene files set.
#include "game/startup/StartupComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/startup/GdprScript.h"
#include "game/startup/InitScript.h"
#include "game/startup/LocalizedTextScript.h"
#include "game/startup/PaintingCountScript.h"
#include "game/startup/SceneButtonScript.h"

using engine::ComponentRegistry;

// Ties the type and field names used in scene files to component classes and their public members.
// The strings are the contract with those files: renaming a C++ member does not change them, and
// changing a string here needs the same change in the scenes.
void registerStartupComponents() {
    ComponentRegistry::add<InitScript>("InitScript");
    ComponentRegistry::add<GdprScript>("GdprScript")
        .field("privacyPolicyUrl", &GdprScript::privacyPolicyUrl);
    // The class defaults, "main3d" and false, stand until a scene's value replaces them.
    ComponentRegistry::add<SceneButtonScript>("SceneButtonScript")
        .field("Scene", &SceneButtonScript::Scene)
        .field("PlayNext", &SceneButtonScript::PlayNext);
    ComponentRegistry::add<PaintingCountScript>("PaintingCountScript")
        .field("format", &PaintingCountScript::format)
        .field("formatKey", &PaintingCountScript::formatKey);
    ComponentRegistry::add<LocalizedTextScript>("LocalizedTextScript")
        .field("key", &LocalizedTextScript::key);
}
