// The daily missions window: one row per mission of the day with its progress and claim, the
// player's gold, and the time until the missions renew. It listens to the mission events only
// while it is open, whichever way it closes.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/UIWindow.h"
#include "game/ui/WindowHost.h"

#include <memory>
#include <vector>

namespace engine {
class Text;
}

class DailyMissionItemScript;
class MissionInterface;
class PulseScript;

class DailyMissionWindow : public UIWindow {
  public:
    static constexpr const char* PANEL = "ui/dialog_daily_mission_pref";
    static constexpr const char* ITEM = "ui/daily_mission_item_pref";

    // Opens the window through a scene's host (the gallery's and the level's missions
    // buttons); it goes without the modal backdrop.
    template <class State>
    static std::shared_ptr<DailyMissionWindow> open(WindowHost<State>& host, State state) {
        return host.open(std::make_shared<DailyMissionWindow>(), state,
                         WindowHostBase::Backdrop::None);
    }

    void show() override;
    void hide(bool successfully) override;
    void destroy(bool successfully) override;

    void updateGold();
    void handleCloseClick();
    void handleDailyMissionExpired();
    void handleDailyMissionStateChanged(MissionInterface* mission);
    void handleDailyMissionProgress(MissionInterface* mission);

    const std::vector<engine::Ref<DailyMissionItemScript>>& Items() const { return mItems; }
    PulseScript* GoldBar() const { return mGoldBar.get(); }
    engine::Text* GoldText() const { return mGoldText.get(); }
    // Subscribed to the mission events (only between show and the close).
    bool Listening() const;

  private:
    DailyMissionItemScript* rowOf(const MissionInterface* mission) const;
    void disconnect();

    std::vector<engine::Ref<DailyMissionItemScript>> mItems;
    engine::Ref<PulseScript> mGoldBar;
    engine::Ref<engine::Text> mGoldText;
    engine::Connection mExpired;
    engine::Connection mStateChanged;
    engine::Connection mProgress;
};
