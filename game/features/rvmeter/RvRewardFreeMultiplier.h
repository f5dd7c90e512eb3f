// A number of free uses of the level reward's multiplier.
#pragma once

#include "game/features/rvmeter/RvRewardBase.h"

#include <memory>

class RvRewardFreeMultiplier : public RvRewardBase {
  public:
    RvRewardFreeMultiplier() = default;
    // Sets the amount alone; score and claimed keep the base defaults until their setters are
    // called.
    explicit RvRewardFreeMultiplier(int amount) : mAmount(amount) {}

    int Amount() const { return mAmount; }

    bool loadFromXml(const engine::XmlNode& node) override;
    void saveToXml(engine::XmlWriter& writer) const override;
    void give() override;
    std::shared_ptr<UIWindow> createWindow() override;
    // The base writes this string to the save as the item's class, so changing it alters the saved
    // form.
    std::string Class() const override { return "FreeMultiplier"; }
    std::string Title() const override;

  private:
    int mAmount = 0;
};
