// The tutorial pointer's two hints and the promo hand.
#include "game/level/tutorial/TutorialDirector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/level/GameScript.h"
#include "game/level/SpecialMode.h"
#include "game/level/TileScript.h"
#include "game/level/hud/GameUI.h"
#include "game/level/tutorial/PointerScript.h"
#include "game/level/tutorial/PromohandScript.h"

#include <algorithm>
#include <optional>

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float DRAG_STEP_WAIT = 0.15f;
// Two thirds of a second from one tile to the other.
constexpr float DRAG_SPEED = 1.5f;
constexpr float TAP_WAIT = 0.25f;
constexpr float TAP_HIDDEN_WAIT = 0.5f;
// The pointer hovers in front of the tiles, towards the camera.
constexpr float POINTER_LIFT = -1.0f;
// The pointer's origin is its fingertip (tools/make-pointer-art), so the tap hint stands on the
// key tile itself, a little in front of it; one unit lower pointed at the tile below the key.
const Vec3 TAP_OFFSET{0.0f, 0.0f, -0.25f};
// Where the tap hint points once the key tile is gone (above the board).
const Vec3 TAP_FALLBACK{0.0f, 10.5f, -3.0f};
constexpr float HAND_SCALE_MIN = 0.1f;
constexpr float HAND_SCALE_MAX = 5.0f;

PointerScript* makePointer() {
    GameObject* object = engine::instantiate(PointerScript::TEMPLATE);
    if (!object) {
        engine::Log::error("tutorial: no pointer template; no hint is shown");
        return nullptr;
    }
    auto* pointer = object->getComponent<PointerScript>();
    if (!pointer) {
        engine::Log::error("tutorial: the pointer template has no PointerScript");
        GameObject::destroy(object);
    }
    return pointer;
}

// Waits while a tile of the level's board is still flying (kept in a named local by the
// caller: g++ 12 destroys a temporary inside a co_await expression twice).
engine::WaitAwaiter tilesLanded(GameScript* level) {
    engine::Ref<GameScript> self(level);
    return engine::waitWhile([self] {
        const ::Tessellation* board = self ? self->Tessellation() : nullptr;
        return board && board->hasFlying();
    });
}

Vec3 lifted(const TileScript& tile) {
    Vec3 at = tile.transform().position();
    at.z += POINTER_LIFT;
    return at;
}

} // namespace

void TutorialDirector::startPointerCoroutine() {
    // A special level decides on its own whether it teaches; otherwise the game's switch does.
    SpecialMode::Level* special = SpecialMode::Inst().Current();
    const std::optional<bool> tutorial =
        special ? std::optional<bool>(special->Tutorial()) : std::nullopt;
    if (tutorial.value_or(false) && special->MoveRestriction() > 0 && special->MovesLeft() <= 0)
        return;
    if (tutorial ? !*tutorial : !Game::TutorialEnabled)
        return;
    if (const ::GameUI* ui = mLevel.GameUI(); ui && ui->State() != ::GameUI::WindowState::None)
        return;
    if (mPointerCoroutine.running() || mHandCursor)
        return;
    ::Tessellation* board = mLevel.Tessellation();
    if (!board)
        return;

    const Config::MuseumDesc* museum = Game::CurrentMuseumDesc();
    const bool mainMuseum = museum && museum->MuseumId() == "main";
    const Config::PictureDesc* picture = Game::CurrentPictureDesc();
    const bool firstPicture =
        mainMuseum && picture && picture->IndexInWorld() == 0 && !Game::Hardmode;
    if (tutorial.value_or(false) || firstPicture) {
        // Searched afresh each time, so the hint always fits the board as it is now.
        TileScript* tile1 = nullptr;
        TileScript* tile2 = nullptr;
        if (!board->findTutorStep2(3, tile1, tile2))
            return;
        mPointerCoroutine = mLevel.startSequence(pointerCoroutine(tile1, tile2));
        return;
    }
    if (mainMuseum && board->SecretKeyTile() && Game::User().TotalKeyCount() == 0)
        mPointerCoroutine = mLevel.startSequence(pointerTapCoroutine());
}

void TutorialDirector::stopPointerCoroutine() {
    if (mPointerCoroutine.running())
        mLevel.stopSequence(mPointerCoroutine);
    mPointerCoroutine.reset();
    destroyPointer();
}

void TutorialDirector::destroyPointer() {
    if (PointerScript* pointer = mCurrentPointer.get())
        GameObject::destroy(&pointer->gameObject());
    mCurrentPointer.reset();
}

engine::Task TutorialDirector::pointerCoroutine(engine::Ref<TileScript> tile1,
                                                engine::Ref<TileScript> tile2) {
    destroyPointer();
    auto landed = tilesLanded(&mLevel);
    co_await landed;
    mCurrentPointer = makePointer();

    for (;;) {
        const TileScript* a = tile1.get();
        const TileScript* b = tile2.get();
        PointerScript* pointer = mCurrentPointer.get();
        if (!a || !b || !pointer)
            co_return;
        // Read on every pass: the demonstration follows the tiles if they move.
        const Vec3 from = lifted(*a);
        const Vec3 to = lifted(*b);
        pointer->setPointerState(PointerScript::State::Unpressed);
        pointer->transform().setPosition(from);
        co_await engine::wait(DRAG_STEP_WAIT);
        if (!(pointer = mCurrentPointer.get()))
            co_return;
        pointer->setPointerState(PointerScript::State::Pressed);
        co_await engine::wait(DRAG_STEP_WAIT);
        for (float p = 0.0f; p < 1.0f;) {
            p = std::min(1.0f, p + engine::Time::deltaTime() * DRAG_SPEED);
            if (!(pointer = mCurrentPointer.get()))
                co_return;
            pointer->transform().setPosition(from + (to - from) * p);
            if (p < 1.0f)
                co_await engine::nextFrame();
        }
        co_await engine::wait(DRAG_STEP_WAIT);
        if (!(pointer = mCurrentPointer.get()))
            co_return;
        pointer->setPointerState(PointerScript::State::Unpressed);
        co_await engine::wait(DRAG_STEP_WAIT);
    }
}

engine::Task TutorialDirector::pointerTapCoroutine() {
    destroyPointer();
    auto landed = tilesLanded(&mLevel);
    co_await landed;
    mCurrentPointer = makePointer();
    PointerScript* pointer = mCurrentPointer.get();
    if (!pointer)
        co_return;
    const ::Tessellation* board = mLevel.Tessellation();
    const TileScript* key = board ? board->SecretKeyTile() : nullptr;
    pointer->transform().setPosition(key ? key->transform().position() + TAP_OFFSET : TAP_FALLBACK);

    pointer->setPointerState(PointerScript::State::Unpressed);
    co_await engine::wait(TAP_WAIT);
    for (;;) {
        if (!(pointer = mCurrentPointer.get()))
            co_return;
        pointer->setPointerState(PointerScript::State::Pressed);
        co_await engine::wait(TAP_WAIT);
        if (!(pointer = mCurrentPointer.get()))
            co_return;
        pointer->setPointerState(PointerScript::State::Unpressed);
        co_await engine::wait(TAP_WAIT);
        if (!(pointer = mCurrentPointer.get()))
            co_return;
        pointer->gameObject().setActive(false);
        co_await engine::wait(TAP_HIDDEN_WAIT);
        if (!(pointer = mCurrentPointer.get()))
            co_return;
        pointer->gameObject().setActive(true);
        pointer->setPointerState(PointerScript::State::Unpressed);
        co_await engine::wait(TAP_WAIT);
    }
}

// ---------------------------------------------------------------------------------------------
// Promo hand

void TutorialDirector::showHand(int handId) {
    if (!mHandCursor) {
        engine::Collider* plane = mLevel.BackPlaneCollider();
        GameObject* object =
            engine::instantiate(PromohandScript::TEMPLATE, plane ? &plane->transform() : nullptr);
        mHandCursor = object ? object->getComponent<PromohandScript>() : nullptr;
        if (!mHandCursor) {
            engine::Log::error("promo hand: no hand template with a PromohandScript");
            if (object)
                GameObject::destroy(object);
            return;
        }
        stopPointerCoroutine();
    }
    PromohandScript* hand = mHandCursor.get();
    hand->gameObject().setActive(handId > 0);
    // The hand stands in for the cursor in a recording: never both.
    engine::Platform::setCursorVisible(handId <= 0);
    const float scale = GameScript::HandScale();
    hand->transform().setLocalScale(Vec3(scale, scale, scale));
    if (const ::Tessellation* board = mLevel.Tessellation()) {
        const engine::Vec2 bounds = board->GameBounds();
        const Vec3 origin = mLevel.Origin();
        hand->transform().setLocalPosition(
            Vec3(bounds.x - origin.x, -bounds.y - origin.y, -origin.z));
    }
    if (handId > 0)
        hand->setHandId(handId);
}

void TutorialDirector::updateHandCursor() {
    PromohandScript* hand = mHandCursor.get();
    if (!hand || !hand->gameObject().activeInHierarchy())
        return;
    // The hit comes in the plane's own frame; back to the world through the plane, so the hand
    // stays under the cursor however the set-up turned or scaled the plane.
    const engine::Collider* plane = mLevel.BackPlaneCollider();
    if (const std::optional<Vec3> at = mLevel.hitBackPlane(mLevel.InputHandler().Position());
        at && plane)
        hand->transform().setPosition(plane->transform().transformPoint(*at));
}

void TutorialDirector::pressHandCursor(bool pressed) {
    if (PromohandScript* hand = mHandCursor.get())
        pressed ? hand->down() : hand->up();
}

void TutorialDirector::rescaleHandCursor(float delta) {
    PromohandScript* hand = mHandCursor.get();
    if (!hand)
        return;
    const float scale = GameScript::HandScale();
    if (delta > 0.0f ? scale >= HAND_SCALE_MAX : scale <= HAND_SCALE_MIN)
        return;
    GameScript::setHandScale(scale + delta);
    const float now = GameScript::HandScale();
    hand->transform().setLocalScale(Vec3(now, now, now));
}
