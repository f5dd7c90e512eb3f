// The level's tutorial hints and promo hand. They only watch the board and never change it: on
// the first picture a looping demonstration of a drag that joins a group to a missing
// neighbour, later a tap on the tile that hides the secret key until the player has found a
// key once; and, for screen recordings, a hand that stands in for the cursor.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

class GameScript;
class PointerScript;
class PromohandScript;
class TileScript;

class TutorialDirector {
  public:
    explicit TutorialDirector(GameScript& level) : mLevel(level) {}

    void startPointerCoroutine();
    void stopPointerCoroutine();
    void showHand(int handId);
    const engine::SequenceHandle& PointerCoroutine() const { return mPointerCoroutine; }
    PointerScript* CurrentPointer() const { return mCurrentPointer.get(); }
    PromohandScript* HandCursor() const { return mHandCursor.get(); }

    // The promo hand follows the finger and shows its press; nothing without a hand.
    void updateHandCursor();
    void pressHandCursor(bool pressed);
    void rescaleHandCursor(float delta);

  private:
    engine::Task pointerCoroutine(engine::Ref<TileScript> tile1, engine::Ref<TileScript> tile2);
    engine::Task pointerTapCoroutine();
    void destroyPointer();

    GameScript& mLevel;
    engine::SequenceHandle mPointerCoroutine;
    engine::Ref<PointerScript> mCurrentPointer;
    engine::Ref<PromohandScript> mHandCursor;
};
