// The restored-paintings label.
#include "game/startup/PaintingCountScript.h"

#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/User.h"
#include "game/startup/LocalizedTextScript.h"

#include <algorithm>

// Writes the player's progress into the Text beside it, as a count filled into a format with
// numbered placeholders.
std::string PaintingCountScript::formatCount(const std::string& format, int restored, int total) {
    std::string out = format;
    auto put = [&out](const std::string& key, int value) {
        // Each search resumes at the digits just inserted, which hold no brace and cannot match
        // again.
        for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at))
            out.replace(at, key.size(), std::to_string(value));
    };
    put("{0}", restored);
    put("{1}", total);
    return out;
}

void PaintingCountScript::start() {
    Game::checkInit();
    const Config::MuseumDesc* main = Game::MainMuseumDesc();
    const int total = main ? static_cast<int>(main->PictureArray().size()) : 0;
    // With 20 paintings a progress of 25 shows as 20; without a main museum both numbers are 0.
    const int restored = std::clamp(Game::User().TotalProgress(), 0, total);
    if (auto* text = getComponent<engine::Text>())
        text->setText(
            formatCount(LocalizedTextScript::lookUp(formatKey).value_or(format), restored, total));
}
