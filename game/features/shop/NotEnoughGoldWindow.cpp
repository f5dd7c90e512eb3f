/*
 * Builds the notice panel with the player's gold as it stands on opening, and wires both buttons
 * to the same successful hide; without a panel it does nothing.
 */
#include "game/features/shop/NotEnoughGoldWindow.h"

#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/User.h"

void NotEnoughGoldWindow::show() {
    if (!createPanel(PANEL))
        return;
    mGoldText = setText("caption/gold_bar/text", Game::User().GoldStr());
    setLocalizedText("caption/text", "nogold.title");
    setLocalizedText("body/text", "nogold.text");
    setLocalizedText("ok_button/text", "ok");
    connectButton("caption/close_button", [this] { hide(true); });
    connectButton("ok_button", [this] { hide(true); });
    applyAppear(true, false);
}
