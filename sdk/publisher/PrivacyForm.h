// The publisher's privacy form and the country check that decides whether it is offered.
#pragma once

namespace sdk {

class PrivacyForm {
  public:
    virtual ~PrivacyForm() = default;
    virtual bool countryHasPolicy() = 0;
    virtual void showPrivacyForm() = 0;
};

} // namespace sdk
