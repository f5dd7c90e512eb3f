// Texture quads.
#include "engine/ui/RawImage.h"

#include "engine/core/RectTransform.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiMesh.h"

namespace engine {

// Draws one textured quad over the object's rect. The setters store their value and call
// changed(); populateMesh reads the stored texture and uv rect.
void RawImage::setTexture(std::shared_ptr<Texture> texture) {
    mTexture = std::move(texture);
    changed();
}

bool RawImage::loadTexture(std::string_view path) {
    if (path.empty()) {
        setTexture(nullptr);
        return true;
    }
    auto texture = Texture::load(std::string(path));
    // Set even when loading failed, so a bad path clears the old picture.
    setTexture(texture);
    return texture != nullptr;
}

void RawImage::setUvRect(Rect uv) {
    mUvRect = uv;
    changed();
}

Vec2 RawImage::preferredSize() {
    return mTexture ? mTexture->size() : Vec2{};
}

void RawImage::populateMesh(UiMesh& mesh) {
    const RectTransform* rt = rectTransform();
    if (!rt)
        return;
    const Rect r = rt->rect();
    // The negated tests reject a NaN size too.
    if (!(r.width > 0.0f) || !(r.height > 0.0f))
        return;
    mesh.setTexture(mTexture);
    mesh.addQuad(r.min(), r.max(), mUvRect.min(), mUvRect.max(), displayColor());
}

} // namespace engine
