// A texture in a rect, with a uv rectangle to show part of it: picture previews, photos and
// render textures on the interface.
#pragma once

#include "engine/ui/Graphic.h"

#include <memory>
#include <string_view>

namespace engine {

class Texture;
void registerUiComponents();

class RawImage : public Graphic {
  public:
    const char* typeName() const override { return "RawImage"; }

    const std::shared_ptr<Texture>& texture() const { return mTexture; }
    void setTexture(std::shared_ptr<Texture> texture);
    // By resource path; "" clears. False when the texture cannot be loaded (logged).
    bool loadTexture(std::string_view path);
    // The part of the texture shown: x, y from the bottom-left, width, height in 0..1.
    Rect uvRect() const { return mUvRect; }
    void setUvRect(Rect uv);

    void populateMesh(UiMesh& mesh) override;
    Vec2 preferredSize() override;

  private:
    friend void registerUiComponents();
    std::shared_ptr<Texture> mTexture;
    Rect mUvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace engine
