// The gallery's collection progress strip.
#include "game/gallery/GalleryProgressBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/core/Game.h"
#include "game/core/User.h"

#include <cmath>
#include <numbers>

void GalleryProgressBar::onCreate() {
    Content = gameObject().find("content");
}

void GalleryProgressBar::setCollection(const Config::CollectionDesc* collection) {
    engine::GameObject* content = Content.get();
    if (!content || !collection)
        return;
    for (const auto& child : content->children())
        engine::GameObject::destroy(child.get());
    User::Museum& museum = Game::User().CurrentMuseum();
    for (int i = 0; i < collection->PictureCount(); ++i) {
        const bool on = museum.getFrame(collection->CollectionId(), i) != 0;
        engine::instantiate(on ? "ui/gallery_pb/item_on_pref" : "ui/gallery_pb/item_off_pref",
                            &content->transform());
    }
    engine::instantiate("ui/gallery_pb/boss_item_off_pref", &content->transform());
    engine::instantiate("ui/gallery_pb/item_empty_pref", &content->transform());
    engine::instantiate("ui/gallery_pb/item_empty_pref", &content->transform());
}

float GalleryProgressBar::itemScale(int i, int count, float observer, float pulse) {
    const int slots = count - 4;
    // Without a slot to stand for (a collection of one picture), nothing grows.
    if (slots <= 0)
        return 1.0f;
    const float w = 1.0f / static_cast<float>(slots);
    const float m = static_cast<float>(i) / static_cast<float>(slots);
    if (std::fabs(observer - m) >= w)
        return 1.0f;
    return 1.0f + (0.25f + 0.125f * (pulse + 1.0f)) *
                      (std::cos((observer - m) / w * std::numbers::pi_v<float>) + 1.0f) / 2.0f;
}

void GalleryProgressBar::progress(float deltaTime, float observerPosition) {
    engine::GameObject* content = Content.get();
    if (!content)
        return;
    const auto& children = content->children();
    const int count = static_cast<int>(children.size());
    if (count < 2)
        return;
    const float pulse = std::cos((Progress - 0.5f) * 2.0f * std::numbers::pi_v<float>);
    for (int i = 0; i < count; ++i) {
        const float s = itemScale(i, count, observerPosition, pulse);
        children[static_cast<size_t>(i)]->transform().setLocalScale(engine::Vec3(s, s, s));
    }
    Progress += deltaTime;
    Progress -= std::floor(Progress);
}
