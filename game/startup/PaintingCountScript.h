// A label that tells how far the player has come: the restored paintings of the main museum
// out of all of them, written into the Text beside it when the scene starts.
#pragma once

#include "engine/core/Component.h"

#include <string>

class PaintingCountScript : public engine::Component {
  public:
    const char* typeName() const override { return "PaintingCountScript"; }
    void start() override;

    // "{0}" is the restored count, "{1}" the museum's paintings. The language file's text of
    // `formatKey` replaces it when there is one.
    std::string format = "{0} of {1} paintings restored";
    std::string formatKey = "placeholder.restored";

    static std::string formatCount(const std::string& format, int restored, int total);
};
