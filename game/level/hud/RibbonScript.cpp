// A banner that swells in with a line of text and fades out.
#include "game/level/hud/RibbonScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Finds the image and the text of the "text" child once, then flyInOutCoroutine() drives scale and
// alpha together each frame and destroys the object at the end. Missing parts are skipped.
void RibbonScript::onCreate() {
    mImage = getComponent<engine::Image>();
    if (auto* text = gameObject().find("text"))
        mText = text->getComponent<engine::Text>();
}

void RibbonScript::setText(const std::string& text) {
    if (auto* t = mText.get())
        t->setText(text);
}

void RibbonScript::setAlpha(float alpha) {
    if (auto* image = mImage.get())
        image->setAlpha(alpha);
    if (auto* text = mText.get())
        text->setAlpha(alpha);
}

engine::Task RibbonScript::flyInOutCoroutine() {
    float t = 0.0f;
    while (true) {
        t = std::min(1.0f, t + SPEED * engine::Time::deltaTime());
        // Half a sine wave: alpha is 0 at t = 0, 1 at t = 0.5 and about 0 again at t = 1.
        setAlpha(std::sin(std::numbers::pi_v<float> * t));
        const float scale = 0.25f + 1.5f * t;
        transform().setLocalScale({scale, scale, scale});
        co_await engine::nextFrame();
        // Tested after the wait, so the last step gets its frame before the object goes.
        if (t >= 1.0f)
            break;
    }
    engine::GameObject::destroy(&gameObject());
}
