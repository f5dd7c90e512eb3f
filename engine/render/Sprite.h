// A picture cut from a texture: a rectangle of it, a pivot, a size in world units (pixels per
// unit) and nine-slice borders. Sprite resources are either an image or a small XML file
//   <sprite texture="ui/skin/button_blue.png" rect="0,0,96,96" pixelsPerUnit="2"
//           border="46,50,46,46" pivot="0.5,0.5"/>
// (rect in pixels from the texture's top-left, border left,bottom,right,top in pixels).
#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

class Sprite {
  public:
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.0f, Vec4 border = {});

    // The whole texture.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture,
                                          float pixelsPerUnit = 100.0f);
    // A sprite resource, shared; nullptr (logged) when missing or damaged.
    static std::shared_ptr<Sprite> load(const std::string& path);
    static void clearCache();

    const std::shared_ptr<Texture>& texture() const { return mTexture; }
    // Pixels, origin at the texture's top-left.
    const Rect& rect() const { return mRect; }
    // 0..1 within the rect, (0,0) bottom-left.
    Vec2 pivot() const { return mPivot; }
    float pixelsPerUnit() const { return mPixelsPerUnit; }
    // Left, bottom, right, top in pixels.
    Vec4 border() const { return mBorder; }
    bool hasBorder() const {
        return mBorder.x > 0 || mBorder.y > 0 || mBorder.z > 0 || mBorder.w > 0;
    }
    // World size at scale 1.
    Vec2 size() const { return {mRect.width / mPixelsPerUnit, mRect.height / mPixelsPerUnit}; }
    // Texture coordinates of the rect: x,y bottom-left, width,height, as GL sees them.
    Rect uvRect() const;
    // A sprite's own sub-rectangle as a new sprite with the same settings.
    std::shared_ptr<Sprite> withRect(Rect rect) const;
    const std::string& name() const { return mName; }

  private:
    std::shared_ptr<Texture> mTexture;
    Rect mRect;
    Vec2 mPivot;
    float mPixelsPerUnit;
    Vec4 mBorder;
    std::string mName;
};

} // namespace engine
