// Text: UTF-8 decoding of damaged input, icon names, and the line breaking, alignment and best
// fit of the layout with the real interface faces.
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Icons.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Follows text from bytes to pixels: UTF-8 and icon names first, then layout with the installed
// faces, face fallback, the glyph atlas and the refusal of bad font bytes. U() gives the layout
// the code points it works on. The layout tests share the settings s and change them step by step,
// so a later check inherits what earlier statements left there. Expected widths are measured with
// the same face instead of written as constants, because installed fonts differ.
std::u32string U(const std::string& s) {
    return Utf8::decode(s);
}

TEST(Utf8Test, DecodesValidTextAndReplacesEachDamagedSequence) {
    const char32_t R = Utf8::REPLACEMENT;
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // How much one replacement covers depends on the damage. An overlong, surrogate or
    // out-of-range sequence collapses to one, such as the three bytes ED A0 80, while a sequence
    // cut off by the end of the input gives one per byte, so E2 82 becomes two. A byte that cannot
    // continue the sequence is kept: C3 before '(' gives a replacement and then '('.
    const std::vector<Case> cases{
        {"ascii", "ok", U"ok"},
        {"cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", U"\u041F\u0440\u0438"},
        {"icon in the private use area", "\xEF\x85\xB8", U"\uF178"},
        {"four bytes", "\xF0\x9F\x8E\xA8", U"\U0001F3A8"},
        {"stray continuation",
         "a\x80"
         "b",
         {U'a', R, U'b'}},
        {"truncated at the end", "a\xE2\x82", {U'a', R, R}},
        {"overlong slash", "\xC0\xAF", {R}},
        {"surrogate", "\xED\xA0\x80", {R}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R}},
        {"lead without continuation", "\xC3(", {R, U'('}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8::decode(c.bytes), c.expected) << c.name;
    // One code point for each encoded length, from one to four bytes.
    for (char32_t cp : {U'A', char32_t(0x44F), char32_t(0xF2DC), char32_t(0x1F3A8)})
        EXPECT_EQ(Utf8::decode(Utf8::encode(cp)), std::u32string(1, cp));
}

TEST(IconsTest, NamesExpandAndFormatPatternsStay) {
    EXPECT_EQ(Icons::codePoint("coin"), 0xF178u);
    EXPECT_EQ(Icons::codePoint("no_such_icon"), 0u);
    // {0} names no icon, so it survives for formatting.
    EXPECT_EQ(Icons::expand("{coin} {0} x{home}"),
              Icons::text("coin") + " {0} x" + Icons::text("home"));
    EXPECT_EQ(Icons::expand("{unclosed"), "{unclosed");
    EXPECT_EQ(Icons::expand("{nope}{"), "{nope}{");
}

class TextLayoutTest : public testing::Test {
  protected:
    void SetUp() override {
        FontLibrary::reset();
        // Skipping in SetUp keeps the test body from running, so the tests can use primary()
        // without a null check.
        if (!FontLibrary::primary(FontLibrary::Style::Regular))
            GTEST_SKIP() << "no interface font installed";
        s.fontSize = 20;
        s.height = 400;
    }
    float widthOf(const std::string& text) const { return TextLayout::preferredSize(U(text), s).x; }
    // begin and end count code points, with end exclusive, so text must be the very string that
    // was laid out.
    std::vector<std::u32string> lines(const std::u32string& text,
                                      const TextLayout::Result& r) const {
        std::vector<std::u32string> out;
        for (const auto& l : r.lines)
            out.push_back(text.substr(l.begin, l.end - l.begin));
        return out;
    }
    TextLayout::Settings s;
};

TEST_F(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndKeepsExplicitBreaks) {
    // Room for three words plus a unit of slack against rounding, but not for "four". The space at
    // the break belongs to neither line.
    s.width = widthOf("one two three") + 1.0f;
    const std::u32string text = U"one two three four five";
    auto r = TextLayout::layout(text, s);
    EXPECT_EQ(lines(text, r), (std::vector<std::u32string>{U"one two three", U"four five"}));
    for (const auto& l : r.lines)
        EXPECT_LE(l.width, s.width);

    // Half a unit is narrower than the next letter, and with no space to break at, the word is cut
    // after "abcde".
    s.width = widthOf("abcde") + 0.5f;
    const std::u32string word = U"abcdefghij";
    EXPECT_EQ(lines(word, TextLayout::layout(word, s)),
              (std::vector<std::u32string>{U"abcde", U"fghij"}));

    s.width = 1000;
    const std::u32string breaks = U"first\nsecond\n\nfourth";
    auto b = TextLayout::layout(breaks, s);
    EXPECT_EQ(lines(breaks, b), (std::vector<std::u32string>{U"first", U"second", U"", U"fourth"}));
    // Four lines stack downwards at the line height.
    const auto vm = FontLibrary::primary(s.style)->vmetrics();
    // The first line takes ascent minus descent, and the three below add that plus the line gap.
    // With ascent 0.9, descent -0.2 and gap 0.1 at size 20 this is 22 + 72 = 94.
    EXPECT_NEAR(b.height,
                (vm.ascent - vm.descent) * 20 + 3 * (vm.ascent - vm.descent + vm.lineGap) * 20,
                0.01f);

    s.wrap = false;
    s.width = 10;
    EXPECT_EQ(TextLayout::layout(text, s).lines.size(), 1u);
}

TEST_F(TextLayoutTest, AlignsInTheRectAndShrinksToFit) {
    s.width = 300;
    s.hAlign = TextLayout::HAlign::Right;
    s.vAlign = TextLayout::VAlign::Lower;
    auto r = TextLayout::layout(U"right", s);
    ASSERT_FALSE(r.quads.empty());
    // The tolerance leaves room for the space between a glyph's drawn edge and its advance.
    EXPECT_NEAR(r.quads.back().rect.xMax(), 300.0f, 3.0f);
    EXPECT_GE(r.quads.front().rect.y, -6.0f); // descenders may dip a little below the bottom
    EXPECT_LT(r.quads.front().rect.y, 10.0f);

    s.hAlign = TextLayout::HAlign::Center;
    s.vAlign = TextLayout::VAlign::Middle;
    auto c = TextLayout::layout(U"mid", s);
    const float left = c.quads.front().rect.x, right = c.quads.back().rect.xMax();
    EXPECT_NEAR((left + right) * 0.5f, 150.0f, 3.0f);

    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 60;
    s.width = 200;
    s.height = 50;
    const std::u32string longText = U"a rather long sentence that cannot fit at sixty";
    auto fit = TextLayout::layout(longText, s);
    EXPECT_LT(fit.fontSize, 60.0f);
    EXPECT_GE(fit.fontSize, 8.0f);
    EXPECT_LE(fit.height, 50.0f);
    // One size more would not fit.
    TextLayout::Settings bigger = s;
    // Best fit must be off here, or the layout would choose a size again instead of taking the one
    // set.
    bigger.bestFit = false;
    bigger.fontSize = fit.fontSize + 1;
    EXPECT_GT(TextLayout::layout(longText, bigger).height, 50.0f);
}

TEST_F(TextLayoutTest, MissingGlyphsFallBackAndIconsComeFromTheIconFace) {
    for (char32_t cp : {char32_t(0x416), Icons::codePoint("settings"), char32_t(0x2192)}) {
        auto found = FontLibrary::resolve(cp, FontLibrary::Style::Regular);
        ASSERT_NE(found.font, nullptr) << std::hex << uint32_t(cp);
        // Glyph 0 is the TrueType glyph for missing characters, so finding a face is not enough.
        EXPECT_NE(found.glyph, 0) << std::hex << uint32_t(cp);
    }
    s.width = 500;
    auto r = TextLayout::layout(U(Icons::text("coin") + " Жёлтый"), s);
    EXPECT_EQ(r.quads.size(), 7u); // every glyph drawn, the space not
    // A code point no face has draws the interface face's '?'.
    auto unknown = FontLibrary::resolve(0x10FFFD, FontLibrary::Style::Regular);
    EXPECT_EQ(unknown.glyph, FontLibrary::primary(FontLibrary::Style::Regular)->glyphIndex(U'?'));
}

TEST_F(TextLayoutTest, AtlasUploadsNewGlyphsAndStopsCleanlyWhenFull) {
    Font* font = FontLibrary::primary(FontLibrary::Style::Regular);
    FontAtlas atlas(128);
    const auto& a = atlas.glyph(*font, font->glyphIndex(U'A'));
    ASSERT_TRUE(a.visible);
    auto texture = atlas.texture(a.page);
    ASSERT_NE(texture, nullptr);
    const uint64_t version = texture->version();
    // A glyph added later reaches the same texture as a region update.
    const auto b = atlas.glyph(*font, font->glyphIndex(U'B'));
    // Fetching the texture before comparing versions makes the check hold whether the upload
    // happens in glyph() or here.
    EXPECT_EQ(atlas.texture(b.page), texture);
    EXPECT_GT(texture->version(), version);
    const int size = atlas.pageSize();
    // Takes the middle of the glyph's box. v runs upwards but coverage rows run downwards, so a
    // box from v 0.75 to 1 has its middle at row (1 - 0.875) * 128 = 16.
    const int px = int((b.uvMin.x + b.uvMax.x) * 0.5f * size),
              py = int((1.0f - (b.uvMin.y + b.uvMax.y) * 0.5f) * size);
    EXPECT_EQ(texture->pixel(px, py).a,
              atlas.pages()[b.page].coverage[size_t(py) * size + px] / 255.0f);

    // Far more large glyphs than the pages hold: the rest are not drawn, logged once.
    LogCapture log;
    int visible = 0, glyphs = 0;
    for (int g = 1; g < 2000 && glyphs < 1000; ++g) {
        const auto& one = atlas.glyph(*font, g);
        ++glyphs;
        visible += one.visible;
    }
    EXPECT_EQ(int(atlas.pages().size()), FontAtlas::MAX_PAGES);
    EXPECT_LT(visible, glyphs);
    EXPECT_EQ(log.count("font atlas 128px is full"), 1);
}

TEST(FontTest, DamagedBytesAreRefusedWithALogLine) {
    LogCapture log;
    EXPECT_EQ(Font::fromBytes({}, "empty"), nullptr);
    EXPECT_EQ(Font::fromBytes(std::vector<uint8_t>(64, 0xAB), "noise"), nullptr);
    // A TrueType header whose table directory runs past the end of the file.
    std::vector<uint8_t> truncated{0, 1, 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 'c', 'm', 'a', 'p'};
    EXPECT_EQ(Font::fromBytes(truncated, "truncated"), nullptr);
    // The label passed to fromBytes() is part of the message, and the wording tells bytes that are
    // no font from a font with a broken directory.
    EXPECT_TRUE(log.contains("font noise: not a TrueType font"));
    EXPECT_TRUE(log.contains("font truncated: damaged table directory"));
}

} // namespace
