// The simulated service screens.
#include "sdk/core/DialogOverlayScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/core/OverlayCanvas.h"

#include <algorithm>

using namespace engine;

namespace sdk {

DialogOverlayScript* DialogOverlayScript::open(const Desc& desc, Closed onClosed) {
    GameObject* object =
        OverlayCanvas::rect(OverlayCanvas::root(), desc.name, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& dialog = object->addComponent<DialogOverlayScript>();
    dialog.mDesc = desc;
    dialog.mOnClosed = std::move(onClosed);
    dialog.build();
    if (desc.fullScreen)
        Engine::onFocusLost.raise();
    return &dialog;
}

DialogOverlayScript* DialogOverlayScript::find(const std::string& name) {
    GameObject* root = OverlayCanvas::existingRoot();
    if (!root)
        return nullptr;
    for (const auto& child : root->children()) {
        if (child->name() != name || child->destroyPending())
            continue;
        if (auto* d = child->getComponent<DialogOverlayScript>(); d && !d->closed())
            return d;
    }
    return nullptr;
}

void DialogOverlayScript::build() {
    GameObject* self = &gameObject();
    // The shade takes every touch, so the game underneath cannot be played meanwhile.
    OverlayCanvas::fill(
        self, "shade", mDesc.fullScreen ? Color(0.06f, 0.07f, 0.1f, 0.98f) : Color(0, 0, 0, 0.55f));
    GameObject* panel = OverlayCanvas::rect(self, "panel", {0.5f, 0.5f}, {0, 0},
                                            mDesc.fullScreen ? Vec2(500, 860) : Vec2(460, 420));
    panel->addComponent<Image>().setColor(Color(0.98f, 0.97f, 0.94f, 1.0f));
    Text* title =
        OverlayCanvas::label(panel, "title", mDesc.title, 34.0f, {0.5f, 1.0f}, {0, -50}, {420, 70});
    title->setColor(Color(0.12f, 0.12f, 0.15f, 1.0f));
    Text* body = OverlayCanvas::label(panel, "body", mDesc.body, 22.0f, {0.5f, 0.5f}, {0, 20},
                                      {420, mDesc.fullScreen ? 600.0f : 200.0f});
    body->setColor(Color(0.2f, 0.2f, 0.24f, 1.0f));
    const int n = static_cast<int>(mDesc.buttons.size());
    const float width = n > 0 ? std::min(200.0f, 420.0f / static_cast<float>(n) - 10.0f) : 0.0f;
    for (int i = 0; i < n; ++i) {
        const float x =
            (static_cast<float>(i) - (static_cast<float>(n) - 1.0f) * 0.5f) * (width + 10.0f);
        Button* b = OverlayCanvas::button(panel, "button_" + std::to_string(i),
                                          mDesc.buttons[static_cast<size_t>(i)], {0.5f, 0.0f},
                                          {x, 55}, {width, 64});
        mButtons.emplace_back(b);
        mClicks.push_back(b->onClick().subscribe([this, i] { choose(i); }));
    }
}

Button* DialogOverlayScript::button(int index) const {
    if (index < 0 || index >= buttonCount())
        return nullptr;
    return mButtons[static_cast<size_t>(index)].get();
}

void DialogOverlayScript::choose(int index) {
    if (index < 0 || index >= buttonCount())
        return;
    finish(index);
}

void DialogOverlayScript::finish(int index) {
    if (mClosed)
        return;
    mClosed = true;
    Closed done = std::move(mOnClosed);
    mOnClosed = nullptr;
    if (!mDestroying)
        GameObject::destroy(&gameObject());
    if (mDesc.fullScreen)
        Engine::onFocusRegained.raise();
    if (done)
        done(index);
}

void DialogOverlayScript::onDestroy() {
    mDestroying = true;
    finish(-1);
}

} // namespace sdk
