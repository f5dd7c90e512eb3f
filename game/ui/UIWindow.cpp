// Base of the modal windows: closing once, the panel's animation and the panel helpers.
#include "game/ui/UIWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/LanguageSetting.h"
#include "game/core/Localization.h"
#include "game/ui/AppearLerp.h"
#include "game/ui/UIAffector.h"

#include <algorithm>

// Runs a window's life around its panel: builds it from a template, wires buttons and texts by
// path, and closes it once. createPanel has to come first, because the helpers search the current
// panel. hide and destroy both pass through close, which turns off the guarded callbacks, then run
// the close handlers, and only then deal with the panel. Texts set from a key are remembered and
// filled again when the language changes.
void UIWindow::FuncOnHide::add(Handler handler) {
    if (handler)
        mHandlers.push_back(std::move(handler));
}

void UIWindow::FuncOnHide::operator()(bool successfully) const {
    const std::vector<Handler> handlers = mHandlers;
    for (const Handler& handler : handlers)
        handler(successfully);
}

UIWindow::UIWindow() : mOpen(std::make_shared<bool>(true)) {}

// Guarded callbacks hold the flag weakly, but one that is running keeps it alive for that time. If
// it destroys the window, other guarded callbacks can still lock the flag, so it must also read
// false.
UIWindow::~UIWindow() {
    *mOpen = false;
}

// Comes before the handlers in hide and destroy, so a handler that closes the window again gets
// false here and the handlers do not run twice.
bool UIWindow::close() {
    if (mClosed)
        return false;
    mClosed = true;
    *mOpen = false;
    return true;
}

void UIWindow::hide(bool successfully) {
    if (!close())
        return;
    // A handler may drop the host's reference to this window (or open the next window);
    // everything needed afterwards is taken first, and the window keeps itself alive.
    std::shared_ptr<UIWindow> self = weak_from_this().lock();
    engine::Ref<engine::GameObject> panel(mCurrentPanel.get());
    mFuncOnHide(successfully);
    // Uses the panel taken before the handlers ran, which is why appearPanel is static and takes
    // the panel as an argument.
    appearPanel(panel.get(), false, true);
    mCurrentPanel.reset();
}

void UIWindow::destroy(bool successfully) {
    if (!close())
        return;
    // Held for the same reason as in hide: the members are still used after the handlers. The lock
    // gives null, without throwing, for a window no shared_ptr owns.
    std::shared_ptr<UIWindow> self = weak_from_this().lock();
    engine::Ref<engine::GameObject> panel(mCurrentPanel.get());
    mFuncOnHide(successfully);
    if (panel)
        engine::GameObject::destroy(panel.get());
    mCurrentPanel.reset();
}

std::shared_ptr<proc::AppearLerp> UIWindow::applyAppear(bool appear, bool allowDestroy) {
    return appearPanel(mCurrentPanel.get(), appear, allowDestroy);
}

std::shared_ptr<proc::AppearLerp> UIWindow::appearPanel(engine::GameObject* panel, bool appear,
                                                        bool allowDestroy) {
    engine::GameObject* camera = engine::GameObject::findInScene("camera");
    if (!camera)
        return nullptr;
    auto* affector = camera->getComponent<UIAffector>();
    if (!affector)
        return nullptr;
    return affector->appearWindow(panel, appear, allowDestroy);
}

std::function<void()> UIWindow::guard(std::function<void()> callback) const {
    // Held weakly so that a callback kept by a timer or service does not extend the flag's life.
    // The callback may capture the raw window pointer, since it is entered only while the flag is
    // alive and true.
    std::weak_ptr<bool> open = mOpen;
    return [open, callback = std::move(callback)]() {
        auto flag = open.lock();
        if (flag && *flag && callback)
            callback();
    };
}

engine::GameObject* UIWindow::createPanel(const std::string& templatePath) {
    engine::GameObject* canvas = engine::GameObject::findInScene("canvas");
    if (!canvas) {
        engine::Log::error(engine::logLine("window ", templatePath, ": no object named canvas"));
        return nullptr;
    }
    engine::GameObject* panel = engine::instantiate(templatePath, &canvas->transform(), true);
    if (!panel)
        return nullptr; // the template loader logged why
    // From here on findChild, and with it connectButton and the text setters, search this panel.
    mCurrentPanel = panel;
    return panel;
}

engine::GameObject* UIWindow::findChild(std::string_view path) const {
    engine::GameObject* panel = mCurrentPanel.get();
    return panel ? panel->find(path) : nullptr;
}

engine::Button* UIWindow::connectButton(std::string_view path, std::function<void()> handler) {
    engine::GameObject* object = findChild(path);
    auto* button = object ? object->getComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::warning(engine::logLine("window: no button at ", path));
        return nullptr;
    }
    // The guard makes a tap during the fade-out do nothing, though the button is still on screen.
    mConnections.push_back(button->onClick().subscribe(guard(std::move(handler))));
    return button;
}

engine::Text* UIWindow::setText(std::string_view path, std::string text) {
    engine::GameObject* object = findChild(path);
    auto* label = object ? object->getComponent<engine::Text>() : nullptr;
    if (!label) {
        engine::Log::warning(engine::logLine("window: no text at ", path));
        return nullptr;
    }
    label->setText(std::move(text));
    return label;
}

engine::Text* UIWindow::setLocalizedText(std::string_view path, std::string_view key) {
    // The text is set first, so a path without a label is never remembered.
    engine::Text* text = setText(path, Game::Loc().getString(key));
    if (!text)
        return nullptr;
    // One entry per path: setting the same text again with another key replaces the key, so
    // relabel does not write a stale one.
    auto same = [path](const auto& entry) { return entry.first == path; };
    auto it = std::find_if(mKeyedTexts.begin(), mKeyedTexts.end(), same);
    if (it != mKeyedTexts.end())
        it->second = std::string(key);
    else
        mKeyedTexts.emplace_back(std::string(path), std::string(key));
    // Subscribed with the first keyed text and shared by those that follow; a window without keyed
    // texts never listens.
    if (!mLanguageChanged.connected())
        mLanguageChanged = LanguageSetting::OnChanged.subscribe(guard([this] { relabel(); }));
    return text;
}

void UIWindow::relabel() {
    // A copy, so the loop does not depend on the member list staying unchanged while labels are
    // set.
    const std::vector<std::pair<std::string, std::string>> texts = mKeyedTexts;
    for (const auto& [path, key] : texts)
        if (engine::GameObject* object = findChild(path))
            if (auto* label = object->getComponent<engine::Text>())
                label->setText(Game::Loc().getString(key));
    // Comes last, so texts composed by the window are written over the freshly translated ones.
    onLanguageChanged();
}
