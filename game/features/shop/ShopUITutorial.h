// The first visit's pointers: a hand over the unlock button, then over the new frame, then
// over the home button. Each blinks through a tap (up, down, up, gone) until it is hidden.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
}

class ShopUITutorial : public engine::Component {
  public:
    struct Pointer {
        engine::Ref<engine::GameObject> Object;
        engine::Ref<engine::GameObject> Unpressed;
        engine::Ref<engine::GameObject> Click;
        engine::Ref<engine::GameObject> Pressed;
    };
    static constexpr float PHASE_SECONDS = 0.25f;
    static constexpr float GONE_SECONDS = 0.5f;

    const char* typeName() const override { return "ShopUITutorial"; }
    void onCreate() override;

    void showClickUnlock();
    void showClickHome();
    // Moves the frame pointer to (x, y) in world space first.
    void showClickFrame(float x, float y);
    void hidePointer();

    // Which pointer is showing its loop: "unlock", "home", "frame" or "".
    const char* Showing() const;
    const Pointer& PointerUnlock() const { return mPointerUnlock; }
    const Pointer& PointerHome() const { return mPointerHome; }
    const Pointer& PointerFrame() const { return mPointerFrame; }

  private:
    void find();
    void show(Pointer& pointer);
    engine::Task clickLoop(Pointer* pointer);
    static void look(const Pointer& pointer, bool pressed);

    bool mFound = false;
    engine::SequenceHandle mCurrentCoroutine;
    const Pointer* mCurrent = nullptr;
    Pointer mPointerUnlock;
    Pointer mPointerHome;
    Pointer mPointerFrame;
};
