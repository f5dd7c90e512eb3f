// Test double of the privacy form: the country check is scripted, calls are recorded.
#pragma once

#include "sdk/core/CallLog.h"
#include "sdk/publisher/PrivacyForm.h"

namespace sdk {

class FakePrivacyForm : public PrivacyForm {
  public:
    bool hasPolicy = true;

    bool countryHasPolicy() override {
        mCalls.add("CountryHasPolicy");
        return hasPolicy;
    }
    void showPrivacyForm() override { mCalls.add("ShowPrivacyForm"); }

    CallLog& calls() { return mCalls; }

  private:
    CallLog mCalls;
};

} // namespace sdk
