// Privacy calls into the publisher's SDK.
#include "game/services/PrivacyManager.h"

#include "sdk/Services.h"
#include "sdk/publisher/PrivacyForm.h"

// Passes both privacy calls straight to the SDK's privacy form; the country's answer is asked for
// anew each time and not kept.
bool PrivacyManager::CountryHasPolicy() {
    return sdk::Services::privacyForm().countryHasPolicy();
}
void PrivacyManager::ShowPrivacyForm() {
    sdk::Services::privacyForm().showPrivacyForm();
}
