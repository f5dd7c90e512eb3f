// The chest room's controller: nine chests, a queue of nine rewards built when the room opens
// (gold, and at one place of the queue a frame the player lacks), keys spent one per chest.
// The rewards follow the order chests are opened in, not which chest is tapped.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/level/InputHandler.h"

#include <array>
#include <cstdint>
#include <deque>

namespace engine {
class Camera;
class Random;
} // namespace engine

class ChestRoomUI;
class ChestScript;

class ChestRoomScript : public engine::Component {
  public:
    struct Reward {
        enum class RewardType : int32_t { Unknown = 0, Gold = 1, Frame = 2 };

        int32_t Gold = 0;
        int32_t Frame = -1;

        RewardType Type() const {
            if (Gold > 0)
                return RewardType::Gold;
            return Frame >= 0 ? RewardType::Frame : RewardType::Unknown;
        }
        // Pays the reward to the player at once (the animation only shows it).
        void apply() const;
    };

    static constexpr int CHEST_COUNT = 9;
    static constexpr int GOLD_STEP = 50;
    // Where the top prize sits in the queue, by the room's visit count modulo 10.
    static constexpr std::array<int, 10> TOP_PRIZE_POSITIONS{1, 3, 8, 6, 5, 2, 7, 4, 3, 6};
    static constexpr const char* CONFETTI_TEMPLATE = "particles/prefabs/ConfettiChest";
    static constexpr const char* LEAVE_SCENE = "gallery";

    static int topPrizePosition(int chestRoomIndex);
    // The nine rewards for a room whose top prize is `framePrize` (-1: none, all gold).
    static std::deque<Reward> buildRewardQueue(int framePrize, int chestRoomIndex,
                                               engine::Random& random);

    const char* typeName() const override { return "ChestRoomScript"; }
    void onCreate() override;
    void start() override;
    void update(float dt) override;

    void initRewardQueue();
    void initChestRoomUI();
    void processInputState(InputHandler::InputState state, InputHandler::InputState lastState);
    void onSingleTouchDown();
    void onSingleTouchUp();
    void onSingleTouchMove() {}
    ChestScript* hitChest(float x, float y) const;
    // Every chest is open.
    bool isOpened() const;

    // Leaves for the gallery, saving what the visit won; once only.
    void leave();

    int FramePrize() const { return mFramePrize; }
    const std::deque<Reward>& RewardQueue() const { return mRewardQueue; }
    bool ChestRoomIndexIncreased() const { return mChestRoomIndexIncreased; }
    ChestScript* Chest(int index) const;
    int ChestCount() const;
    ChestRoomUI* UI() const { return mChestRoomUI.get(); }
    engine::Camera* Camera() const;
    bool Leaving() const { return mLeaving; }
    // A chest whose open animation and reward are still playing.
    bool Opening() const { return mOpening > 0; }

  private:
    engine::Task openChestCoroutine(engine::Ref<ChestScript> chest, Reward reward);
    engine::Task showChestsCoroutine();
    void findChests();

    std::array<engine::Ref<ChestScript>, CHEST_COUNT> mChests;
    engine::Ref<ChestRoomUI> mChestRoomUI;
    InputHandler mInputHandler;
    engine::Ref<ChestScript> mChestAtTouchDown;
    int mFramePrize = -1;
    std::deque<Reward> mRewardQueue;
    bool mChestRoomIndexIncreased = false;
    bool mLeaving = false;
    int mOpening = 0;
};
