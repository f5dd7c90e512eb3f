// The demo scene's window.
#include "game/ui/DemoWindow.h"

DemoWindow::DemoWindow(std::string templatePath, std::string captionKey, std::string textKey)
    : mTemplatePath(std::move(templatePath)), mCaptionKey(std::move(captionKey)),
      mTextKey(std::move(textKey)) {}

bool DemoWindow::show() {
    if (!createPanel(mTemplatePath))
        return false;
    setLocalizedText("caption/text", mCaptionKey);
    setLocalizedText("body/text", mTextKey);
    setLocalizedText("ok_button/text", "ok");
    connectButton("caption/close_button", [this] { hide(false); });
    connectButton("ok_button", [this] { hide(true); });
    applyAppear(true, false);
    return true;
}
