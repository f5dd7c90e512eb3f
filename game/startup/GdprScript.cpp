// The consent screen's buttons and how it leads into the game.
#include "game/startup/GdprScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/Storage.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/services/Advertisement.h"
#include "game/services/Analytics.h"
#include "game/startup/InitScript.h"
#include "game/ui/UIFaderScript.h"

using engine::GameObject;
using engine::Input;
using engine::Log;

namespace {

// The order matters: start matches these names to mButtons by index and picks the pressed colour
// and click handler from it, 0 for agree, 1 for disagree, 2 for learn more.
constexpr const char* BUTTON_NAMES[3] = {"agree_button", "disagree_button", "learnmore_button"};

bool pointerHeld() {
    if (Input::getMouseButton(0))
        return true;
    for (const engine::Touch& touch : Input::touches())
        if (touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled)
            return true;
    return false;
}

// A single finished touch is enough, even while another finger is still down.
bool pointerWentUp() {
    if (Input::getMouseButtonUp(0))
        return true;
    for (const engine::Touch& touch : Input::touches())
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
            return true;
    return false;
}

} // namespace

// Only the presence of the file counts; its content is not read, and it does not say which answer
// was given.
bool GdprScript::consentDue() {
    return !engine::Storage::exists(ANSWERED_FILE);
}

void GdprScript::markAnswered() {
    if (!engine::Storage::writeAtomic(ANSWERED_FILE, "answered\n"))
        Log::warning("consent: could not note the answer; the screen will show again");
}

// Finds the fader and the buttons, remembers their parts and colours, subscribes to the clicks and
// reports the screen as shown. From then on update colours the buttons, and a click on agree or
// disagree leads through answer to leaveSequence.
void GdprScript::start() {
    Game::checkInit();
    GameObject* canvas = GameObject::findInScene("canvas");
    if (!canvas) {
        Log::error("consent: no \"canvas\" in the scene; going on without the screen");
        // The game must not get stuck here: None moves on to the next scene but writes no file, so
        // the consent is still due at the next start.
        answer(Choice::None);
        return;
    }
    // The fader is optional. If it cannot be created, mFader stays empty and leaveSequence goes on
    // without a fade.
    if (GameObject* fader = engine::instantiate(FADER_TEMPLATE, &canvas->transform())) {
        fader->setName("ui_fader");
        mFader = fader->getComponent<UIFaderScript>();
        if (UIFaderScript* script = mFader.get())
            script->setSpeed(FADER_SPEED);
    }

    for (size_t i = 0; i < mButtons.size(); ++i) {
        TextButton& entry = mButtons[i];
        GameObject* object = canvas->find(BUTTON_NAMES[i]);
        if (!object) {
            Log::warning(engine::logLine("consent: no \"", BUTTON_NAMES[i], "\" on the canvas"));
            // The entry's references stay empty, which the later loops allow for, and the other
            // buttons are still set up.
            continue;
        }
        entry.object = object;
        entry.pressed = i == 0 ? AGREE_PRESSED : REFUSE_PRESSED;
        if (GameObject* text = object->find("text"))
            entry.text = text->getComponent<engine::Text>();
        if (GameObject* underline = object->find("underline"))
            entry.underline = underline->getComponent<engine::Image>();
        // The text's colour in the scene is the one to return to; showPressed gives it to the
        // underline too.
        if (engine::Text* text = entry.text.get())
            entry.unpressed = text->color();
        if (auto* button = object->getComponent<engine::Button>()) {
            if (i == 0)
                mClicks.push_back(button->onClick().subscribe([this] { onAgree(); }));
            else if (i == 1)
                mClicks.push_back(button->onClick().subscribe([this] { onDisagree(); }));
            else
                mClicks.push_back(button->onClick().subscribe([this] { onLearnMore(); }));
        }
    }
    Analytics::gdprShown();
    startSequence(fitUnderlines());
}

engine::Task GdprScript::fitUnderlines() {
    // The texts have their layout once the first frame has been drawn.
    co_await engine::endOfFrame();
    // Makes each underline as wide as its text prefers to be, so it fits whatever the language.
    // Buttons missing either part are passed over.
    for (TextButton& entry : mButtons) {
        engine::Text* text = entry.text.get();
        engine::Image* underline = entry.underline.get();
        if (!text || !underline)
            continue;
        if (engine::RectTransform* rect = underline->gameObject().rectTransform())
            rect->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                            text->preferredSize().x);
    }
}

void GdprScript::update(float dt) {
    (void)dt;
    // Once an answer is given the colours stay as they are during the fade.
    if (mLeaving)
        return;
    // While the pointer is down: the event system may take the press after this update, so
    // the selection is read again each frame until the pointer goes up.
    if (pointerWentUp())
        showPressed(nullptr);
    else if (pointerHeld())
        showPressed(engine::EventSystem::currentSelectedGameObject());
}

void GdprScript::showPressed(const GameObject* selected) {
    for (TextButton& entry : mButtons) {
        // The test for null matters: an entry whose button was not found holds null too and would
        // otherwise count as pressed when nothing is selected.
        const bool pressed = selected && entry.object.get() == selected;
        const engine::Color color = pressed ? entry.pressed : entry.unpressed;
        if (engine::Text* text = entry.text.get())
            text->setColor(color);
        if (engine::Image* underline = entry.underline.get())
            underline->setColor(color);
    }
}

// The mLeaving test lets the first answer stand: further clicks during the fade are neither
// reported nor acted on.
void GdprScript::onAgree() {
    if (mLeaving)
        return;
    Analytics::gdprAgree();
    answer(Choice::Agree);
}

void GdprScript::onDisagree() {
    if (mLeaving)
        return;
    Analytics::gdprDisagree();
    answer(Choice::Disagree);
}

// Opening the policy is not an answer: mLeaving stays false and the player can still choose
// afterwards.
void GdprScript::onLearnMore() {
    if (mLeaving)
        return;
    if (!engine::Platform::openUrl(privacyPolicyUrl))
        Log::warning("consent: the privacy policy could not be opened");
}

// mLeaving is set first so that no other click gets in. The choice is stored and noted before
// advertising starts, and the scene change comes last.
void GdprScript::answer(Choice choice) {
    mLeaving = true;
    mChoice = choice;
    if (choice != Choice::None)
        markAnswered();
    Advertisement::init();
    startSequence(leaveSequence());
}

engine::Task GdprScript::leaveSequence() {
    // Without a fader the scene is loaded with no wait.
    if (UIFaderScript* fader = mFader.get()) {
        fader->transform().setAsLastSibling();
        fader->startShowing(nullptr, 0.0f, 1.0f, LEAVE_FADE_SPEED);
        // The wait holds its own reference and asks it anew each time. If the fader is destroyed
        // meanwhile, get() gives null and the wait ends instead of blocking the scene change.
        engine::Ref<UIFaderScript> watched = mFader;
        auto fading = engine::waitWhile([watched] {
            const UIFaderScript* f = watched.get();
            return f && f->State() == UIFaderScript::FaderState::Showing;
        });
        co_await fading;
    }
    // A second call does nothing; it covers a start that skipped the answer.
    Advertisement::init();
    engine::SceneManager::loadScene(InitScript::firstSceneName());
}
