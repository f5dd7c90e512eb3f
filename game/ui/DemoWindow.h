// The demo scene's window: a caption, a body text from the current language, an OK button
// and a close button. OK closes it successfully, the close button does not.
#pragma once

#include "game/ui/UIWindow.h"

#include <string>

class DemoWindow : public UIWindow {
  public:
    DemoWindow(std::string templatePath, std::string captionKey, std::string textKey);

    // Builds the panel under the canvas and lets it appear; without the template or the
    // canvas (logged) the window has no panel.
    void show() override;

  private:
    std::string mTemplatePath;
    std::string mCaptionKey;
    std::string mTextKey;
};
