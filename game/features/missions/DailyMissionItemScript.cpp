// A mission row: found once, refreshed whenever its mission changes.
#include "game/features/missions/DailyMissionItemScript.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/User.h"
#include "game/features/missions/MissionInterface.h"
#include "game/level/hud/PulseScript.h"

#include <utility>

namespace {
// Shows one mission in a row and pays its reward on a click. onCreate looks up the row's children
// and keeps references to them; a child the layout lacks leaves its reference empty, and the
// setters skip it. setMission stores the mission and pushes its values through the setters, and
// the claim click works on that stored mission.
engine::Text* textAt(engine::GameObject& root, std::string_view path) {
    engine::GameObject* object = root.find(path);
    return object ? object->getComponent<engine::Text>() : nullptr;
}
} // namespace

void DailyMissionItemScript::onCreate() {
    engine::GameObject& row = gameObject();
    mTitle = textAt(row, "item/title");
    mProgress = textAt(row, "item/progress");
    mGoldRewardText = textAt(row, "item/reward_text");
    if (engine::GameObject* claim = row.find("item/claim_button")) {
        if (auto* button = claim->getComponent<engine::Button>()) {
            mClaimButton = button;
            mClaimClick = button->onClick().subscribe([this] { handleClaimClick(); });
        }
    }
    if (engine::Text* label = textAt(row, "item/claim_button/text"))
        label->setText(Game::Loc().getString("dailymission.claim"));
    if (engine::GameObject* checked = row.find("item/checked"))
        mChecked = checked->getComponent<PulseScript>();
}

// Passing null detaches the row: the old texts stay, but a claim click then does nothing.
void DailyMissionItemScript::setMission(std::shared_ptr<MissionInterface> mission) {
    mMission = std::move(mission);
    if (!mMission)
        return;
    setTitle(mMission->Title());
    setGold(mMission->Gold());
    setProgress(mMission->Progress(), mMission->Amount(),
                mMission->State() == MissionInterface::MissionState::Finished);
}

void DailyMissionItemScript::setTitle(const std::string& title) {
    if (engine::Text* text = mTitle.get())
        text->setText(title);
}

void DailyMissionItemScript::setGold(int goldReward) {
    if (engine::Text* text = mGoldRewardText.get())
        text->setText(std::to_string(goldReward));
}

void DailyMissionItemScript::setProgress(int progress, int amount, bool claimed) {
    if (engine::Text* text = mProgress.get())
        text->setText(std::to_string(progress) + " / " + std::to_string(amount));
    if (engine::Button* button = mClaimButton.get()) {
        button->gameObject().setActive(!claimed);
        // The test is for equality, so 3 of 5 disables the button and 5 of 5 enables it; progress
        // has to stop at the amount for the claim to stay possible.
        if (!claimed)
            button->setInteractable(progress == amount);
    }
    if (PulseScript* checked = mChecked.get())
        checked->gameObject().setActive(claimed);
}

void DailyMissionItemScript::handleClaimClick() {
    // Held for the whole claim: the save below may replace the day's set.
    std::shared_ptr<MissionInterface> mission = mMission;
    // The state is checked again at the click, because the button only reflects the last refresh.
    if (!mission || mission->State() != MissionInterface::MissionState::Complete)
        return;
    // The gold and the finished state are both set before the save, so it records them together.
    Game::User().incGold(mission->Gold());
    mission->finish();
    Game::save();
    if (PulseScript* checked = mChecked.get())
        checked->pulse();
}
