// The stand-ins' own interface layer: one canvas above everything the game draws, kept across
// scene loads, and the few building blocks its overlays are made of (panels, labels, buttons).
// The canvas is made again on demand after an engine reset.
#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace sdk {

class OverlayCanvas {
  public:
    // The canvas object, created when missing.
    static engine::GameObject* root();
    // The root only when it exists already.
    static engine::GameObject* existingRoot();

    // A child rect anchored at `anchor` (fractions of the parent) with its centre `offset`
    // canvas units away, `size` big; a zero size on an axis stretches along it instead.
    static engine::GameObject* rect(engine::GameObject* parent, const std::string& name,
                                    engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size);
    // A rect filling its parent, with a plain colour that takes touches (so nothing behind it
    // is pressed).
    static engine::Image* fill(engine::GameObject* parent, const std::string& name,
                               engine::Color color);
    static engine::Text* label(engine::GameObject* parent, const std::string& name,
                               const std::string& text, float fontSize, engine::Vec2 anchor,
                               engine::Vec2 offset, engine::Vec2 size);
    // The game's skin pieces the stand-ins draw with (docs/art.md): a missing skin leaves
    // plain coloured rectangles.
    enum class Plaque { Paper, Gold, Wine };
    // A plaque with a Button and a "text" child.
    static engine::Button* button(engine::GameObject* parent, const std::string& name,
                                  const std::string& text, engine::Vec2 anchor, engine::Vec2 offset,
                                  engine::Vec2 size, Plaque plaque = Plaque::Paper);
    // A round close cross, 56 units.
    static engine::Button* closeButton(engine::GameObject* parent, const std::string& name,
                                       engine::Vec2 anchor, engine::Vec2 offset);
    // The window paper, filling `parent`.
    static engine::Image* paper(engine::GameObject* parent);
    // A screen rectangle in pixels (origin bottom-left) as a rect of the overlay canvas.
    static engine::Rect screenToCanvas(const engine::Rect& screen);

    static constexpr const char* OBJECT_NAME = "ServiceOverlays";
    static constexpr int SORTING_ORDER = 30000;
};

} // namespace sdk
