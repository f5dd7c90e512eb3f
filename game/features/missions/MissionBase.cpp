// Counting, state changes and the save-file attributes shared by every mission kind.
#include "game/features/missions/MissionBase.h"

#include "engine/core/Log.h"
#include "engine/io/Xml.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/XUtils.h"

#include <algorithm>
#include <cstdint>
#include <limits>

const char* MissionBase::stateName(MissionState state) {
    switch (state) {
    case MissionState::Complete:
        return "Complete";
    case MissionState::Finished:
        return "Finished";
    case MissionState::Active:
        break;
    }
    return "Active";
}

MissionBase::MissionState MissionBase::parseState(std::string_view text) {
    const std::string lower = XUtils::toLower(text);
    if (lower == "complete")
        return MissionState::Complete;
    if (lower == "finished")
        return MissionState::Finished;
    return MissionState::Active;
}

void MissionBase::save(engine::XmlWriter& writer) const {
    writer.attribute("class", Kind());
    writer.attribute("state", stateName(mState));
    writer.attribute("gold", mGold);
    writer.attribute("amount", mAmount);
    writer.attribute("progress", mProgress);
}

bool MissionBase::load(const engine::XmlNode& element) {
    int values[3] = {mGold, mAmount, mProgress};
    const char* names[3] = {"gold", "amount", "progress"};
    for (int i = 0; i < 3; ++i) {
        if (auto text = element.attribute(names[i])) {
            auto parsed = XUtils::parseInt(*text);
            if (!parsed)
                return false;
            values[i] = *parsed;
        }
    }
    // A hand-edited or damaged save may hold counters no mission can have: a negative reward
    // would take gold away and a target below one would complete at once. Such values keep
    // what the mission was built with; the progress is held inside the target.
    if (values[0] < 0) {
        engine::Log::warning("daily mission " + Kind() + ": saved gold " +
                             std::to_string(values[0]) + " is negative; kept " +
                             std::to_string(mGold));
        values[0] = mGold;
    }
    if (values[1] < 1) {
        engine::Log::warning("daily mission " + Kind() + ": saved amount " +
                             std::to_string(values[1]) + " is below 1; kept " +
                             std::to_string(mAmount));
        values[1] = mAmount;
    }
    const int progress = std::clamp(values[2], 0, values[1]);
    if (progress != values[2])
        engine::Log::warning("daily mission " + Kind() + ": saved progress " +
                             std::to_string(values[2]) + " is outside 0.." +
                             std::to_string(values[1]) + "; read as " + std::to_string(progress));
    mState = parseState(element.attribute("state", ""));
    mGold = values[0];
    mAmount = values[1];
    mProgress = progress;
    // A target reached just before the save was written is still owed its reward.
    if (mState == MissionState::Active && mProgress >= mAmount)
        mState = MissionState::Complete;
    return true;
}

void MissionBase::finish() {
    if (mState != MissionState::Complete)
        return;
    mState = MissionState::Finished;
    Game::EventDailyMissionStateChanged.raise(this);
}

int MissionBase::incProgress(int n) {
    if (n < 0)
        return 0;
    const int p = std::min(XUtils::addSaturated(mProgress, n), mAmount);
    if (p <= mProgress)
        return 0;
    const int growth = static_cast<int>(
        std::min<int64_t>(int64_t{p} - mProgress, std::numeric_limits<int>::max()));
    mProgress = p;
    Game::EventDailyMissionProgress.raise(this);
    if (mProgress == mAmount && mState == MissionState::Active) {
        mState = MissionState::Complete;
        Game::EventDailyMissionStateChanged.raise(this);
    }
    return growth;
}

std::string MissionBase::Title() const {
    return Game::Loc().getStringWithAmount(TitleKey(), mAmount);
}
