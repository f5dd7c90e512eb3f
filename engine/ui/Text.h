// A label: UTF-8 text in the interface faces (Comfortaa, DejaVu Sans for missing glyphs,
// icons by private-use code points or "{name}"), sized in canvas units, aligned nine ways,
// wrapped at the rect's width, optionally shrunk to fit, with an optional outline and shadow.
// Layout is cached and redone only when the text, the settings or the rect change.
#pragma once

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>
#include <string_view>

namespace engine {

void registerUiComponents();

class Text : public Graphic {
  public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    const char* typeName() const override { return "Text"; }

    const std::string& text() const { return mText; }
    void setText(std::string text);
    FontLibrary::Style font() const { return mFont; }
    void setFont(FontLibrary::Style style);
    // "regular", "bold" or "icons"; false for an unknown name (the style is kept).
    bool setFontName(std::string_view name);
    float fontSize() const { return mFontSize; }
    void setFontSize(float size);
    Alignment alignment() const { return mAlignment; }
    void setAlignment(Alignment alignment);
    bool wrap() const { return mWrap; }
    void setWrap(bool wrap);
    float lineSpacing() const { return mLineSpacing; }
    void setLineSpacing(float spacing);
    bool bestFit() const { return mBestFit; }
    void setBestFit(bool enabled, float minSize, float maxSize);
    float minSize() const { return mMinSize; }
    float maxSize() const { return mMaxSize; }
    // Replace "{name}" with the named icon (on by default; "{0}" patterns are left alone).
    bool expandIcons() const { return mExpandIcons; }
    void setExpandIcons(bool expand);

    bool outline() const { return mOutline; }
    void setOutline(bool enabled, Color color, float width);
    Color outlineColor() const { return mOutlineColor; }
    float outlineWidth() const { return mOutlineWidth; }
    bool shadow() const { return mShadow; }
    void setShadow(bool enabled, Color color, Vec2 offset);
    Color shadowColor() const { return mShadowColor; }
    Vec2 shadowOffset() const { return mShadowOffset; }

    // The layout for the current rect (recomputed when something changed).
    const TextLayout::Result& layout();
    // Lines after wrapping, as laid out.
    int lineCount() { return static_cast<int>(layout().lines.size()); }

    void populateMesh(UiMesh& mesh) override;
    // Unwrapped width; height wrapped at the current width.
    Vec2 preferredSize() override;

  private:
    friend void registerUiComponents();

    TextLayout::Settings settings() const;
    void invalidate();
    const std::u32string& codePoints();
    float pixelsPerUnit() const;

    std::string mText;
    FontLibrary::Style mFont = FontLibrary::Style::Regular;
    float mFontSize = 28.0f;
    Alignment mAlignment = Alignment::MiddleCenter;
    bool mWrap = true;
    float mLineSpacing = 1.0f;
    bool mBestFit = false;
    float mMinSize = 10.0f;
    float mMaxSize = 40.0f;
    bool mExpandIcons = true;
    bool mOutline = false;
    Color mOutlineColor{0.0f, 0.0f, 0.0f, 0.5f};
    float mOutlineWidth = 1.5f;
    bool mShadow = false;
    Color mShadowColor{0.0f, 0.0f, 0.0f, 0.35f};
    Vec2 mShadowOffset{0.0f, -2.0f};

    // Caches.
    bool mCodePointsValid = false;
    std::u32string mCodePoints;
    bool mLayoutValid = false;
    TextLayout::Settings mLayoutSettings;
    unsigned mLayoutGeneration = 0;
    TextLayout::Result mLayout;
    bool mPreferredValid = false;
    TextLayout::Settings mPreferredSettings;
    unsigned mPreferredGeneration = 0;
    Vec2 mPreferred;
};

} // namespace engine
