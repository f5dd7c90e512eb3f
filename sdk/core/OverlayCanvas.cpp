// Building blocks of the stand-ins' overlays, on the engine's interface toolkit.
#include "sdk/core/OverlayCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace sdk {

namespace {
Ref<GameObject>& rootRef() {
    static Ref<GameObject> r;
    return r;
}
} // namespace

GameObject* OverlayCanvas::existingRoot() {
    GameObject* r = rootRef().get();
    return r && !r->destroyPending() ? r : nullptr;
}

GameObject* OverlayCanvas::root() {
    if (GameObject* r = existingRoot())
        return r;
    GameObject* object = GameObject::create(OBJECT_NAME, nullptr, true);
    Canvas& canvas = object->addComponent<Canvas>();
    canvas.setSortingOrder(SORTING_ORDER);
    GameObject::dontDestroyOnLoad(object);
    rootRef() = Ref<GameObject>(object);
    return object;
}

GameObject* OverlayCanvas::rect(GameObject* parent, const std::string& name, Vec2 anchor,
                                Vec2 offset, Vec2 size) {
    GameObject* o = GameObject::create(name, parent ? &parent->transform() : nullptr, true);
    RectTransform* rt = o->rectTransform();
    Vec2 amin = anchor, amax = anchor;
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
    t.setRaycastTarget(false);
    return &t;
}

Button* OverlayCanvas::button(GameObject* parent, const std::string& name, const std::string& text,
                              Vec2 anchor, Vec2 offset, Vec2 size) {
    GameObject* o = rect(parent, name, anchor, offset, size);
    Image& background = o->addComponent<Image>();
    background.setColor(Color(0.93f, 0.93f, 0.93f, 1.0f));
    Button& b = o->addComponent<Button>();
    b.setTargetGraphic(&background);
    Text* caption = label(o, "text", text, 26.0f, {0.5f, 0.5f}, {0, 0}, {0, 0});
    caption->setColor(Color(0.1f, 0.1f, 0.1f, 1.0f));
    // A caption stays on one line and shrinks to fit a narrow button.
    caption->setWrap(false);
    caption->setBestFit(true, 12.0f, 26.0f);
    return &b;
}

Rect OverlayCanvas::screenToCanvas(const Rect& screen) {
    GameObject* r = root();
    Canvas* canvas = r->getComponent<Canvas>();
    const float s = canvas ? canvas->scaleFactor() : 1.0f;
    const float k = s > 0.0f ? 1.0f / s : 1.0f;
    return Rect(screen.x * k, screen.y * k, screen.width * k, screen.height * k);
}

} // namespace sdk
