// The countdown to the next day's missions.
#include "game/features/missions/DailyMissionTimerScript.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/features/missions/DailyMission.h"

#include <algorithm>
#include <cstdio>

// Finds the two label objects once, then rewrites both on every update from the seconds the daily
// missions manager reports. A label that was not found is skipped, and setText is called only when
// the shown text differs.
void DailyMissionTimerScript::onCreate() {
    if (engine::GameObject* dark = gameObject().find("text_dark"))
        mTextDark = dark->getComponent<engine::Text>();
    if (engine::GameObject* face = gameObject().find("text"))
        mText = face->getComponent<engine::Text>();
    updateText();
}

void DailyMissionTimerScript::update(float dt) {
    (void)dt;
    updateText();
}

std::string DailyMissionTimerScript::format(int seconds) {
    const int r = std::max(0, seconds);
    char buffer[32];
    // The padding is a minimum, not a cut: 90061 gives "25:01:01". The largest int gives
    // "596523:14:07", which still fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", r / 3600, (r % 3600) / 60, r % 60);
    return buffer;
}

void DailyMissionTimerScript::updateText() {
    const std::string text = format(DailyMission::Inst().getSecondsRemaining());
    for (engine::Text* label : {mTextDark.get(), mText.get()})
        if (label && label->text() != text)
            label->setText(text);
}
