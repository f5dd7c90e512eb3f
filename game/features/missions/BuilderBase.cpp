// Range parsing and the stride rounding every builder shares.
#include "game/features/missions/BuilderBase.h"

#include "engine/core/Log.h"
#include "game/core/XUtils.h"
#include "game/features/missions/MissionBase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// Runs the target and the reward through lerpMinMax with the same fraction, so both sit at the
// same point of their ranges. The subclass first judges the finished target in accepts, then gets
// both values in makeMission; a refusal comes back as null, which the caller must expect.
std::unique_ptr<MissionInterface> BuilderBase::build(const DailyMission::Parameters& parameters,
                                                     float t) const {
    const int amount =
        lerpMinMax("amount", parameters, t, mAmount.stride, mAmount.min, mAmount.max);
    const int gold = lerpMinMax("gold", parameters, t, mGold.stride, mGold.min, mGold.max);
    if (!accepts(amount))
        return nullptr;
    return makeMission(amount, gold);
}

int BuilderBase::lerpMinMax(std::string_view param, const DailyMission::Parameters& parameters,
                            float t, int stride, int defMin, int defMax) {
    int min = defMin;
    int max = defMax;
    if (auto it = parameters.find(param); it != parameters.end()) {
        const auto parts = XUtils::split(it->second, ',');
        // An override counts only when exactly two parts both parse; otherwise both defaults stay,
        // never one of each.
        std::optional<int> lo = parts.size() == 2 ? XUtils::parseInt(parts[0]) : std::nullopt;
        std::optional<int> hi = parts.size() == 2 ? XUtils::parseInt(parts[1]) : std::nullopt;
        if (lo && hi) {
            min = *lo;
            max = *hi;
        } else {
            engine::Log::warning(engine::logLine("dailymission: bad ", param, " range \"",
                                                 it->second, "\", using ", defMin, ",", defMax));
        }
    }
    const float f = std::clamp(t, 0.0f, 1.0f);
    // Converting before subtracting keeps a wide range from overflowing int. For stride 5, range
    // 10..20 and t 0.25 this is 12.5 / 5 = 2.5, which rounds to 2 and gives 10.
    const float v =
        (f * (static_cast<float>(max) - static_cast<float>(min)) + static_cast<float>(min)) /
        static_cast<float>(stride);
    // The default rounding mode rounds halves to the even neighbour.
    const float rounded = std::nearbyint(v);
    int64_t r = static_cast<int64_t>(rounded);
    // Zero and negative counts end up as one stride too.
    if (r < 2)
        r = 1;
    const int64_t result = stride * r;
    // A range near the ends of int in the content must not wrap round.
    return static_cast<int>(std::clamp<int64_t>(result, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}
