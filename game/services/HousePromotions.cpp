// Hands the simulated services the game's own promotions.
#include "game/services/HousePromotions.h"

#include "engine/core/Log.h"
#include "game/core/Config.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/core/TextureLoader.h"
#include "game/core/User.h"
#include "sdk/core/HouseContent.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

// Fills the first "{0}" only and returns a pattern without one unchanged. An empty value simply
// cuts the placeholder out.
std::string filled(std::string pattern, const std::string& value) {
    const size_t at = pattern.find("{0}");
    if (at != std::string::npos)
        pattern.replace(at, 3, value);
    return pattern;
}

} // namespace

// Collects the localized texts, builds a promotion per collection that has a first picture, turns
// the list to match the player's progress and hands both over together. The texts are fixed at
// this point, so a change of language shows only after another call.
void HousePromotions::install() {
    const Localization& loc = Game::Loc();
    sdk::HouseContent::Texts texts;
    texts.close = loc.getString("promo.close");
    texts.skip = loc.getString("promo.skip");
    texts.visit = loc.getString("promo.visit");
    texts.ad = loc.getString("promo.ad");
    texts.rewardIn = loc.getString("promo.reward_in");
    texts.rewardEarned = loc.getString("promo.reward_earned");
    texts.fallbackHeadline = filled(loc.getString("promo.new_in_museum"), "");
    // Trims what the empty placeholder leaves behind: "New in the museum: " becomes "New in the
    // museum". The empty test must come first, as back() on an empty string is undefined.
    while (!texts.fallbackHeadline.empty() &&
           (texts.fallbackHeadline.back() == ' ' || texts.fallbackHeadline.back() == ':'))
        texts.fallbackHeadline.pop_back();

    std::vector<sdk::HousePromotion> promotions;
    if (const Config::MuseumDesc* museum = Game::MainMuseumDesc())
        for (const auto& collection : museum->Collections()) {
            const Config::PictureDesc* picture = collection->picture(0);
            // A collection without a first picture gets no promotion, so the list can be shorter
            // than the museum's collections.
            if (!picture)
                continue;
            const std::string name = picture->FileName();
            sdk::HousePromotion p;
            p.headline =
                filled(loc.getString("promo.new_in_museum"), loc.getString(collection->TitleKey()));
            p.title = loc.getString(name + ".name");
            p.subtitle = loc.getString(name + ".author");
            p.picture = TextureLoader::jpgResourcePath(picture->Path());
            const std::string banner = collection->Banner();
            // Without a banner name the path stays unset rather than pointing at
            // "gfx/banner/.jpg".
            if (!banner.empty())
                p.banner = "gfx/banner/" + banner + ".jpg";
            promotions.push_back(std::move(p));
        }
    // Not a reason to stop: the texts are still handed over below, with an empty list.
    if (promotions.empty())
        engine::Log::warning("house promotions: no collection to promote; the stand-ins show "
                             "plain cards");
    // The collections in turn from the one the player's progress has reached, so the
    // promotions move along with the museum.
    if (!promotions.empty()) {
        // A negative progress would turn into a huge number in the cast to size_t, so it is held
        // at 0.
        const int progress = std::max(0, Game::User().TotalProgress());
        // With 5 promotions and progress 7 the turn is 2, giving the order 2, 3, 4, 0, 1. The
        // enclosing test keeps this from dividing by zero.
        const size_t turn = static_cast<size_t>(progress) % promotions.size();
        std::rotate(promotions.begin(), promotions.begin() + static_cast<std::ptrdiff_t>(turn),
                    promotions.end());
    }
    sdk::HouseContent::set(std::move(promotions), std::move(texts));
}
