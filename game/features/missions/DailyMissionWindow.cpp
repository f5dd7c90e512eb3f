// The daily missions window: rows, gold, and the mission events while it is open.
#include "game/features/missions/DailyMissionWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/features/missions/DailyMission.h"
#include "game/features/missions/DailyMissionItemScript.h"
#include "game/features/missions/MissionInterface.h"
#include "game/level/hud/PulseScript.h"

void DailyMissionWindow::show() {
    if (!createPanel(PANEL))
        return;
    for (const char* path : {"title_dark", "title"})
        setLocalizedText(path, "dailymission.title");
    connectButton("close_button", [this] { handleCloseClick(); });

    // Taken before the rows are built: a day check while building may replace the set, and
    // the rows keep the missions they were given alive.
    DailyMission& daily = DailyMission::Inst();
    daily.Initialized();
    const DailyMission::MissionList* missions = daily.Missions();
    engine::GameObject* content = findChild("content");
    if (!content)
        engine::Log::warning(engine::logLine("window ", PANEL, ": no content for the rows"));
    if (missions && content) {
        const DailyMission::MissionList set = *missions;
        for (const auto& mission : set) {
            engine::GameObject* row = engine::instantiate(ITEM, &content->transform(), true);
            auto* item = row ? row->getComponent<DailyMissionItemScript>() : nullptr;
            if (!item) {
                if (row)
                    engine::GameObject::destroy(row);
                continue;
            }
            item->setMission(mission);
            mItems.emplace_back(item);
        }
    }

    if (engine::GameObject* bar = findChild("gold_bar")) {
        mGoldBar = bar->getComponent<PulseScript>();
        if (engine::GameObject* text = bar->find("text"))
            mGoldText = text->getComponent<engine::Text>();
    }
    updateGold();
    applyAppear(true, false);

    mExpired =
        Game::EventDailyMissionExpired.subscribe(guard([this] { handleDailyMissionExpired(); }));
    std::weak_ptr<UIWindow> weak = weak_from_this();
    auto bind = [weak](void (DailyMissionWindow::*handler)(MissionInterface*)) {
        return [weak, handler](MissionInterface* mission) {
            auto self = std::static_pointer_cast<DailyMissionWindow>(weak.lock());
            if (self && !self->Closed())
                ((*self).*handler)(mission);
        };
    };
    mStateChanged = Game::EventDailyMissionStateChanged.subscribe(
        bind(&DailyMissionWindow::handleDailyMissionStateChanged));
    mProgress = Game::EventDailyMissionProgress.subscribe(
        bind(&DailyMissionWindow::handleDailyMissionProgress));
}

bool DailyMissionWindow::Listening() const {
    return mExpired.connected() || mStateChanged.connected() || mProgress.connected();
}

void DailyMissionWindow::disconnect() {
    mExpired.disconnect();
    mStateChanged.disconnect();
    mProgress.disconnect();
}

// Every way out (its own close, expiry, a window replacing it, a scene change through the
// host) ends the subscriptions here, so nothing reaches a closed window.
void DailyMissionWindow::hide(bool successfully) {
    disconnect();
    UIWindow::hide(successfully);
}

void DailyMissionWindow::destroy(bool successfully) {
    disconnect();
    UIWindow::destroy(successfully);
}

void DailyMissionWindow::updateGold() {
    if (engine::Text* text = mGoldText.get())
        text->setText(Game::User().GoldStr());
}

void DailyMissionWindow::handleCloseClick() {
    hide(false);
}

void DailyMissionWindow::handleDailyMissionExpired() {
    hide(false);
}

DailyMissionItemScript* DailyMissionWindow::rowOf(const MissionInterface* mission) const {
    for (const auto& item : mItems)
        if (DailyMissionItemScript* row = item.get(); row && row->Mission() == mission)
            return row;
    return nullptr;
}

void DailyMissionWindow::handleDailyMissionStateChanged(MissionInterface* mission) {
    if (!mission)
        return;
    // Any state change shows on its row: a claim that completes an earn-gold mission makes
    // that row claimable.
    if (DailyMissionItemScript* row = rowOf(mission))
        row->refresh();
    if (mission->State() == MissionInterface::MissionState::Finished) {
        updateGold();
        if (PulseScript* bar = mGoldBar.get())
            bar->pulse();
    }
}

// Progress shows as it comes (a claim's gold counts toward an earn-gold mission on screen).
void DailyMissionWindow::handleDailyMissionProgress(MissionInterface* mission) {
    if (DailyMissionItemScript* row = mission ? rowOf(mission) : nullptr)
        row->refresh();
}
