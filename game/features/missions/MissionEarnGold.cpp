// Only positive changes count, so claiming another mission's gold counts here too.
#include "game/features/missions/MissionEarnGold.h"

#include "game/core/Game.h"

engine::Connection MissionEarnGold::subscribe() {
    return Game::OnGoldChanged.subscribe([this](int diff) {
        if (diff > 0)
            incProgress(diff);
    });
}
