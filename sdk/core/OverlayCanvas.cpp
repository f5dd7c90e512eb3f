// Building blocks of the stand-ins' overlays, on the engine's interface toolkit.
#include "sdk/core/OverlayCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace sdk {

namespace {
// Creates the pieces of the overlays under one shared canvas object, which rootRef() remembers.
// root() makes that canvas on first need and again after it was destroyed, while existingRoot()
// just looks. The builders place their object through rect(), which sets the anchors, and then add
// the image, text or button to it. Skinned pieces fall back to a flat colour when their sprite
// does not load.
Ref<GameObject>& rootRef() {
    static Ref<GameObject> r;
    return r;
}
} // namespace

GameObject* OverlayCanvas::existingRoot() {
    GameObject* r = rootRef().get();
    // A root waiting for destruction counts as gone, so that root() builds a new one and nothing
    // is attached to a dying object.
    return r && !r->destroyPending() ? r : nullptr;
}

GameObject* OverlayCanvas::root() {
    if (GameObject* r = existingRoot())
        return r;
    GameObject* object = GameObject::create(OBJECT_NAME, nullptr, true);
    Canvas& canvas = object->addComponent<Canvas>();
    canvas.setSortingOrder(SORTING_ORDER);
    // The canvas outlives a scene change, and so do the overlays on it.
    GameObject::dontDestroyOnLoad(object);
    rootRef() = Ref<GameObject>(object);
    return object;
}

GameObject* OverlayCanvas::rect(GameObject* parent, const std::string& name, Vec2 anchor,
                                Vec2 offset, Vec2 size) {
    GameObject* o = GameObject::create(name, parent ? &parent->transform() : nullptr, true);
    RectTransform* rt = o->rectTransform();
    Vec2 amin = anchor, amax = anchor;
    // A size of 0 means "as large as the parent" on that axis, and the given anchor is ignored
    // there. Size {0, 64} with anchor {0.5, 0} gives anchors from {0, 0} to {1, 0}: full width, 64
    // high, at the bottom edge.
    if (size.x == 0.0f) {
        amin.x = 0.0f;
        amax.x = 1.0f;
    }
    if (size.y == 0.0f) {
        amin.y = 0.0f;
        amax.y = 1.0f;
    }
    rt->setAnchorMin(amin);
    rt->setAnchorMax(amax);
    // With the pivot in the middle, the offset places the centre: a button 64 high at offset 60
    // from the bottom covers 28 to 92.
    rt->setPivot({0.5f, 0.5f});
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(offset);
    return o;
}

Image* OverlayCanvas::fill(GameObject* parent, const std::string& name, Color color) {
    GameObject* o = rect(parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image& image = o->addComponent<Image>();
    image.setColor(color);
    return &image;
}

Text* OverlayCanvas::label(GameObject* parent, const std::string& name, const std::string& text,
                           float fontSize, Vec2 anchor, Vec2 offset, Vec2 size) {
    GameObject* o = rect(parent, name, anchor, offset, size);
    Text& t = o->addComponent<Text>();
    t.setText(text);
    t.setFontSize(fontSize);
    // A touch on a caption has to reach the button or panel behind it.
    t.setRaycastTarget(false);
    return &t;
}

namespace {
Image& skinnedImage(GameObject* o, const char* sprite, Color fallback, bool sliced) {
    Image& image = o->addComponent<Image>();
    // The fallback colour is set just when the sprite is missing, so a loaded skin keeps its own
    // colours.
    if (auto s = Sprite::load(sprite)) {
        image.setSprite(std::move(s));
        if (sliced)
            image.setType(Image::Type::Sliced);
    } else {
        image.setColor(fallback);
    }
    return image;
}
} // namespace

Button* OverlayCanvas::button(GameObject* parent, const std::string& name, const std::string& text,
                              Vec2 anchor, Vec2 offset, Vec2 size, Plaque plaque) {
    GameObject* o = rect(parent, name, anchor, offset, size);
    const char* sprite = plaque == Plaque::Gold   ? "ui/skin/button_gold"
                         : plaque == Plaque::Wine ? "ui/skin/button_wine"
                                                  : "ui/skin/button_paper";
    Image& background = skinnedImage(o, sprite, Color(0.93f, 0.88f, 0.78f, 1.0f), true);
    Button& b = o->addComponent<Button>();
    b.setTargetGraphic(&background);
    // Labels sit a little above the middle: the plaque's lip takes the bottom.
    Text* caption = label(o, "text", text, 26.0f, {0.5f, 0.5f}, {0, 3}, {0, 0});
    // The zero size above made the caption stretch over the button; on a stretched axis -24 means
    // 12 units of margin on each side. Passing -24 to label() would not do, because rect()
    // stretches an axis for exactly 0 and would give a negative width.
    caption->gameObject().rectTransform()->setSizeDelta({-24.0f, 0.0f});
    caption->setFont(FontLibrary::Style::Bold);
    caption->setColor(plaque == Plaque::Wine ? Color(0.973f, 0.941f, 0.871f, 1.0f)
                                             : Color(0.29f, 0.204f, 0.149f, 1.0f));
    // A caption stays on one line and shrinks to fit a narrow button.
    caption->setWrap(false);
    caption->setBestFit(true, 12.0f, 26.0f);
    return &b;
}

Button* OverlayCanvas::closeButton(GameObject* parent, const std::string& name, Vec2 anchor,
                                   Vec2 offset) {
    GameObject* o = rect(parent, name, anchor, offset, {56, 56});
    // Not sliced, unlike the plaques: the cross has one fixed size of 56 by 56.
    Image& background =
        skinnedImage(o, "ui/skin/close_button", Color(0.56f, 0.13f, 0.19f, 1.0f), false);
    Button& b = o->addComponent<Button>();
    b.setTargetGraphic(&background);
    return &b;
}

Image* OverlayCanvas::paper(GameObject* parent) {
    // Stretches over the whole parent, so add it before the panel's contents, as the dialog does.
    GameObject* o = rect(parent, "paper", {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image& image = skinnedImage(o, "ui/skin/panel", Color(0.973f, 0.941f, 0.871f, 1.0f), true);
    return &image;
}

Rect OverlayCanvas::screenToCanvas(const Rect& screen) {
    // Creates the canvas when there is none yet, since its scale is needed.
    GameObject* r = root();
    Canvas* canvas = r->getComponent<Canvas>();
    const float s = canvas ? canvas->scaleFactor() : 1.0f;
    // At a scale of 2, a screen rectangle at (40, 20) of 200 by 100 becomes (20, 10) of 100 by 50.
    // A scale of zero or less is treated as 1 to avoid the division. The origin and the direction
    // of the axes stay as they were.
    const float k = s > 0.0f ? 1.0f / s : 1.0f;
    return Rect(screen.x * k, screen.y * k, screen.width * k, screen.height * k);
}

} // namespace sdk
