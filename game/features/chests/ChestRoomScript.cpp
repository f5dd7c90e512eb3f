// The chest room's controller: the reward queue, touches on chests and leaving.
#include "game/features/chests/ChestRoomScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/Game.h"
#include "game/core/SoundManager.h"
#include "game/core/User.h"
#include "game/features/chests/ChestRoomUI.h"
#include "game/features/chests/ChestScript.h"

#include <cstdio>

using State = InputHandler::InputState;

namespace {

// Runs one visit to the chest room. The reward queue is built on creation, then each tap that
// starts and ends on the same closed chest spends a key, takes the front reward, pays it to the
// user and starts the opening animation. The animation only displays what is already paid, so it
// can be cut short without losing anything. Leaving saves the user and loads the next scene.
constexpr float CONFETTI_LIFETIME = 2.0f;

} // namespace

// Gold is tested first, in the same order as Type(). Gold rewards are queued with Frame 0, so
// testing Frame first would hand out style 0 as well.
void ChestRoomScript::Reward::apply() const {
    User& user = Game::User();
    if (Gold > 0)
        user.incGold(Gold);
    else if (Frame >= 0)
        user.setFrame(Frame, true, true);
}

int ChestRoomScript::topPrizePosition(int chestRoomIndex) {
    // A damaged counter can be negative; the table is read as a ring either way.
    const int size = static_cast<int>(TOP_PRIZE_POSITIONS.size());
    // In C++ the remainder takes the sign of the dividend, hence the second step: -3 gives -3,
    // then 7, which reads position 4. A count of 12 gives 2 and reads position 8.
    const int at = ((chestRoomIndex % size) + size) % size;
    return TOP_PRIZE_POSITIONS[static_cast<size_t>(at)];
}

std::deque<ChestRoomScript::Reward>
ChestRoomScript::buildRewardQueue(int framePrize, int chestRoomIndex, engine::Random& random) {
    // With no frame to win, -1 matches no index and all nine rewards are gold. With a room index
    // of 2 the frame is at 8, so it comes from the last chest opened.
    const int prizeAt = framePrize >= 0 ? topPrizePosition(chestRoomIndex) : -1;
    std::deque<Reward> queue;
    for (int i = 0; i < CHEST_COUNT; ++i) {
        if (i == prizeAt)
            queue.push_back(Reward{0, framePrize});
        else
            queue.push_back(Reward{GOLD_STEP * random.range(1, 3), 0});
    }
    return queue;
}

void ChestRoomScript::onCreate() {
    Game::checkInit();
    initRewardQueue();
    initChestRoomUI();
}

// Uses the room index as it stands before this visit raises it. A visit that opens no chest leaves
// the index alone, so the next one gets the same prize position.
void ChestRoomScript::initRewardQueue() {
    mFramePrize = Game::User().getRandomLockedFrame();
    mRewardQueue =
        buildRewardQueue(mFramePrize, Game::User().ChestRoomIndex(), engine::Random::shared());
}

void ChestRoomScript::initChestRoomUI() {
    engine::GameObject* object = engine::GameObject::create("chestroomui");
    ChestRoomUI& ui = object->addComponent<ChestRoomUI>();
    mChestRoomUI = &ui;
    ui.setChestRoomScript(this);
}

void ChestRoomScript::start() {
    // Must come before the sequence, which walks mChests.
    findChests();
    startSequence(showChestsCoroutine());
}

void ChestRoomScript::findChests() {
    for (int i = 0; i < CHEST_COUNT; ++i) {
        char name[16];
        // Scene names count from 1 and indices from 0: chest_01 is index 0. A chest that is not
        // found leaves an empty reference, which the other methods skip.
        std::snprintf(name, sizeof(name), "chest_%02d", i + 1);
        engine::GameObject* object = engine::GameObject::findInScene(name);
        ChestScript* chest = object ? object->getComponent<ChestScript>() : nullptr;
        if (!chest) {
            engine::Log::warning(engine::logLine("ChestRoomScript: no chest ", name));
            continue;
        }
        chest->setIndex(i);
        mChests[static_cast<size_t>(i)] = chest;
    }
}

engine::Task ChestRoomScript::showChestsCoroutine() {
    co_await engine::endOfFrame();
    // Chests appear from last to first, 0.05 seconds apart; a missing one still takes its turn, so
    // the rhythm stays even.
    for (int i = CHEST_COUNT - 1; i >= 0; --i) {
        if (ChestScript* chest = mChests[static_cast<size_t>(i)].get())
            chest->playStart();
        co_await engine::wait(0.05f);
    }
}

void ChestRoomScript::update(float dt) {
    (void)dt;
    mInputHandler.update(
        [this](State state, State lastState) { processInputState(state, lastState); });
}

// Acts only on changes of state, so a held finger counts as one press. An open window blocks new
// presses, but the release is still handled.
void ChestRoomScript::processInputState(State state, State lastState) {
    if (state == lastState)
        return;
    const ChestRoomUI* ui = mChestRoomUI.get();
    const bool noWindow = !ui || ui->State() == ChestRoomUI::WindowState::None;
    if (state == State::Navigate && noWindow)
        onSingleTouchDown();
    else if (lastState == State::Navigate && (state == State::None || state == State::Scroll))
        onSingleTouchUp();
}

void ChestRoomScript::onSingleTouchDown() {
    if (Game::User().KeyCount() <= 0 || mLeaving)
        return;
    const engine::Vec2 at = mInputHandler.Position();
    // A press beside the chests stores none, which makes the release that follows do nothing.
    mChestAtTouchDown = hitChest(at.x, at.y);
}

void ChestRoomScript::onSingleTouchUp() {
    const engine::Vec2 at = mInputHandler.Position();
    ChestScript* chest = hitChest(at.x, at.y);
    ChestScript* down = mChestAtTouchDown.get();
    // Cleared before the checks, so one press can open at most one chest even when a check fails.
    mChestAtTouchDown.reset();
    if (!chest || chest != down || chest->Opened() || mRewardQueue.empty() || mLeaving)
        return;
    // The touch-down had a key; a key spent meanwhile (none can be, but a save can say
    // anything) opens nothing.
    User& user = Game::User();
    if (user.KeyCount() <= 0)
        return;
    user.decKeys();
    // Copied before the pop, because the coroutine needs the reward long after its queue entry is
    // gone.
    const Reward reward = mRewardQueue.front();
    mRewardQueue.pop_front();
    reward.apply();
    startSequence(openChestCoroutine(chest, reward));
    if (ChestRoomUI* ui = mChestRoomUI.get())
        ui->onKeySpent();
    // Only the first chest opened in a visit raises the index, and with it moves the prize
    // position for the next visit.
    if (!mChestRoomIndexIncreased) {
        user.incChestRoomIndex();
        mChestRoomIndexIncreased = true;
    }
}

ChestScript* ChestRoomScript::hitChest(float x, float y) const {
    const engine::Camera* camera = Camera();
    if (!camera)
        return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(camera->screenPointToRay(engine::Vec2(x, y)), hit) ||
        !hit.collider)
        return nullptr;
    // The collider must sit on the chest's own object; a hit on a child object or on anything else
    // counts as no chest.
    const engine::GameObject* object = &hit.collider->gameObject();
    for (const auto& ref : mChests)
        if (ChestScript* chest = ref.get(); chest && &chest->gameObject() == object)
            return chest;
    return nullptr;
}

// Missing chests do not count as closed, so a room where none was found reports true.
bool ChestRoomScript::isOpened() const {
    for (const auto& ref : mChests) {
        const ChestScript* chest = ref.get();
        if (chest && !chest->Opened())
            return false;
    }
    return true;
}

ChestScript* ChestRoomScript::Chest(int index) const {
    if (index < 0 || index >= CHEST_COUNT)
        return nullptr;
    return mChests[static_cast<size_t>(index)].get();
}

int ChestRoomScript::ChestCount() const {
    int count = 0;
    for (const auto& ref : mChests)
        if (ref.get())
            ++count;
    return count;
}

engine::Camera* ChestRoomScript::Camera() const {
    if (const ChestRoomUI* ui = mChestRoomUI.get())
        return ui->Camera();
    return nullptr;
}

// Holds references and fetches them again after each wait, since the chest or the UI may be gone
// by then. Confetti starts at 0.4 seconds, the reward shows at 0.6 and the opening ends at 1.2.
// mOpening is a counter because several chests can be opening at once.
engine::Task ChestRoomScript::openChestCoroutine(engine::Ref<ChestScript> chestRef, Reward reward) {
    ++mOpening;
    if (ChestScript* chest = chestRef.get())
        chest->open();
    SoundManager::GetInstance().Play(SoundManager::Effect::ChestOpen);
    co_await engine::wait(0.4f);
    if (ChestScript* chest = chestRef.get())
        if (engine::GameObject* spot = chest->ConfettiSpot())
            if (engine::GameObject* confetti =
                    engine::instantiate(CONFETTI_TEMPLATE, &spot->transform(), true))
                engine::GameObject::destroy(confetti, CONFETTI_LIFETIME);
    co_await engine::wait(0.2f);
    if (ChestRoomUI* ui = mChestRoomUI.get())
        if (ChestScript* chest = chestRef.get())
            ui->showReward(*chest, reward);
    co_await engine::wait(0.6f);
    // Lowered before the UI update, so Opening() no longer counts this chest when the UI
    // refreshes.
    --mOpening;
    if (ChestRoomUI* ui = mChestRoomUI.get())
        ui->updateChestRoomUIState();
}

void ChestRoomScript::leave() {
    if (mLeaving)
        return;
    // Set first: it stops a second call and also makes the touch handlers ignore chests, so no key
    // is spent after the save.
    mLeaving = true;
    // The room's only save: keys spent, gold and frames won.
    Game::save();
    engine::SceneManager::loadScene(LEAVE_SCENE);
}
