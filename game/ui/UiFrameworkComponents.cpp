// The interface framework's component types and the fields templates may set on them.
#include "game/ui/UiFrameworkComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/DemoUI.h"
#include "game/ui/SafeAreaScript.h"
#include "game/ui/ShowRaycastWithDelay.h"
#include "game/ui/UIAffector.h"
#include "game/ui/UIFaderScript.h"
#include "game/ui/UIShowHide.h"

using engine::ComponentRegistry;

// Registers each interface component under the name templates use, together with the members they
// may set. A field pairs a template name with a member pointer, so renaming a member leaves
// templates valid, while changing the quoted name does not.
void registerUiFrameworkComponents() {
    ComponentRegistry::add<UIAffector>("UIAffector");
    // The enum table maps the words a template writes to ShowMode values; a new mode needs an
    // entry here to be selectable by name. The three positions are left out because initPositions
    // overwrites them.
    ComponentRegistry::add<UIShowHide>("UIShowHide")
        .field("Visible", &UIShowHide::Visible)
        .field("HideOffset", &UIShowHide::HideOffset)
        .enumField("FlowMode", &UIShowHide::FlowMode,
                   {{"Normal", UIShowHide::ShowMode::Normal},
                    {"VerticalFlow", UIShowHide::ShowMode::VerticalFlow},
                    {"ScaleFlow", UIShowHide::ShowMode::ScaleFlow}})
        .field("RecalcHidePosition", &UIShowHide::RecalcHidePosition);
    // Speed and MaxAlpha point at private members, which this function reaches as a friend of the
    // class.
    ComponentRegistry::add<UIFaderScript>("UIFaderScript")
        .field("Speed", &UIFaderScript::mSpeed)
        .field("MaxAlpha", &UIFaderScript::mMaxAlpha)
        .field("HideOnStart", &UIFaderScript::HideOnStart)
        .field("InitAlpha", &UIFaderScript::InitAlpha);
    ComponentRegistry::add<SafeAreaScript>("SafeAreaScript");
    ComponentRegistry::add<ShowRaycastWithDelay>("ShowRaycastWithDelay")
        .field("animationHideName", &ShowRaycastWithDelay::animationHideName)
        .field("animationShowName", &ShowRaycastWithDelay::animationShowName)
        .field("timeDelay", &ShowRaycastWithDelay::timeDelay);
    ComponentRegistry::add<DemoUI>("DemoUI")
        .field("windowTemplate", &DemoUI::windowTemplate)
        .field("captionKey", &DemoUI::captionKey)
        .field("textKey", &DemoUI::textKey);
}
