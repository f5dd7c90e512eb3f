// Lifts the fog from every still hidden picture of the secret museum's current collection.
#pragma once

#include "game/features/rvmeter/RvRewardBase.h"

class RvRewardSecretCollection : public RvRewardBase {
  public:
    void give() override;
    UIWindow* createWindow() override { return nullptr; }
    std::string Class() const override { return "SecretCollection"; }
    std::string Title() const override;
};
