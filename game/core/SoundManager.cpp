// The sound effects and their shared source.
#include "game/core/SoundManager.h"

#include "engine/core/Strings.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "game/core/Game.h"
#include "game/core/SoundSettings.h"

#include <array>
#include <cctype>

namespace {

// Plays effects by looking up a clip in the list that setEffects filled and handing it to one
// shared audio source. Initialize creates the object that carries both manager and source and
// stores them in static references, which Play, PlayLooped and Stop then use. Clips are loaded on
// first play, not when the list is parsed. This table is indexed by the Effect value, so its order
// has to follow the enum.
constexpr std::array<const char*, SoundManager::EFFECT_COUNT> EFFECT_NAMES = {
    "GameStart",
    "BossLevelStart",
    "TileStartTouch",
    "TileEndTouch",
    "TileEndTouchWithCoins",
    "LevelComplete",
    "BossLevelComplete",
    "BossStepComplete",
    "CoinsFly",
    "GalleryPaintingShow",
    "KeyTake",
    "ShopSelectingPainting",
    "ShopBuyPainting",
    "ChestOpen",
    "GiftBoxOpen"};

} // namespace

const char* SoundManager::effectName(Effect effect) {
    const int index = static_cast<int>(effect);
    return index >= 0 && index < EFFECT_COUNT ? EFFECT_NAMES[static_cast<size_t>(index)] : "";
}

// The match is exact, including case, and out is written only on success.
bool SoundManager::effectFromName(std::string_view name, Effect& out) {
    for (int i = 0; i < EFFECT_COUNT; ++i)
        if (name == EFFECT_NAMES[static_cast<size_t>(i)]) {
            out = static_cast<Effect>(i);
            return true;
        }
    return false;
}

// Replaces the whole list. A false result means at least one entry was skipped; the good ones are
// still in place.
bool SoundManager::setEffects(std::string_view list) {
    soundEffectsArray.clear();
    bool allGood = true;
    while (!list.empty()) {
        const size_t end = list.find_first_of(";,");
        const std::string_view entry = engine::trimSpace(list.substr(0, end));
        // Without a further separator the list becomes empty, which ends the loop. Blank entries,
        // as in "KeyTake:a;;CoinsFly:b", are passed over and do not count as errors.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        if (entry.empty())
            continue;
        // The first colon splits the entry, so a path may contain more of them. "KeyTake:" is
        // accepted with an empty path, which GetAudioClip never tries to load.
        const size_t colon = entry.find(':');
        Effect id{};
        if (colon == std::string_view::npos ||
            !effectFromName(engine::trimSpace(entry.substr(0, colon)), id)) {
            engine::Log::error(engine::logLine("SoundManager: bad effect entry \"", entry, "\""));
            allGood = false;
            continue;
        }
        SoundManagerClip clip;
        clip.id = id;
        clip.path = std::string(engine::trimSpace(entry.substr(colon + 1)));
        soundEffectsArray.push_back(std::move(clip));
    }
    return allGood;
}

void SoundManager::onCreate() {
    // Leaving the app (or a full-screen ad) must not leave a loop running behind it.
    mFocusLost = engine::Engine::onFocusLost.subscribe([this] { Stop(); });
}

void SoundManager::onDestroy() {
    // Only the registered instance clears the shared references; destroying another SoundManager
    // leaves them alone. Afterwards GetInstance builds a new object.
    if (sInst.get() == this) {
        sInst.reset();
        sSource.reset();
    }
}

void SoundManager::Initialize(bool sfxDisabled) {
    if (sInst)
        return;
    engine::GameObject* object = engine::instantiate(RESOURCE);
    SoundManager* manager = object ? object->getComponent<SoundManager>() : nullptr;
    if (!manager) {
        engine::Log::error(engine::logLine("SoundManager: ", RESOURCE,
                                           " has no SoundManager; effects stay silent"));
        // An object made from the template but lacking the component is destroyed first, so it
        // does not linger beside the bare replacement.
        if (object)
            engine::GameObject::destroy(object);
        object = engine::GameObject::create(OBJECT_NAME);
        manager = &object->addComponent<SoundManager>();
    }
    object->setName(OBJECT_NAME);
    engine::GameObject::dontDestroyOnLoad(object);
    engine::AudioSource* source = object->getComponent<engine::AudioSource>();
    if (!source)
        source = &object->addComponent<engine::AudioSource>();
    sInst = manager;
    sSource = source;
    // The saved switch, once read, is the player's choice and outranks the start-up default.
    if (!Game::Config())
        SoundSettings::SetDisabled(sfxDisabled);
}

SoundManager& SoundManager::GetInstance() {
    // Initialize falls back to a bare object, so there is an instance to dereference afterwards.
    // Before the configuration exists, this call also switches sound on.
    if (!sInst)
        Initialize(false);
    return *sInst;
}

void SoundManager::Play(Effect effect) {
    // The switch is tested before the lookup, so a disabled effect does not load its clip either.
    if (IsDisabled())
        return;
    engine::AudioSource* source = sSource.get();
    auto clip = GetAudioClip(effect);
    if (source && clip)
        source->playOneShot(std::move(clip));
}

void SoundManager::PlayLooped(Effect effect) {
    if (IsDisabled())
        return;
    engine::AudioSource* source = sSource.get();
    auto clip = GetAudioClip(effect);
    // Returning before the source is touched lets a loop already playing continue when the new
    // clip is missing.
    if (!source || !clip)
        return;
    source->setClip(std::move(clip));
    source->setLoop(true);
    source->play();
}

void SoundManager::Stop() {
    engine::AudioSource* source = sSource.get();
    if (!source)
        return;
    source->stop();
    source->setLoop(false);
    source->setClip(nullptr);
}

void SoundManager::SetDisabled(bool disabled) {
    SoundSettings::SetDisabled(disabled);
}

bool SoundManager::IsDisabled() const {
    return SoundSettings::IsDisabled();
}

std::shared_ptr<engine::AudioClip> SoundManager::GetAudioClip(Effect effect) {
    for (SoundManagerClip& entry : soundEffectsArray) {
        if (entry.id != effect)
            continue;
        const unsigned arrivals = engine::Resources::arrivals();
        // A failed load is retried only when the arrivals counter has changed. After a miss at
        // count 3, further calls at 3 return null at once; at 4 the file is looked for again.
        if (!entry.audioClip && !entry.path.empty() &&
            (!entry.tried || entry.triedAt != arrivals)) {
            // A clip that is still missing after files arrived is not logged again.
            if (!entry.tried || engine::Resources::exists(entry.path) ||
                engine::Resources::exists(entry.path + ".wav") ||
                engine::Resources::exists(entry.path + ".ogg"))
                entry.audioClip = engine::AudioClip::load(entry.path);
            // Recorded even when the load was skipped, so the existence checks run once per change
            // of the counter rather than on each play.
            entry.tried = true;
            entry.triedAt = arrivals;
        }
        return entry.audioClip;
    }
    // Reached only when no entry lists the effect; a listed clip that could not be loaded returns
    // null above without this message.
    engine::Log::error(engine::logLine("Sound ", effectName(effect), " not found!"));
    return nullptr;
}
