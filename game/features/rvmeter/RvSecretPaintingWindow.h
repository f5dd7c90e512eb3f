// Shows the secret picture the reward revealed, in its frame; OK starts restoring it.
#pragma once

#include "game/core/Config.h"
#include "game/features/rvmeter/RvRewardWindow.h"

class RvSecretPaintingWindow : public RvRewardWindow {
  public:
    static constexpr const char* PANEL = "ui/rv_meter/dialog_secret_painting_pref";

    explicit RvSecretPaintingWindow(const Config::PictureDesc* pictureDesc);
    void handleDoneClick() override;

    const Config::PictureDesc* PictureDesc() const { return mPictureDesc; }
    bool Leaving() const { return mLeaving; }

  protected:
    void fillPanel() override;

  private:
    const Config::PictureDesc* mPictureDesc = nullptr;
    bool mLeaving = false;
};
