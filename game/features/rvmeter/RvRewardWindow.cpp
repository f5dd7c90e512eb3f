// The common panel of the reward windows.
#include "game/features/rvmeter/RvRewardWindow.h"

#include <utility>

RvRewardWindow::RvRewardWindow(std::string panel, std::string bodyText, std::string okKey,
                               std::string bodyPath)
    : mPanel(std::move(panel)), mBodyText(std::move(bodyText)), mOkKey(std::move(okKey)),
      mBodyPath(std::move(bodyPath)) {}

// If the panel cannot be created, nothing is wired or shown.
void RvRewardWindow::show() {
    if (!createPanel(mPanel))
        return;
    for (const char* path : {"caption/text_dark", "caption/text"})
        setLocalizedText(path, "rv.rewardtitle");
    // The body is finished text that the kinds have already localized, while the caption and
    // button take keys looked up here.
    setText(mBodyPath, mBodyText);
    connectButton("ok_button", [this] { handleDoneClick(); });
    setLocalizedText("ok_button/text", mOkKey);
    fillPanel();
    applyAppear(true, false);
}
