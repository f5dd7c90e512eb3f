// The demo scene's window.
#include "game/ui/DemoWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"

// Keeps the template path and the two text keys until show() builds the panel from them, fills in
// the texts, wires both buttons to hide() and starts the appear animation last.
DemoWindow::DemoWindow(std::string templatePath, std::string captionKey, std::string textKey)
    : mTemplatePath(std::move(templatePath)), mCaptionKey(std::move(captionKey)),
      mTextKey(std::move(textKey)) {}

void DemoWindow::show() {
    // Without a panel there is nothing to fill in or wire, so the rest is skipped.
    if (!createPanel(mTemplatePath))
        return;
    setLocalizedText("caption/text", mCaptionKey);
    // The caption's shadow copy, where the template has one, says the same.
    if (engine::GameObject* dark = findChild("caption/text_dark"))
        if (auto* text = dark->getComponent<engine::Text>())
            text->setText(Game::Loc().getString(mCaptionKey));
    setLocalizedText("body/text", mTextKey);
    setLocalizedText("ok_button/text", "ok");
    connectButton("caption/close_button", [this] { hide(false); });
    connectButton("ok_button", [this] { hide(true); });
    applyAppear(true, false);
}
