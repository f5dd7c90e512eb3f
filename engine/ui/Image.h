// A sprite in a rect: stretched (simple), nine-sliced so rounded panels keep their corners at
// any size, or filled part-way (bars, radial timers) by fillAmount. Without a sprite it is a
// plain rectangle of its colour.
#pragma once

#include "engine/ui/Graphic.h"

#include <memory>
#include <string_view>

namespace engine {

class Sprite;
class Texture;
void registerUiComponents();

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const char* typeName() const override { return "Image"; }

    const std::shared_ptr<Sprite>& sprite() const { return mSprite; }
    void setSprite(std::shared_ptr<Sprite> sprite);
    // By resource path ("ui/skin/panel"); "" clears. False (logged by the loader) when the
    // sprite cannot be loaded; the image then keeps no sprite.
    bool loadSprite(std::string_view path);

    Type type() const { return mType; }
    void setType(Type type);
    FillMethod fillMethod() const { return mFillMethod; }
    void setFillMethod(FillMethod method);
    // Where filling starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin() const { return mFillOrigin; }
    void setFillOrigin(int origin);
    float fillAmount() const { return mFillAmount; }
    void setFillAmount(float amount);
    bool fillClockwise() const { return mFillClockwise; }
    void setFillClockwise(bool clockwise);
    bool fillCenter() const { return mFillCenter; }
    void setFillCenter(bool fill);
    bool preserveAspect() const { return mPreserveAspect; }
    void setPreserveAspect(bool preserve);
    // Scales slice borders: 2 makes corners half as large.
    float pixelsPerUnitMultiplier() const { return mPixelsPerUnitMultiplier; }
    void setPixelsPerUnitMultiplier(float multiplier);

    // Resizes the rect to the sprite's size.
    void setNativeSize();

    void populateMesh(UiMesh& mesh) override;
    Vec2 preferredSize() override;

  private:
    friend void registerUiComponents();

    Rect drawRect() const;
    void simple(UiMesh& mesh, const Rect& r, Color c) const;
    void sliced(UiMesh& mesh, const Rect& r, Color c) const;
    void filled(UiMesh& mesh, const Rect& r, Color c) const;
    void radial(UiMesh& mesh, const Rect& r, const Rect& uv, Color c) const;

    std::shared_ptr<Sprite> mSprite;
    Type mType = Type::Simple;
    FillMethod mFillMethod = FillMethod::Horizontal;
    int mFillOrigin = 0;
    float mFillAmount = 1.0f;
    bool mFillClockwise = true;
    bool mFillCenter = true;
    bool mPreserveAspect = false;
    float mPixelsPerUnitMultiplier = 1.0f;
};

} // namespace engine
