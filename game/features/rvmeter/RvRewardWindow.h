// What the six reward windows share: the caption, a body text, one OK button and what OK does.
// Each kind names its template, its texts and its OK action.
#pragma once

#include "game/ui/UIWindow.h"

#include <string>

class RvRewardWindow : public UIWindow {
  public:
    void show() override;
    virtual void handleDoneClick() = 0;

    // The template path and the texts shown, for the tests and the opener's logs.
    const std::string& Panel() const { return mPanel; }
    const std::string& BodyText() const { return mBodyText; }

  protected:
    RvRewardWindow(std::string panel, std::string bodyText, std::string okKey,
                   std::string bodyPath = "body/text");
    // The kind's extra wiring, after the common texts and before the panel appears.
    virtual void fillPanel() {}

  private:
    std::string mPanel;
    std::string mBodyText;
    std::string mOkKey;
    std::string mBodyPath;
};
