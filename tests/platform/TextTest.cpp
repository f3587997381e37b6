/*
 * Tests four pieces of text drawing: formatText, which keeps its output within the room it is
 * given; blendText, which lays a text image with an alpha byte over a BackBuffer, clipped at its
 * edges; openJapaneseFace, which asks fontconfig for a face; and TextCache, which keeps rendered
 * images by text and colour. The face and cache tests initialise SDL_ttf once for the suite. Cache
 * derives from Face, so its SetUp opens the font into Face's field, and Face's TearDown closes it
 * after every test.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/TextBlend.h"
#include "platform/TextCache.h"
#include "platform/TextFormat.h"
#include "platform/Typeface.h"

namespace {

// formatText behind a variadic front, as DrawTextFormatted calls it.
void format(char* out, std::size_t size, const char* pattern, ...) {
    // formatText takes an already started va_list, so this wrapper is what lets the tests pass
    // plain arguments; va_end must run before the wrapper returns.
    va_list values;
    va_start(values, pattern);
    formatText(out, size, pattern, values);
    va_end(values);
}

TEST(FormattedText, FormatsTheFloorCounter) {
    char text[FORMATTED_TEXT_SIZE];
    format(text, sizeof text, "F%d\x8a\x4b", 10);
    EXPECT_STREQ(text, "F10\x8a\x4b");
}

TEST(FormattedText, CutsLongOutputAt1024BytesWithoutOverflow) {
    // Guard bytes after the 1,024 show any write past them.
    constexpr char GUARD = 0x5A;
    // The buffer is 64 bytes longer than the size passed to formatText, and those extra bytes hold
    // GUARD.
    std::vector<char> out(FORMATTED_TEXT_SIZE + 64, GUARD);
    const std::string longText(5000, 'x');
    format(out.data(), FORMATTED_TEXT_SIZE, "%s%d", longText.c_str(), 7);
    // Of the 5,001 characters asked for, FORMATTED_TEXT_SIZE - 1 are kept and the last byte of the
    // room holds the terminator.
    EXPECT_EQ(std::strlen(out.data()), FORMATTED_TEXT_SIZE - 1);
    EXPECT_EQ(std::string(out.data(), 4), "xxxx");
    for (std::size_t i = FORMATTED_TEXT_SIZE; i < out.size(); ++i) {
        ASSERT_EQ(out[i], GUARD) << "written at " << i;
    }
}

// The boundary case: FORMATTED_TEXT_SIZE - 1 characters plus the terminator fill the room exactly,
// so nothing may be cut.
TEST(FormattedText, OutputOfExactlyTheRoomLessOneIsKeptWhole) {
    char text[FORMATTED_TEXT_SIZE];
    const std::string exact(FORMATTED_TEXT_SIZE - 1, 'y');
    format(text, sizeof text, "%s", exact.c_str());
    EXPECT_EQ(std::string(text), exact);
}

constexpr std::uint32_t WHITE = 0xFFFFFF;

struct BlendCase {
    const char* name;
    int x, y;
    // The 4 x 3 buffer afterwards: '#' the text's opaque pixel colour, 'h' the half-covered
    // blend, '.' untouched white.
    const char* rows[3];
};

class Blend : public testing::TestWithParam<BlendCase> {};

// A 2 x 2 text: opaque black, half-covered black, nothing, opaque black.
RenderedText smallText() {
    // Width, height, then the pixels row by row with alpha in the top byte: (0,0) opaque, (1,0)
    // half, (0,1) clear, (1,1) opaque.
    return {2, 2, {0xFF000000, 0x80000000, 0x00000000, 0xFF000000}};
}

TEST_P(Blend, PutsTheTopLeftAtXYClippedToTheBuffer) {
    const BlendCase c = GetParam();
    // Twelve pixels for the 4 x 3 buffer plus four more past its end, checked afterwards to catch
    // writes beyond it.
    std::vector<std::uint32_t> pixels(4 * 3 + 4, WHITE);
    BackBuffer buffer{pixels.data(), 4, 3};
    blendText(buffer, c.x, c.y, smallText());
    // Half of black over white: 255 * 127 / 255 rounded, in each channel.
    constexpr std::uint32_t HALF = 0x7F7F7F;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const char want = c.rows[y][x];
            const std::uint32_t expected = want == '#' ? 0x000000 : want == 'h' ? HALF : WHITE;
            EXPECT_EQ(pixels[y * 4 + x], expected) << "at (" << x << ", " << y << ")";
        }
    }
    for (int i = 12; i < 16; ++i) {
        EXPECT_EQ(pixels[i], WHITE) << "past the buffer";
    }
}

// At (-1,-1) only text pixel (1,1) lands, on buffer (0,0); at (3,2) only text pixel (0,0) fits, on
// (3,2). FarOutside puts y at 2147483647, where adding the height 2 would pass the int limit;
// nothing may be drawn.
INSTANTIATE_TEST_SUITE_P(
    Places, Blend,
    testing::Values(BlendCase{"Inside", 1, 1, {"....", ".#h.", "..#."}},
                    BlendCase{"AtTheOrigin", 0, 0, {"#h..", ".#..", "...."}},
                    BlendCase{"PartlyLeftAndAbove", -1, -1, {"#...", "....", "...."}},
                    BlendCase{"PartlyRightAndBelow", 3, 2, {"....", "....", "...#"}},
                    BlendCase{"WhollyOutside", 4, 0, {"....", "....", "...."}},
                    BlendCase{"FarOutside", -2147483647, 2147483647, {"....", "....", "...."}}),
    [](const testing::TestParamInfo<BlendCase>& info) { return info.param.name; });

// The face and the cache need SDL_ttf and fontconfig, but no display.
class Face : public testing::Test {
  protected:
    // Static, so TTF_Init runs once before the first test of the suite and TTF_Quit once after the
    // last.
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }

    // Closing here releases the font even when a test stops at a failed ASSERT.
    void TearDown() override {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }

    TTF_Font* font = nullptr;
};

TEST_F(Face, IsAJapaneseFaceAtSixteenPixels) {
    std::string file;
    font = openJapaneseFace(DEFAULT_FONT_PIXELS, file);
    ASSERT_NE(font, nullptr) << "is fonts-ipafont-gothic installed?";
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'タ'));
    // A full-width character is one em wide.
    int advance = 0;
    ASSERT_EQ(TTF_GlyphMetrics32(font, U'タ', nullptr, nullptr, nullptr, nullptr, &advance), 0);
    EXPECT_EQ(advance, DEFAULT_FONT_PIXELS);
}

TEST_F(Face, IsNotFoundWhereFontconfigKnowsNoJapaneseFace) {
    // A configuration with only a folder of Latin faces (or none at all).
    char pattern[] = "/tmp/tarvokin-fonts-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string config = dir + "/fonts.conf";
    // The temporary stream is flushed and closed at the end of this statement, before fontconfig
    // is pointed at it.
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << dir
                          << "</cachedir></fontconfig>\n";
    const char* previous = std::getenv("FONTCONFIG_FILE");
    // The old value is copied, because setenv may invalidate the pointer that getenv returned.
    const std::string kept = previous != nullptr ? previous : "";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    std::string file = "unchanged";
    font = openJapaneseFace(DEFAULT_FONT_PIXELS, file);
    // The variable is restored before any check, so a failure cannot leave it naming the deleted
    // folder; file keeping "unchanged" shows the out-parameter is untouched when no face is found.
    if (previous != nullptr) {
        setenv("FONTCONFIG_FILE", kept.c_str(), 1);
    } else {
        unsetenv("FONTCONFIG_FILE");
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(file, "unchanged");
}

class Cache : public Face {
  protected:
    void SetUp() override {
        std::string file;
        font = openJapaneseFace(DEFAULT_FONT_PIXELS, file);
        ASSERT_NE(font, nullptr) << "is fonts-ipafont-gothic installed?";
    }
};

constexpr char TITLE_TEXT[] = "\x83\x5e\x83\x43\x83\x67\x83\x8b";  // タイトル

// find returns a reference, so the same address means the second call rendered nothing new; a
// different colour makes a second entry.
TEST_F(Cache, RendersTheSameTextAndColourOnce) {
    TextCache cache(font);
    const RenderedText& first = cache.find(TITLE_TEXT, 0x000000);
    const RenderedText& again = cache.find(TITLE_TEXT, 0x000000);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(cache.size(), 1u);
    const RenderedText& red = cache.find(TITLE_TEXT, 0xFF0000);
    EXPECT_NE(&red, &first);
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(Cache, KeepsStartingAfreshWhenTextsChangeEveryFrame) {
    TextCache cache(font);
    // Two thousand different texts; only the bound of 256 entries is checked, not when entries are
    // dropped.
    for (int i = 0; i < 2000; ++i) {
        cache.find(std::to_string(i).c_str(), 0x000000);
    }
    EXPECT_LE(cache.size(), 256u);
}

TEST_F(Cache, DrawsTheTitleInsideItsSixteenPixelBox) {
    TextCache cache(font);
    const RenderedText& title = cache.find(TITLE_TEXT, 0x000000);
    // Four full-width characters, each one em wide: 4 x 16 = 64 pixels, so the box spans x 100 to
    // 163 and y 100 to 115.
    EXPECT_EQ(title.width, 4 * DEFAULT_FONT_PIXELS);
    std::vector<std::uint32_t> pixels(640 * 512, WHITE);
    BackBuffer buffer{pixels.data(), 640, 512};
    blendText(buffer, 100, 100, title);
    int dark = 0;
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool inBox = x >= 100 && x < 164 && y >= 100 && y < 116;
            const std::uint32_t p = pixels[y * 640 + x];
            if (!inBox) {
                ASSERT_EQ(p, WHITE) << "ink outside the box at (" << x << ", " << y << ")";
            } else if ((p & 0xFF) < 0x40) {
                ++dark;
            }
        }
    }
    EXPECT_GE(dark, 40) << "four kana in black";
}

TEST_F(Cache, DrawsInvalidBytesAsAMarkAndAnEmptyTextAsNothing) {
    TextCache cache(font);
    const RenderedText& invalid = cache.find("\x80\xff", 0x000000);
    // Each invalid byte becomes one mark, so two bytes give 2 x 16 = 32 pixels.
    EXPECT_EQ(invalid.width, 2 * DEFAULT_FONT_PIXELS) << "two marks, each one em wide";
    const RenderedText& empty = cache.find("", 0x000000);
    EXPECT_EQ(empty.width, 0);
    EXPECT_TRUE(empty.pixels.empty());
}

}  // namespace
