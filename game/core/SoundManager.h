// The game's short sound effects, played through one shared audio source that survives scene
// changes. There is no music. The player's switch lives in SoundSettings, which the save file
// reads and writes, so the saved "sound_enabled" and what plays always agree.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

class SoundManager : public engine::Component {
  public:
    enum class Effect {
        GameStart = 0,
        BossLevelStart = 1,
        TileStartTouch = 2,
        TileEndTouch = 3,
        TileEndTouchWithCoins = 4,
        LevelComplete = 5,
        BossLevelComplete = 6,
        BossStepComplete = 7,
        CoinsFly = 8,
        GalleryPaintingShow = 9,
        KeyTake = 10,
        ShopSelectingPainting = 11,
        ShopBuyPainting = 12,
        ChestOpen = 13,
        GiftBoxOpen = 14,
    };
    static constexpr int EFFECT_COUNT = 15;

    struct SoundManagerClip {
        Effect id = Effect::GameStart;
        std::shared_ptr<engine::AudioClip> audioClip;
        // Where the clip is read from on its first play (the browser game's sounds come after
        // its first screen); a clip missing then is looked for again once files arrive.
        std::string path;
        bool tried = false;
        unsigned triedAt = 0;
    };

    const char* typeName() const override { return "SoundManager"; }
    void onCreate() override;
    void onDestroy() override;

    // Once: builds "sfx/SoundManager" (a bare object that plays nothing when the template is
    // missing), keeps it across scenes and sets the switch. Once the save file has been read
    // its switch stands. Later calls do nothing while the sound object lives.
    static void Initialize(bool sfxDisabled);
    // The instance; initializes with sound enabled when there is none.
    static SoundManager& GetInstance();

    // Plays the effect once; overlapping one-shots are fine. Nothing while disabled.
    void Play(Effect effect);
    // Makes the effect the source's looping clip. Nothing while disabled.
    void PlayLooped(Effect effect);
    // Stops the source, its loop and its clip.
    void Stop();
    // The shared switch; disabling does not stop a loop already playing.
    void SetDisabled(bool disabled);
    bool IsDisabled() const;

    // The first clip listed for the effect, read on first use; none (logged) when there is none.
    std::shared_ptr<engine::AudioClip> GetAudioClip(Effect effect);

    // "GameStart" ... "GiftBoxOpen"; "" for a value outside the list.
    static const char* effectName(Effect effect);
    static bool effectFromName(std::string_view name, Effect& out);

    // Template field: "Name:resource" entries separated by ';' or ','; bad ones are logged
    // and skipped. The clips themselves are read when first played.
    bool setEffects(std::string_view list);
    std::vector<SoundManagerClip> soundEffectsArray;

    engine::AudioSource* source() const { return sSource.get(); }

    static constexpr const char* RESOURCE = "sfx/SoundManager";
    static constexpr const char* OBJECT_NAME = "SoundManager";

  private:
    static inline engine::Ref<SoundManager> sInst;
    static inline engine::Ref<engine::AudioSource> sSource;
    engine::Connection mFocusLost;
};
