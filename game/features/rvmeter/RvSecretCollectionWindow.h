// Tells the player that a secret collection is open; OK goes to the gallery to see it.
#pragma once

#include "game/features/rvmeter/RvRewardWindow.h"

class RvSecretCollectionWindow : public RvRewardWindow {
  public:
    static constexpr const char* PANEL = "ui/rv_meter/dialog_secret_collection_pref";

    RvSecretCollectionWindow();
    void handleDoneClick() override;
    bool Leaving() const { return mLeaving; }

  private:
    bool mLeaving = false;
};
