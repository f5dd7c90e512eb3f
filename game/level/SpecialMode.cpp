// The scripted level queue and its builder.
#include "game/level/SpecialMode.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "game/core/Game.h"
#include "game/core/SaveSections.h"
#include "game/level/SpecialModeConfig.h"

// Keeps a queue of scripted levels whose head takes the place of the player's chosen picture.
// Creating a level enables the mode, hooks the head's picture into the game and hands out a
// builder; the level joins the queue only when the builder is flushed. Asking for the current or
// next level first drops levels whose picture the main museum lacks, so a mere question can
// shorten the queue or end the mode. A level searches for its picture by path on each call.
const Config::PictureDesc* SpecialMode::Level::PictureDesc() const {
    if (const Config::MuseumDesc* main = Game::MainMuseumDesc())
        for (const Config::PictureDesc* picture : main->PictureArray())
            if (picture && picture->Path() == mPath)
                return picture;
    return nullptr;
}

// After flush mLevel is null; this setter and the others then change nothing and still return the
// builder.
SpecialMode::Builder& SpecialMode::Builder::setBgColor(engine::Color color) {
    if (mLevel)
        mLevel->mBgColor = color;
    return *this;
}

SpecialMode::Builder& SpecialMode::Builder::showGreeting(std::string greetingText) {
    if (mLevel)
        mLevel->mGreetingText = std::move(greetingText);
    return *this;
}

SpecialMode::Builder& SpecialMode::Builder::enableTutorial(bool tutorialEnabled) {
    if (mLevel)
        mLevel->mTutorial = tutorialEnabled;
    return *this;
}

SpecialMode::Builder& SpecialMode::Builder::moveRestriction(int moves) {
    if (mLevel) {
        mLevel->mMoveRestriction = moves;
        // The count starts when the level scene opens.
        mLevel->mMovesLeft = 0;
    }
    return *this;
}

SpecialMode::Builder& SpecialMode::Builder::setCustomBounds(int customBounds) {
    if (mLevel)
        mLevel->mCustomBounds = customBounds;
    return *this;
}

SpecialMode::Builder& SpecialMode::Builder::enableCameraFlyIn(bool flyIn) {
    if (mLevel)
        mLevel->mCameraFlyIn = flyIn;
    return *this;
}

SpecialMode::Builder& SpecialMode::Builder::enableCameraFlyOut(bool flyOut) {
    if (mLevel)
        mLevel->mCameraFlyOut = flyOut;
    return *this;
}

SpecialMode::Builder& SpecialMode::Builder::enableCameraUserStart(bool cameraUserStart) {
    if (mLevel)
        mLevel->mCameraUserStart = cameraUserStart;
    return *this;
}

SpecialMode::Builder& SpecialMode::Builder::enableEndLevelButton(std::string text,
                                                                 std::function<void()> onEndLevel) {
    if (mLevel) {
        mLevel->mEndLevelButtonText = std::move(text);
        // Must be read before onEndLevel is moved from below. An empty callback leaves the button
        // off even when a text is given.
        mLevel->mEndLevelButton = static_cast<bool>(onEndLevel);
        mLevel->mOnEndLevelClick = std::move(onEndLevel);
    }
    return *this;
}

SpecialMode::Builder& SpecialMode::Builder::setEndLevelButtonColor(engine::Color color) {
    if (mLevel)
        mLevel->mEndLevelButtonColor = color;
    return *this;
}

// A second flush does nothing, and a builder dropped without flush takes its level with it.
void SpecialMode::Builder::flush() {
    if (mLevel)
        mLevels.push_back(std::move(mLevel));
}

SpecialMode& SpecialMode::Inst() {
    static SpecialMode instance;
    return instance;
}

// Until the configuration exists no path can be looked up, and pruning then would empty the whole
// queue.
void SpecialMode::dropLevelsWithoutPicture() {
    if (!mEnabled || !Game::Config())
        return;
    const size_t before = mLevels.size();
    for (auto it = mLevels.begin(); it != mLevels.end();) {
        if ((*it)->PictureDesc()) {
            ++it;
            continue;
        }
        engine::Log::warning(engine::logLine("special mode: no main-museum picture \"",
                                             (*it)->Path(), "\"; the level is left out"));
        it = mLevels.erase(it);
    }
    // The count from before the pruning tells a queue emptied here from one that was already
    // empty, as between create and the first flush; the latter keeps the mode on.
    if (before > 0 && mLevels.empty())
        leave();
}

// The pointer refers to the queue's own object and dies when nextLevel, leave or pruning removes
// that level.
SpecialMode::Level* SpecialMode::Current() {
    dropLevelsWithoutPicture();
    if (!mEnabled || mLevels.empty())
        return nullptr;
    return mLevels.front().get();
}

bool SpecialMode::HasNext() {
    dropLevelsWithoutPicture();
    return mEnabled && mLevels.size() > 1;
}

bool SpecialMode::nextLevel() {
    if (!HasNext())
        return false;
    mLevels.pop_front();
    return true;
}

void SpecialMode::leave() {
    if (!mEnabled)
        return;
    engine::Log::info("special mode: back to the normal game");
    // mDefined stays set, so a later load does not define the levels again.
    mEnabled = false;
    mLevels.clear();
}

SpecialMode::Builder SpecialMode::create(const std::string& path) {
    if (!mEnabled) {
        mEnabled = true;
        // The picture of the level being played replaces the player's selection.
        Game::setSpecialPictureSource([] {
            // Once the mode is off Current gives none, so this hook can stay installed after
            // leave.
            const Level* level = Inst().Current();
            return level ? level->PictureDesc() : nullptr;
        });
    }
    return Builder(mLevels, std::make_unique<Level>(path));
}

void SpecialMode::registerSaveSection() {
    SaveSection section;
    section.name = "specialmode";
    section.beforeLoad = [] { SpecialModeConfig::init(); };
    SaveSections::add(std::move(section));
}

void SpecialMode::resetForTests() {
    SpecialMode& mode = Inst();
    mode.mEnabled = false;
    // Cleared as well, so that beginDefinition answers true again.
    mode.mDefined = false;
    mode.mLevels.clear();
    Game::setSpecialPictureSource(nullptr);
}

namespace {
const engine::StaticState::Registration registration{
    "SpecialMode", engine::StaticState::Stage::Owners, [] { SpecialMode::resetForTests(); }};
} // namespace
