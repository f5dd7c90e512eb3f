// No privacy form: no country needs one.
#pragma once

#include "sdk/publisher/PrivacyForm.h"

namespace sdk {

class NullPrivacyForm : public PrivacyForm {
  public:
    bool countryHasPolicy() override { return false; }
    void showPrivacyForm() override {}
};

} // namespace sdk
