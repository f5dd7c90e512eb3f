// Every button the autoplay bot presses, by the name the templates give it, in one place. A
// template that renames one of these, or a new screen whose only way on is a button missing
// here, leaves the bot waiting; the end-to-end runs catch that for the level.
#pragma once

#include <array>

namespace AutoplayButtons {

// Child paths in the panel of the current window of the scene's window host, best first:
// collecting the plain reward, confirming, going on, closing.
inline constexpr std::array<const char*, 6> WINDOW{"collect_button",       "ok_button",
                                                   "next_button",          "tap_to_continue",
                                                   "caption/close_button", "close_button"};
// A window's video offer (the reward window's multiplier, the gift box's open): pressed only
// when the bot is told to watch or skip videos.
inline constexpr std::array<const char*, 2> VIDEO{"collect_double_button", "ads_button"};
// Object names anywhere in a scene without a level or a window: what a hub screen offers to
// start the next level, best first; the consent screen's agree leads there too, and the frame
// shop's home leads back to the gallery.
inline constexpr std::array<const char*, 5> HUB{"play_button", "next_button", "replay_button",
                                                "agree_button", "home_button"};
// The chest room's ways out once the keys are spent or every chest is open, best first.
inline constexpr std::array<const char*, 2> CHEST_ROOM_LEAVE{"done_button", "close_button"};
// The simulated services' full-screen ad (an object of that name on their overlay canvas) and
// its buttons. Their forms are closed with their last button, whatever its name.
inline constexpr const char* AD_OVERLAY = "ad_overlay";
inline constexpr const char* AD_SKIP = "skip_button";
inline constexpr const char* AD_CLOSE = "close_button";

} // namespace AutoplayButtons
