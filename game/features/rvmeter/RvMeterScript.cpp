// The rewarded-video meter overlay: the not-shown path, which hands control straight back.
#include "game/features/rvmeter/RvMeterScript.h"

RvMeterScript* RvMeterScript::launchRvMeter(Finished onFinished) {
    if (onFinished)
        onFinished();
    return nullptr;
}

engine::GameObject* RvMeterScript::Instance() {
    return nullptr;
}
