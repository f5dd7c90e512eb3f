// A number of free level skips.
#pragma once

#include "game/features/rvmeter/RvRewardBase.h"

#include <memory>

class RvRewardFreeSkip : public RvRewardBase {
  public:
    RvRewardFreeSkip() = default;
    // The rung's score is not part of this: it stays 0 until setScore() or a load.
    explicit RvRewardFreeSkip(int amount) : mAmount(amount) {}

    int Amount() const { return mAmount; }

    bool loadFromXml(const engine::XmlNode& node) override;
    void saveToXml(engine::XmlWriter& writer) const override;
    void give() override;
    std::shared_ptr<UIWindow> createWindow() override;
    // Ends up in the save as the item's class through the base saveToXml(), so it is part of the
    // saved form.
    std::string Class() const override { return "FreeSkip"; }
    std::string Title() const override;

  private:
    int mAmount = 0;
};
