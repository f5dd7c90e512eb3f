// Lifts the fog from every still hidden picture of the secret museum's current collection.
#pragma once

#include "game/features/rvmeter/RvRewardBase.h"

#include <memory>

class RvRewardSecretCollection : public RvRewardBase {
  public:
    void give() override;
    std::shared_ptr<UIWindow> createWindow() override;
    std::string Class() const override { return "SecretCollection"; }
    std::string Title() const override;
};
