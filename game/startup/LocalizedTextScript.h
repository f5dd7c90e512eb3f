// Puts the text of a language-file key into the Text beside it when the scene starts, so a
// scene file can name its texts by key. The text written in the scene file stays when the
// current language has no such key (it is the English fallback the layout was made with). The
// text follows a change of language while the scene lives.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <optional>
#include <string>
#include <string_view>

class LocalizedTextScript : public engine::Component {
  public:
    const char* typeName() const override { return "LocalizedTextScript"; }
    void start() override;
    void onDestroy() override;

    std::string key;

    // The current language's text of `key`, none when it has none.
    static std::optional<std::string> lookUp(std::string_view key);

  private:
    void apply();
    engine::Connection mLanguageChanged;
};
