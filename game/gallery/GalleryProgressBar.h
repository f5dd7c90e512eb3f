// The collection's strip of picture marks in the gallery, one per picture (restored or not),
// a boss mark and two blanks; the mark under the camera grows and pulses.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Config.h"

namespace engine {
class GameObject;
}

class GalleryProgressBar : public engine::Component {
  public:
    const char* typeName() const override { return "GalleryProgressBar"; }
    void onCreate() override;

    void setCollection(const Config::CollectionDesc* collection);
    void progress(float deltaTime, float observerPosition);

    // The scale of item `i` of `count` items for the observer position and pulse `a`.
    static float itemScale(int i, int count, float observer, float pulse);

    float Progress = 0.0f;
    engine::Ref<engine::GameObject> Content;
};
