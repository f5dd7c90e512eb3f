// One row of the daily missions window: the mission's title, its progress, its gold and the
// claim button, or the done mark once claimed. The row holds its mission, so it stays valid
// while the day's set is replaced under an open window.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

class MissionInterface;
class PulseScript;

class DailyMissionItemScript : public engine::Component {
  public:
    const char* typeName() const override { return "DailyMissionItemScript"; }
    void onCreate() override;

    void setMission(std::shared_ptr<MissionInterface> mission);
    // Shows the row's own mission again, after it changed.
    void refresh() { setMission(mMission); }
    void setTitle(const std::string& title);
    void setGold(int goldReward);
    void setProgress(int progress, int amount, bool claimed);
    // Pays a complete mission's gold, marks it finished and saves; anything else is ignored.
    void handleClaimClick();

    MissionInterface* Mission() const { return mMission.get(); }
    engine::Text* Title() const { return mTitle.get(); }
    engine::Text* Progress() const { return mProgress.get(); }
    engine::Text* GoldRewardText() const { return mGoldRewardText.get(); }
    engine::Button* ClaimButton() const { return mClaimButton.get(); }
    PulseScript* Checked() const { return mChecked.get(); }

  private:
    std::shared_ptr<MissionInterface> mMission;
    engine::Ref<engine::Text> mTitle;
    engine::Ref<engine::Text> mProgress;
    engine::Ref<engine::Text> mGoldRewardText;
    engine::Ref<engine::Button> mClaimButton;
    engine::Ref<PulseScript> mChecked;
    engine::Connection mClaimClick;
};
