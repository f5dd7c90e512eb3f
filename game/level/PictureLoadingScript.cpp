// The loading look's texts, its turning icon and its retry button.
#include "game/level/PictureLoadingScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Icons.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/level/LevelBuilder.h"
#include <algorithm>
#include <cmath>

namespace {
// The palette's gold deep (icons on paper) and wine (what went wrong).
constexpr engine::Color GOLD_DEEP{0xa8 / 255.0f, 0x76 / 255.0f, 0x1f / 255.0f};
// Each channel is a byte divided by 255 to give the range 0 to 1: 0x8e is 142, about 0.56.
constexpr engine::Color WINE{0x8e / 255.0f, 0x22 / 255.0f, 0x30 / 255.0f};
} // namespace

// Fills in the parts that do not change and connects the button, then starts in the loading state.
// A child or component that is missing is skipped, so a template may leave parts out.
void PictureLoadingScript::onCreate() {
    if (engine::GameObject* picture = gameObject().find("picture"))
        if (auto* image = picture->getComponent<engine::RawImage>())
            image->setTexture(LevelBuilder::placeholderTexture());
    if (engine::GameObject* retry = gameObject().find("retry_button"))
        if (auto* button = retry->getComponent<engine::Button>())
            mRetryClick = button->onClick().subscribe([this] { mRetry = true; });
    if (engine::GameObject* label = gameObject().find("retry_button/text"))
        if (auto* text = label->getComponent<engine::Text>())
            text->setText(Game::Loc().getString("loading.retry"));
    showLoading();
}

// Turns the icon only while loading. After a failure it returns early, so the alert icon stays
// upright.
void PictureLoadingScript::update(float dt) {
    if (mFailed)
        return;
    // The angle falls and is wrapped to stay within one turn: from -350, a step of 20 gives -370,
    // which becomes -10. A negative dt counts as zero, so the icon cannot turn back.
    mAngle = std::fmod(mAngle - SPIN_SPEED * std::max(dt, 0.0f), 360.0f);
    if (engine::GameObject* spinner = gameObject().find("label/spinner"))
        spinner->transform().setLocalEulerAngles({0.0f, 0.0f, mAngle});
}

// Clearing the failed flag lets update() turn the icon again, and the retry button is hidden until
// a fetch fails.
void PictureLoadingScript::showLoading() {
    mFailed = false;
    setText("loading.painting");
    setIcon("refresh", GOLD_DEEP);
    if (engine::GameObject* retry = gameObject().find("retry_button"))
        retry->setActive(false);
}

// The angle is set to zero along with the icon, because update() no longer touches it and the
// alert would otherwise stay tilted. The next loading state turns on from zero.
void PictureLoadingScript::showFailed() {
    mFailed = true;
    setText("loading.failed");
    setIcon("alert", WINE);
    mAngle = 0.0f;
    if (engine::GameObject* spinner = gameObject().find("label/spinner"))
        spinner->transform().setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    if (engine::GameObject* retry = gameObject().find("retry_button"))
        retry->setActive(true);
}

// Reading the press also clears it, so one press gives one retry. Several presses between two
// calls count as one.
bool PictureLoadingScript::takeRetry() {
    const bool retry = mRetry;
    mRetry = false;
    return retry;
}

// The icon is a character in a text component, so changing it means setting a text and a colour.
// It shares the object that update() turns.
void PictureLoadingScript::setIcon(const char* name, engine::Color color) {
    if (engine::GameObject* spinner = gameObject().find("label/spinner"))
        if (auto* text = spinner->getComponent<engine::Text>()) {
            text->setText(engine::Icons::text(name));
            text->setColor(color);
        }
}

// Takes a localization key, not the text itself, and looks it up at each call.
void PictureLoadingScript::setText(const char* key) {
    if (engine::GameObject* label = gameObject().find("label/text"))
        if (auto* text = label->getComponent<engine::Text>())
            text->setText(Game::Loc().getString(key));
}
