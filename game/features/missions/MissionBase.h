// The state every mission kind shares: target, reward, progress and state, the counting rule,
// the save-file attributes and the one event subscription while the mission is current.
#pragma once

#include "engine/core/Event.h"
#include "game/features/missions/MissionInterface.h"

#include <optional>
#include <string_view>

class MissionBase : public MissionInterface {
  public:
    static constexpr int DEFAULT_GOLD = 100;
    static constexpr int DEFAULT_AMOUNT = 100;

    MissionBase() = default;
    MissionBase(int amount, int gold) : mGold(gold), mAmount(amount) {}

    void save(engine::XmlWriter& writer) const override;
    bool load(const engine::XmlNode& element) override;
    void connect() override { mConnection = subscribe(); }
    void disconnect() override { mConnection.disconnect(); }
    bool Connected() const { return mConnection.connected(); }
    void finish() override;
    MissionState State() const override { return mState; }
    int Gold() const override { return mGold; }
    int Amount() const override { return mAmount; }
    int Progress() const override { return mProgress; }
    std::string Title() const override;

    // Adds to the progress without passing the target; answers what was actually added.
    int incProgress(int n);

    static const char* stateName(MissionState state);
    // Case-insensitive; anything unknown reads as Active.
    static MissionState parseState(std::string_view text);

  protected:
    // Subscribes the kind's counting handler to its gameplay event.
    virtual engine::Connection subscribe() = 0;
    virtual const char* TitleKey() const = 0;

  private:
    MissionState mState = MissionState::Active;
    int mGold = DEFAULT_GOLD;
    int mAmount = DEFAULT_AMOUNT;
    int mProgress = 0;
    engine::Connection mConnection;
};
