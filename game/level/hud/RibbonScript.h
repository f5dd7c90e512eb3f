// A banner that swells in over the interface with a line of text and fades out again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

class RibbonScript : public engine::Component {
  public:
    const char* typeName() const override { return "RibbonScript"; }
    void onCreate() override;

    void setText(const std::string& text);
    // Keeps the colours of the image and its text and replaces their alpha.
    void setAlpha(float alpha);
    engine::Task flyInOutCoroutine();

    engine::Image* Image() const { return mImage.get(); }
    engine::Text* Text() const { return mText.get(); }

    static constexpr float SPEED = 0.75f; // about 1.33 seconds

  private:
    engine::Ref<engine::Image> mImage;
    engine::Ref<engine::Text> mText;
};
