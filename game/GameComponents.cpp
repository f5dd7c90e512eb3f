// The game's component types and their template fields. Each game folder with components of
// its own may register them in a function of its own, called from here in one line.
#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/core/SoundManager.h"
#include "game/gallery/GalleryComponents.h"
#include "game/level/LevelComponents.h"
#include "game/level/fx/LevelFxComponents.h"
#include "game/level/hud/HudComponents.h"
#include "game/level/tutorial/TutorialComponents.h"
#include "game/services/AbTestAnalytics.h"
#include "game/startup/StartupComponents.h"
#include "game/ui/DemoUI.h"
#include "game/ui/SafeAreaScript.h"
#include "game/ui/ShowRaycastWithDelay.h"
#include "game/ui/UIAffector.h"
#include "game/ui/UIFaderScript.h"
#include "game/ui/UIShowHide.h"

using engine::ComponentRegistry;

namespace {

void registerUiFrameworkComponents() {
    ComponentRegistry::add<UIAffector>("UIAffector");
    ComponentRegistry::add<UIShowHide>("UIShowHide")
        .field("Visible", &UIShowHide::Visible)
        .field("HideOffset", &UIShowHide::HideOffset)
        .enumField("FlowMode", &UIShowHide::FlowMode,
                   {{"Normal", UIShowHide::ShowMode::Normal},
                    {"VerticalFlow", UIShowHide::ShowMode::VerticalFlow},
                    {"ScaleFlow", UIShowHide::ShowMode::ScaleFlow}})
        .field("RecalcHidePosition", &UIShowHide::RecalcHidePosition);
    ComponentRegistry::add<SafeAreaScript>("SafeAreaScript");
    ComponentRegistry::add<ShowRaycastWithDelay>("ShowRaycastWithDelay")
        .field("animationHideName", &ShowRaycastWithDelay::animationHideName)
        .field("animationShowName", &ShowRaycastWithDelay::animationShowName)
        .field("timeDelay", &ShowRaycastWithDelay::timeDelay);
    ComponentRegistry::add<DemoUI>("DemoUI")
        .field("windowTemplate", &DemoUI::windowTemplate)
        .field("captionKey", &DemoUI::captionKey)
        .field("textKey", &DemoUI::textKey)
        .field("openButton", &DemoUI::openButton)
        .field("openButtonShowHide", &DemoUI::openButtonShowHide);
}

void registerCoreGameComponents() {
    ComponentRegistry::add<SoundManager>("SoundManager")
        .custom("soundEffectsArray", [](SoundManager& manager, std::string_view list) {
            return manager.setEffects(list);
        });
}

} // namespace

void registerGameComponents() {
    registerCoreGameComponents();
    registerUiFrameworkComponents();
    // Here rather than above: the fader lets only this function reach its speed and alpha.
    ComponentRegistry::add<UIFaderScript>("UIFaderScript")
        .field("Speed", &UIFaderScript::mSpeed)
        .field("MaxAlpha", &UIFaderScript::mMaxAlpha)
        .field("HideOnStart", &UIFaderScript::HideOnStart)
        .field("InitAlpha", &UIFaderScript::InitAlpha);
    registerLevelComponents();
    registerHudComponents();
    registerLevelFxComponents();
    registerTutorialComponents();
    registerStartupComponents();
    registerGalleryComponents();
    AbTestAnalytics::registerType();
}
