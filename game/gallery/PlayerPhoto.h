// The player's own photo as a puzzle: an image file dropped onto the desktop window or chosen
// with the page's file picker becomes the next level's picture and is played at once. The
// photo lives only in memory: nothing of it is written to the save file. A file the game
// cannot use changes nothing and says why on screen.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

class PlayerPhoto {
  public:
    enum class Result { Accepted, NotImage, TooLarge, Unreadable };
    // Larger photos would take hundreds of megabytes once decoded on a phone.
    static constexpr int64_t MAX_PIXELS = 40'000'000;
    static constexpr const char* MESSAGE = "ui/photo_message_pref";

    // Checks and decodes the file; the texture is set only for Accepted.
    static Result check(const std::vector<uint8_t>& bytes, const std::string& name,
                        std::shared_ptr<engine::Texture>& texture);
    // The platform's file handler: plays an accepted photo, shows why another is refused.
    static Result offer(const std::string& name, std::vector<uint8_t> bytes);
    // The language key of the message for a refusal ("" for Accepted).
    static const char* messageKey(Result result);
    // A short message over the current scene's canvas that goes by itself.
    static void showMessage(const std::string& text);
};

// The message's timer: it stays a few seconds, fades and removes itself.
class PhotoMessageScript : public engine::Component {
  public:
    static constexpr float SHOW_SECONDS = 3.5f;
    static constexpr float FADE_SECONDS = 0.5f;
    const char* typeName() const override { return "PhotoMessageScript"; }
    void update(float dt) override;
    float Age() const { return mAge; }
    void restart() { mAge = 0.0f; }

  private:
    float mAge = 0.0f;
};
