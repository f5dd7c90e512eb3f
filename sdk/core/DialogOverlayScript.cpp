// The simulated service screens.
#include "sdk/core/DialogOverlayScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/core/OverlayCanvas.h"

#include <algorithm>

using namespace engine;

namespace sdk {

// Builds a dialog under the shared overlay root and reports one result through the callback.
// open() copies the description, lays out either the plain panel or the house card, and raises the
// focus event for a full-screen dialog. A click goes through choose() to finish(); destruction
// from outside goes through onDestroy() to the same finish(), where mClosed lets the first of them
// win.
DialogOverlayScript* DialogOverlayScript::open(const Desc& desc, Closed onClosed) {
    GameObject* object =
        OverlayCanvas::rect(OverlayCanvas::root(), desc.name, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& dialog = object->addComponent<DialogOverlayScript>();
    dialog.mDesc = desc;
    dialog.mOnClosed = std::move(onClosed);
    dialog.build();
    // finish() raises onFocusRegained on the same flag, so the two events stay paired.
    if (desc.fullScreen)
        Engine::onFocusLost.raise();
    return &dialog;
}

DialogOverlayScript* DialogOverlayScript::find(const std::string& name) {
    GameObject* root = OverlayCanvas::existingRoot();
    if (!root)
        return nullptr;
    for (const auto& child : root->children()) {
        // A dialog waiting for destruction can still be among the children; passing over it lets a
        // new one of the same name be found.
        if (child->name() != name || child->destroyPending())
            continue;
        if (auto* d = child->getComponent<DialogOverlayScript>(); d && !d->closed())
            return d;
    }
    return nullptr;
}

void DialogOverlayScript::build() {
    if (mDesc.house) {
        buildHouse();
        return;
    }
    GameObject* self = &gameObject();
    // The shade takes every touch, so the game underneath cannot be played meanwhile.
    OverlayCanvas::fill(self, "shade",
                        mDesc.fullScreen ? HouseContent::wineDeep()
                                         : Color(0.16f, 0.1f, 0.06f, 0.6f));
    GameObject* panel = OverlayCanvas::rect(self, "panel", {0.5f, 0.5f}, {0, 0},
                                            mDesc.fullScreen ? Vec2(500, 860) : Vec2(460, 420));
    OverlayCanvas::paper(panel);
    Text* title =
        OverlayCanvas::label(panel, "title", mDesc.title, 32.0f, {0.5f, 1.0f}, {0, -50}, {420, 70});
    title->setFont(FontLibrary::Style::Bold);
    title->setColor(HouseContent::ink());
    Text* body = OverlayCanvas::label(panel, "body", mDesc.body, 22.0f, {0.5f, 0.5f}, {0, 20},
                                      {400, mDesc.fullScreen ? 600.0f : 200.0f});
    body->setColor(HouseContent::inkSoft());
    const int n = static_cast<int>(mDesc.buttons.size());
    // The buttons share 420 units with gaps of 10, at most 200 each. Three get 420 / 3 - 10 = 130,
    // with centres at -140, 0 and 140; two get 200, with centres at -105 and 105. No buttons means
    // no division.
    const float width = n > 0 ? std::min(200.0f, 420.0f / static_cast<float>(n) - 10.0f) : 0.0f;
    for (int i = 0; i < n; ++i) {
        const float x =
            (static_cast<float>(i) - (static_cast<float>(n) - 1.0f) * 0.5f) * (width + 10.0f);
        addButton(OverlayCanvas::button(panel, "button_" + std::to_string(i),
                                        mDesc.buttons[static_cast<size_t>(i)], {0.5f, 0.0f},
                                        {x, 60}, {width, 64}),
                  i);
    }
}

void DialogOverlayScript::buildHouse() {
    GameObject* self = &gameObject();
    OverlayCanvas::fill(self, "shade",
                        mDesc.fullScreen ? HouseContent::wine() : Color(0.16f, 0.1f, 0.06f, 0.6f));
    const Vec2 size = mDesc.fullScreen ? Vec2(470, 780) : Vec2(440, 620);
    GameObject* card = OverlayCanvas::rect(self, "card", {0.5f, 0.5f}, {0, 20}, size);
    // The paper takes the card but its bottom 90 units, where the main button stands.
    GameObject* sheet =
        OverlayCanvas::rect(card, "sheet", {0.5f, 0.5f}, {0, 45.0f}, {size.x, size.y - 90.0f});
    // An absent promotion goes in as null and gives the plain card. The size must match the
    // sheet's, since drawCard() computes its layout from it and does not measure the parent.
    HouseContent::drawCard(sheet, mDesc.promotion ? &*mDesc.promotion : nullptr,
                           {size.x, size.y - 90.0f}, false);
    // With two buttons the one plaque is centred 40 units above the card's bottom and is 72 high,
    // so it covers 4 to 76 of the 90 left free. With three, the first is centred at 120 and the
    // second at 40. A single button is the cross alone.
    const int n = static_cast<int>(mDesc.buttons.size());
    // Every button but the last is a plaque under the card; the last one closes, from the
    // card's corner where a player looks for it.
    for (int i = 0; i + 1 < n; ++i)
        addButton(OverlayCanvas::button(card, "button_" + std::to_string(i),
                                        mDesc.buttons[static_cast<size_t>(i)], {0.5f, 0.0f},
                                        {0, 40.0f + 80.0f * static_cast<float>(n - 2 - i)},
                                        {320, 72}, OverlayCanvas::Plaque::Gold),
                  i);
    if (n > 0)
        addButton(OverlayCanvas::closeButton(card, "button_" + std::to_string(n - 1), {1.0f, 1.0f},
                                             {-12.0f, -57.0f}),
                  n - 1);
}

void DialogOverlayScript::addButton(Button* b, int index) {
    // Must be called in index order from 0: button() looks up by position in mButtons, while the
    // click handler uses the captured index.
    mButtons.emplace_back(b);
    mClicks.push_back(b->onClick().subscribe([this, index] { choose(index); }));
}

Button* DialogOverlayScript::button(int index) const {
    if (index < 0 || index >= buttonCount())
        return nullptr;
    return mButtons[static_cast<size_t>(index)].get();
}

void DialogOverlayScript::choose(int index) {
    // Negative indices stop here, so the callback gets -1 from onDestroy() alone.
    if (index < 0 || index >= buttonCount())
        return;
    finish(index);
}

void DialogOverlayScript::finish(int index) {
    if (mClosed)
        return;
    // Set before the object is destroyed, because that leads to onDestroy() and a second finish(),
    // which must return at once.
    mClosed = true;
    // The callback leaves the member and runs last, when the dialog already counts as closed and
    // the focus is back. If it calls find() with this name, it does not get this dialog.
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
    // Keeps finish() from calling destroy() on an object that is already being destroyed.
    mDestroying = true;
    finish(-1);
}

} // namespace sdk
