// The secret painting that comes out of an opened gift box, on the level HUD's canvas: it
// starts hidden and pops up with an overshoot.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <memory>

namespace engine {
class Image;
class Texture;
} // namespace engine

class PictureGiftIconScript : public engine::Component {
  public:
    const char* typeName() const override { return "PictureGiftIconScript"; }
    void onCreate() override;

    void setTexture(std::shared_ptr<engine::Texture> texture);
    void show();
    engine::Task appearCoroutine();

    engine::Image* Image() const { return mImage.get(); }

  private:
    engine::Ref<engine::Image> mImage;
};
