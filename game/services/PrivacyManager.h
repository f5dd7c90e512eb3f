// The privacy form of the publisher's SDK as the game calls it.
#pragma once

class PrivacyManager {
  public:
    bool CountryHasPolicy();
    // The form has no completion callback; the game does not wait on it.
    void ShowPrivacyForm();
};
