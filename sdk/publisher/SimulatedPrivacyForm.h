// The privacy form as an overlay with the policy text and a close button; whether the
// player's country needs it is a setting.
#pragma once

#include "sdk/core/ServiceSettings.h"
#include "sdk/publisher/PrivacyForm.h"

namespace sdk {

class SimulatedPrivacyForm : public PrivacyForm {
  public:
    explicit SimulatedPrivacyForm(ServiceSettings::Privacy settings)
        : mSettings(std::move(settings)) {}

    bool countryHasPolicy() override { return mSettings.countryHasPolicy; }
    void showPrivacyForm() override;

    static constexpr const char* OBJECT_NAME = "privacy_form";

  private:
    ServiceSettings::Privacy mSettings;
};

} // namespace sdk
