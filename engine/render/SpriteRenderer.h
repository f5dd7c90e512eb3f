// Draws a sprite as a quad (or a nine-slice grid) in the object's xy plane, tinted by a colour
// and optionally flipped. Sprites sharing a texture and material merge into one draw call; the
// colour travels in the vertices, so differently tinted sprites still merge.
#pragma once

#include "engine/render/BaseRenderer.h"

#include <memory>

namespace engine {

class Sprite;

class SpriteRenderer : public BaseRenderer {
  public:
    enum class DrawMode { Simple, Sliced };

    SpriteRenderer();
    const char* typeName() const override { return "SpriteRenderer"; }
    void onCreate() override;

    const std::shared_ptr<Sprite>& sprite() const { return mSprite; }
    void setSprite(std::shared_ptr<Sprite> sprite);
    Color color() const { return mColor; }
    void setColor(Color color);
    bool flipX() const { return mFlipX; }
    void setFlipX(bool flip);
    bool flipY() const { return mFlipY; }
    void setFlipY(bool flip);
    DrawMode drawMode() const { return mDrawMode; }
    void setDrawMode(DrawMode mode);
    // World size of a sliced sprite; a simple sprite is its own size (rect / pixels per unit).
    Vec2 size() const { return mSize; }
    void setSize(Vec2 size);

    // Template settings applied at creation: a sub-rectangle of the sprite's texture.
    void setSpriteRect(Rect rect);

  protected:
    bool buildLocal(std::vector<RenderDevice::Vertex>& vertices,
                    std::vector<uint32_t>& indices) override;
    uint64_t localKey() const override { return mVersion; }
    const Texture* mainTextureOverride() const override;

  private:
    void changed() { ++mVersion; }

    std::shared_ptr<Sprite> mSprite;
    Color mColor = Color::white();
    bool mFlipX = false;
    bool mFlipY = false;
    DrawMode mDrawMode = DrawMode::Simple;
    Vec2 mSize{1, 1};
    bool mSizeSet = false;
    bool mHaveRect = false;
    Rect mRect;
    uint64_t mVersion = 1;
};

} // namespace engine
