// Reveals the next hidden pictures of the secret museum's current collection and selects the
// last one revealed, so the gallery opens on it.
#pragma once

#include "game/core/Config.h"
#include "game/features/rvmeter/RvRewardBase.h"

#include <memory>

class RvRewardSecretPainting : public RvRewardBase {
  public:
    RvRewardSecretPainting() = default;
    explicit RvRewardSecretPainting(int amount) : mAmount(amount) {}

    int Amount() const { return mAmount; }

    bool loadFromXml(const engine::XmlNode& node) override;
    void saveToXml(engine::XmlWriter& writer) const override;
    void give() override;
    std::shared_ptr<UIWindow> createWindow() override;
    std::string Class() const override { return "SecretPainting"; }
    std::string Title() const override;

    // The first still hidden picture, the one the next give() reveals; none when all are out.
    const Config::PictureDesc* getPictureDesc() const;

  private:
    int mAmount = 0;
};
