// Tints an interface image to the wall of the collection on show: its sprite is picked from a
// list by the collection's wall number.
#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

class GalleryShadowSnippet : public engine::Component {
  public:
    const char* typeName() const override { return "GalleryShadowSnippet"; }
    void start() override;

    // Indexed by wall number - 1; a wall number outside the list keeps the image as it is.
    std::vector<std::shared_ptr<engine::Sprite>> ColorSprites;
    bool setColorSprites(std::string_view list);
};
