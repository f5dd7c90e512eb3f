// Labels: settings, cached layout and glyph geometry.
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Icons.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/Utf8.h"

#include <cmath>

namespace engine {

namespace {

// Holds a label's settings and turns them into textured quads through three caches: decoded code
// points, the layout and the preferred size. Setters only mark caches stale; the work is done when
// a layout, a size or a mesh is asked for. The rect size and canvas scale have no setter here, so
// their changes are caught by comparing a fresh settings() with the copy saved beside each cached
// result, together with the font library's generation. Outline and shadow affect only the mesh.
bool sameSettings(const TextLayout::Settings& a, const TextLayout::Settings& b) {
    // Exact float comparison is enough, since it only detects change. A field added to Settings
    // has to be compared here too, or changing it could leave an old layout in use.
    return a.style == b.style && a.fontSize == b.fontSize && a.pixelsPerUnit == b.pixelsPerUnit &&
           a.width == b.width && a.height == b.height && a.wrap == b.wrap && a.hAlign == b.hAlign &&
           a.vAlign == b.vAlign && a.lineSpacing == b.lineSpacing && a.bestFit == b.bestFit &&
           a.minSize == b.minSize && a.maxSize == b.maxSize;
}

float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

} // namespace

void Text::invalidate() {
    mLayoutValid = false;
    mPreferredValid = false;
    changed();
}

void Text::setText(std::string text) {
    if (text == mText)
        return;
    mText = std::move(text);
    // Code points go stale only here and in setExpandIcons, since no other setting affects
    // decoding.
    mCodePointsValid = false;
    invalidate();
}

void Text::setFont(FontLibrary::Style style) {
    mFont = style;
    invalidate();
}

bool Text::setFontName(std::string_view name) {
    FontLibrary::Style style;
    if (!FontLibrary::parseStyle(name, style))
        return false;
    setFont(style);
    return true;
}

void Text::setFontSize(float size) {
    mFontSize = std::max(0.0f, finiteOr(size, mFontSize));
    invalidate();
}

void Text::setAlignment(Alignment alignment) {
    mAlignment = alignment;
    invalidate();
}

void Text::setWrap(bool wrap) {
    mWrap = wrap;
    invalidate();
}

void Text::setLineSpacing(float spacing) {
    mLineSpacing = finiteOr(spacing, 1.0f);
    invalidate();
}

void Text::setBestFit(bool enabled, float minSize, float maxSize) {
    mBestFit = enabled;
    mMinSize = std::max(1.0f, finiteOr(minSize, mMinSize));
    // Raised to the minimum just stored, so the range can't be inverted: (20, 12) becomes 20..20.
    mMaxSize = std::max(mMinSize, finiteOr(maxSize, mMaxSize));
    invalidate();
}

void Text::setExpandIcons(bool expand) {
    mExpandIcons = expand;
    mCodePointsValid = false;
    invalidate();
}

void Text::setOutline(bool enabled, Color color, float width) {
    mOutline = enabled;
    mOutlineColor = color;
    mOutlineWidth = std::max(0.0f, finiteOr(width, 1.0f));
    changed();
}

void Text::setShadow(bool enabled, Color color, Vec2 offset) {
    mShadow = enabled;
    mShadowColor = color;
    mShadowOffset = offset;
    changed();
}

const std::u32string& Text::codePoints() {
    if (!mCodePointsValid) {
        // Icons are expanded before decoding, so indices in the layout refer to the expanded text,
        // not to mText.
        mCodePoints = Utf8::decode(mExpandIcons ? Icons::expand(mText) : mText);
        mCodePointsValid = true;
    }
    return mCodePoints;
}

float Text::pixelsPerUnit() const {
    const Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

TextLayout::Settings Text::settings() const {
    TextLayout::Settings s;
    s.style = mFont;
    s.fontSize = mFontSize;
    s.pixelsPerUnit = pixelsPerUnit();
    if (const RectTransform* rt = rectTransform()) {
        const Rect r = rt->rect();
        s.width = std::max(0.0f, r.width);
        s.height = std::max(0.0f, r.height);
    }
    s.wrap = mWrap;
    const int a = static_cast<int>(mAlignment);
    // Works because Alignment lists its rows and columns in the order of VAlign and HAlign.
    // MiddleRight is 5: 5 % 3 = 2 is Right and 5 / 3 = 1 is Middle.
    s.hAlign = static_cast<TextLayout::HAlign>(a % 3);
    s.vAlign = static_cast<TextLayout::VAlign>(a / 3);
    s.lineSpacing = mLineSpacing;
    s.bestFit = mBestFit;
    s.minSize = mMinSize;
    s.maxSize = mMaxSize;
    return s;
}

const TextLayout::Result& Text::layout() {
    const TextLayout::Settings s = settings();
    if (!mLayoutValid || mLayoutGeneration != FontLibrary::generation() ||
        !sameSettings(s, mLayoutSettings)) {
        mLayout = TextLayout::layout(codePoints(), s);
        mLayoutSettings = s;
        mLayoutGeneration = FontLibrary::generation();
        mLayoutValid = true;
    }
    return mLayout;
}

Vec2 Text::preferredSize() {
    // Layout groups ask several times a frame; the answer only changes with the settings.
    TextLayout::Settings s = settings();
    if (mPreferredValid && mPreferredGeneration == FontLibrary::generation() &&
        sameSettings(s, mPreferredSettings))
        return mPreferred;
    // The key is saved before bestFit is cleared below; otherwise later calls would never match it
    // while best fit is on.
    mPreferredSettings = s;
    mPreferredGeneration = FontLibrary::generation();
    mPreferredValid = true;
    const Vec2 unwrapped = TextLayout::preferredSize(codePoints(), s);
    if (!mWrap || !(s.width > 0.0f)) {
        mPreferred = unwrapped;
    } else {
        // Best fit would shrink the text to the current rect, and the height would then follow the
        // rect instead of the text.
        s.bestFit = false;
        mPreferred = {unwrapped.x, TextLayout::layout(codePoints(), s).height};
    }
    return mPreferred;
}

void Text::populateMesh(UiMesh& mesh) {
    const RectTransform* rt = rectTransform();
    if (!rt || mText.empty())
        return;
    const TextLayout::Result& result = layout();
    if (result.quads.empty())
        return;
    const Rect r = rt->rect();
    const Vec2 origin = r.min();
    const Color body = displayColor();

    const auto emit = [&](Vec2 offset, Color color) {
        for (const auto& q : result.quads) {
            // Set for each quad, since the glyphs of one label may sit on different atlas pages.
            mesh.setTexture(FontLibrary::atlas(q.bucket).texture(q.page));
            const Vec2 lo = origin + q.rect.min() + offset;
            mesh.addQuad(lo, lo + Vec2(q.rect.width, q.rect.height), q.uvMin, q.uvMax, color);
        }
    };
    // Effects under the letters: shadow first, then the outline ring, then the text.
    if (mShadow && mShadowColor.a > 0.0f)
        emit(mShadowOffset, mShadowColor.withAlpha(mShadowColor.a * body.a));
    if (mOutline && mOutlineWidth > 0.0f && mOutlineColor.a > 0.0f) {
        // Scaled by the body's alpha so the ring fades with the label: 0.5 over a body at 0.4
        // gives 0.2.
        const Color ring = mOutlineColor.withAlpha(mOutlineColor.a * body.a);
        // 0.7071 is about 1/sqrt(2), which puts the diagonal copies as far out as the straight
        // ones: w = 2 gives d of about 1.41.
        const float w = mOutlineWidth, d = w * 0.7071f;
        const Vec2 offsets[8] = {{w, 0}, {-w, 0}, {0, w},  {0, -w},
                                 {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (const Vec2& o : offsets)
            emit(o, ring);
    }
    emit({}, body);
}

} // namespace engine
