// The simulated privacy form.
#include "sdk/publisher/SimulatedPrivacyForm.h"

#include "engine/core/Log.h"
#include "sdk/core/DialogOverlayScript.h"

namespace sdk {

void SimulatedPrivacyForm::showPrivacyForm() {
    if (DialogOverlayScript::find(OBJECT_NAME))
        return; // one form at a time, however often the button is pressed
    DialogOverlayScript::Desc desc;
    desc.name = OBJECT_NAME;
    desc.title = "Privacy policy";
    desc.body = mSettings.policyText;
    desc.buttons = {"Close"};
    desc.fullScreen = true;
    DialogOverlayScript::open(desc, [](int) { engine::Log::info("privacy form: closed"); });
    engine::Log::info("privacy form: shown");
}

} // namespace sdk
