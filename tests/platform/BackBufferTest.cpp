/*
 * Tests colour packing, and the back screen drawn over SDL surfaces that wrap the test's own
 * memory. TestFramebuffer starts every pixel as GUARD and adds a spare row, plus extra columns for
 * OtherSize, so any write past the back screen shows up as a changed guard pixel. ScreenOn pairs
 * such a framebuffer with a BackScreen cleared to BACKGROUND. Each test draws with fillRectangle,
 * presents with showOn, then compares every pixel. The cases cover direct drawing, replacing the
 * framebuffer, clipped solid and border rectangles, and rows of every length.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/BackBuffer.h"
#include "platform/BackScreen.h"
#include "platform/Platform.h"

namespace {

struct ColorCase {
    int r, g, b;
    ColorCode expected;
};

class MakeColor : public testing::TestWithParam<ColorCase> {};

TEST_P(MakeColor, PacksTheLowEightBitsOfEachComponent) {
    const ColorCase c = GetParam();
    EXPECT_EQ(MakeColorCode(c.r, c.g, c.b), c.expected);
}

// Only each component's low byte survives. 510 = 0x1FE gives 0xFE; -255 in two's complement ends
// in 0x01; 765 = 0x2FD gives 0xFD; 256, 257 and -1 give 0x00, 0x01 and 0xFF.
INSTANTIATE_TEST_SUITE_P(
    Components, MakeColor,
    testing::Values(ColorCase{0, 0, 0, 0x000000}, ColorCase{255, 255, 255, 0xFFFFFF},
                    ColorCase{1, 2, 3, 0x010203}, ColorCase{510, 0, 0, 0xFE0000},
                    ColorCase{0, -255, 0, 0x000100}, ColorCase{0, 0, 765, 0x0000FD},
                    ColorCase{256, 257, -1, 0x0001FF}));

constexpr int WIDTH = 8;
constexpr int HEIGHT = 6;
// BACKGROUND, INK and GUARD differ, so each compared pixel shows whether it was drawn, cleared or
// never touched.
constexpr std::uint32_t BACKGROUND = 0x123456;
constexpr ColorCode INK = 0xABCDEF;
constexpr std::uint32_t GUARD = 0x5A5A5A;

// The window's framebuffers that the back screen meets: one of its own format and size, which it
// draws into, and two it converts its own pixels into at each present.
enum class Kind { Framebuffer, OtherFormat, OtherSize };

// Gives test names and failure messages. The return after the switch covers values outside the
// enumerators.
const char* nameOf(Kind kind) {
    switch (kind) {
        case Kind::Framebuffer:
            return "Framebuffer";
        case Kind::OtherFormat:
            return "OtherFormat";
        case Kind::OtherSize:
            return "OtherSize";
    }
    return "";
}

// Lets gtest print a Kind by name in failure output.
void PrintTo(Kind kind, std::ostream* out) {
    *out << nameOf(kind);
}

constexpr int EXTRA_COLUMNS = 3;
constexpr int EXTRA_ROWS = 2;

// A framebuffer for a back screen of width x height over memory of the test's own, with a guard
// row after it; every pixel starts as GUARD. OtherFormat has red and blue swapped; OtherSize is
// larger, so that a present must leave its pixels beyond the back screen alone.
class TestFramebuffer {
  public:
    // The width and height members are the grown sizes: the parameters plus the OtherSize extras.
    // memory holds height + 1 rows; the last is the guard row outside the surface, with a pitch of
    // 4 bytes per 32-bit pixel. The members are initialised in declaration order, so memory exists
    // before the surface is made over it.
    TestFramebuffer(Kind kind, int width, int height)
        : width(width + (kind == Kind::OtherSize ? EXTRA_COLUMNS : 0)),
          height(height + (kind == Kind::OtherSize ? EXTRA_ROWS : 0)),
          memory(static_cast<std::size_t>(this->width) * (this->height + 1)),
          surface(SDL_CreateRGBSurfaceWithFormatFrom(
              memory.data(), this->width, this->height, 32, this->width * 4,
              kind == Kind::OtherFormat ? SDL_PIXELFORMAT_BGR888 : SDL_PIXELFORMAT_RGB888)) {
        // fill needs surface->format, so it runs only after the surface is made.
        fill(GUARD);
    }
    // The surface only borrows memory; it is freed here, before the vector member is destroyed.
    // Copies are deleted so that no two objects free one surface.
    ~TestFramebuffer() { SDL_FreeSurface(surface); }
    TestFramebuffer(const TestFramebuffer&) = delete;
    TestFramebuffer& operator=(const TestFramebuffer&) = delete;

    SDL_Surface* get() const { return surface; }

    // What SDL would leave behind when it frees a framebuffer.
    void fill(std::uint32_t rgb) {
        // Each value is mapped to the surface's own format, so OtherFormat stores GUARD with red
        // and blue swapped; the guard row is filled too.
        std::fill(memory.begin(), memory.end(),
                  SDL_MapRGB(surface->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }

    // Every pixel, the guard row included, against `expected` inside the back screen's
    // backWidth x backHeight and GUARD outside it.
    void expectShows(int backWidth, int backHeight,
                     const std::function<std::uint32_t(int, int)>& expected) const {
        // y reaches height to include the guard row, which is always outside the back screen.
        for (int y = 0; y <= height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool inside = x < backWidth && y < backHeight;
                EXPECT_EQ(at(x, y), inside ? expected(x, y) : GUARD)
                    << "at (" << x << ", " << y << ")";
            }
        }
    }

  private:
    // Converts a raw pixel back to 0xRRGGBB through the surface format, so expectations need not
    // depend on the framebuffer's byte order.
    std::uint32_t at(int x, int y) const {
        Uint8 r = 0, g = 0, b = 0;
        // Rows are width pixels apart, matching the pitch of width * 4 bytes.
        SDL_GetRGB(memory[static_cast<std::size_t>(y) * width + x], surface->format, &r, &g, &b);
        return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
    }

    int width;
    int height;
    std::vector<std::uint32_t> memory;
    SDL_Surface* surface;
};

// A back screen on a framebuffer of `kind`, cleared to BACKGROUND.
struct ScreenOn {
    // screen is declared after framebuffer, so it is built once framebuffer.get() is valid. The
    // final 1 clears the whole buffer as a solid fill.
    ScreenOn(Kind kind, int width, int height)
        : framebuffer(kind, width, height), screen(width, height, framebuffer.get()) {
        fillRectangle(screen.buffer(), 0, 0, width, height, BACKGROUND, 1);
    }

    // Presents and checks what the framebuffer shows.
    void expectShows(const std::function<std::uint32_t(int, int)>& expected) {
        // A failed present stops the check here, with SDL's reason in the message.
        ASSERT_TRUE(screen.showOn(framebuffer.get())) << SDL_GetError();
        framebuffer.expectShows(screen.buffer().width, screen.buffer().height, expected);
    }

    TestFramebuffer framebuffer;
    BackScreen screen;
};

// Only a framebuffer of the same format and size is drawn into directly; the other two kinds get
// converted copies.
TEST(BackScreen, IsTheFramebufferOnlyWhereItHasTheBackScreensFormatAndSize) {
    for (Kind kind : {Kind::Framebuffer, Kind::OtherFormat, Kind::OtherSize}) {
        ScreenOn on(kind, WIDTH, HEIGHT);
        EXPECT_EQ(on.screen.drawsInto(on.framebuffer.get()), kind == Kind::Framebuffer)
            << nameOf(kind);
    }
}

// The content so far reaches a framebuffer that replaces the old one, whichever kinds they are;
// the old one's pixels are spoilt, as SDL frees them, before the new one is taken in.
class Replaced : public testing::TestWithParam<std::tuple<Kind, Kind>> {};

TEST_P(Replaced, FramebufferGetsTheContentSoFar) {
    const auto [first, second] = GetParam();
    ScreenOn on(first, WIDTH, HEIGHT);
    // With the half-open rule this inks columns 1 to 3 of rows 1 and 2.
    fillRectangle(on.screen.buffer(), 1, 1, 4, 3, INK, 1);
    ASSERT_TRUE(on.screen.showOn(on.framebuffer.get()));
    // Detaching before the old pixels are spoilt means the content must survive in the screen, not
    // in the old framebuffer.
    on.screen.detach();
    on.framebuffer.fill(GUARD);
    TestFramebuffer next(second, WIDTH, HEIGHT);
    on.screen.attach(next.get());
    EXPECT_EQ(on.screen.drawsInto(next.get()), second == Kind::Framebuffer);
    // This overlaps the earlier ink at (3, 2), which must come out green, since the later fill
    // wins.
    fillRectangle(on.screen.buffer(), 3, 2, 6, 5, 0x00FF00, 1);
    ASSERT_TRUE(on.screen.showOn(next.get()));
    next.expectShows(WIDTH, HEIGHT, [](int x, int y) -> std::uint32_t {
        if (x >= 3 && x < 6 && y >= 2 && y < 5) {
            return 0x00FF00;
        }
        return x >= 1 && x < 4 && y >= 1 && y < 3 ? INK : BACKGROUND;
    });
}

// Every ordered pair of the three kinds, nine tests in all.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Replaced,
    testing::Combine(testing::Values(Kind::Framebuffer, Kind::OtherFormat, Kind::OtherSize),
                     testing::Values(Kind::Framebuffer, Kind::OtherFormat, Kind::OtherSize)),
    [](const testing::TestParamInfo<std::tuple<Kind, Kind>>& info) {
        return std::string(nameOf(std::get<0>(info.param))) + "Then" +
               nameOf(std::get<1>(info.param));
    });

// filled is 1 for a solid rectangle and 0 for only its border. rows gives HEIGHT strings of WIDTH
// characters.
struct RectangleCase {
    const char* name;
    int x1, y1, x2, y2;
    int filled;
    // The pixels that must change: the rows of the buffer, '#' for ink.
    const char* rows[HEIGHT];
};

void PrintTo(const RectangleCase& c, std::ostream* out) {
    *out << c.name;
}

class Rectangle : public testing::TestWithParam<std::tuple<RectangleCase, Kind>> {};

// x2 and y2 are excluded: Inside, from 2 to 5, inks columns 2 to 4. A border traces the outermost
// pixels of that area, and only the edges on screen are drawn. In BorderPartlyOutside, only the
// right edge (column 3) and bottom edge (row 2) are drawn.
TEST_P(Rectangle, FillsTheClippedHalfOpenArea) {
    const auto [c, kind] = GetParam();
    // The framebuffer's guard row and columns show any write past the back screen.
    ScreenOn on(kind, WIDTH, HEIGHT);
    fillRectangle(on.screen.buffer(), c.x1, c.y1, c.x2, c.y2, INK, c.filled);
    // An init-capture names the binding, since C++17 lambdas cannot capture structured bindings
    // directly.
    on.expectShows([&c = c](int x, int y) { return c.rows[y][x] == '#' ? INK : BACKGROUND; });
}

// clang-format off
const RectangleCase RECTANGLE_CASES[] = {
    RectangleCase{"Inside", 2, 1, 5, 4, 1, {
        "........",
        "..###...",
        "..###...",
        "..###...",
        "........",
        "........"}},
    RectangleCase{"WholeScreen", 0, 0, WIDTH, HEIGHT, 1, {
        "########",
        "########",
        "########",
        "########",
        "########",
        "########"}},
    RectangleCase{"OnePixel", 3, 2, 4, 3, 1, {
        "........",
        "........",
        "...#....",
        "........",
        "........",
        "........"}},
    // Rows of four to seven pixels: whole stores of four and a last one that overlaps.
    RectangleCase{"FourWide", 2, 1, 6, 3, 1, {
        "........",
        "..####..",
        "..####..",
        "........",
        "........",
        "........"}},
    RectangleCase{"FiveWideToTheRightEdge", 3, 0, 8, 2, 1, {
        "...#####",
        "...#####",
        "........",
        "........",
        "........",
        "........"}},
    RectangleCase{"SevenWide", 0, 2, 7, 5, 1, {
        "........",
        "........",
        "#######.",
        "#######.",
        "#######.",
        "........"}},
    RectangleCase{"SixWideToTheBufferEnd", 2, 4, 8, 6, 1, {
        "........",
        "........",
        "........",
        "........",
        "..######",
        "..######"}},
    RectangleCase{"PartlyLeft", -3, 1, 2, 3, 1, {
        "........",
        "##......",
        "##......",
        "........",
        "........",
        "........"}},
    RectangleCase{"PartlyRight", 6, 2, 20, 4, 1, {
        "........",
        "........",
        "......##",
        "......##",
        "........",
        "........"}},
    RectangleCase{"PartlyAbove", 1, -4, 3, 2, 1, {
        ".##.....",
        ".##.....",
        "........",
        "........",
        "........",
        "........"}},
    RectangleCase{"PartlyBelow", 4, 4, 7, 100, 1, {
        "........",
        "........",
        "........",
        "........",
        "....###.",
        "....###."}},
    RectangleCase{"BeyondEverySide", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, {
        "########",
        "########",
        "########",
        "########",
        "########",
        "########"}},
    RectangleCase{"WhollyLeft", -5, 0, 0, HEIGHT, 1, {
        "........", "........", "........", "........", "........", "........"}},
    RectangleCase{"WhollyRight", WIDTH, 0, WIDTH + 3, HEIGHT, 1, {
        "........", "........", "........", "........", "........", "........"}},
    RectangleCase{"WhollyAbove", 0, -3, WIDTH, 0, 1, {
        "........", "........", "........", "........", "........", "........"}},
    RectangleCase{"WhollyBelow", 0, HEIGHT, WIDTH, HEIGHT + 9, 1, {
        "........", "........", "........", "........", "........", "........"}},
    RectangleCase{"EmptyWidth", 3, 1, 3, 5, 1, {
        "........", "........", "........", "........", "........", "........"}},
    RectangleCase{"EmptyHeight", 1, 2, 6, 2, 1, {
        "........", "........", "........", "........", "........", "........"}},
    RectangleCase{"Inverted", 5, 4, 2, 1, 1, {
        "........", "........", "........", "........", "........", "........"}},
    RectangleCase{"InvertedBorder", 5, 4, 2, 1, 0, {
        "........", "........", "........", "........", "........", "........"}},
    RectangleCase{"Border", 1, 1, 6, 5, 0, {
        "........",
        ".#####..",
        ".#...#..",
        ".#...#..",
        ".#####..",
        "........"}},
    RectangleCase{"BorderTwoByTwo", 2, 2, 4, 4, 0, {
        "........",
        "........",
        "..##....",
        "..##....",
        "........",
        "........"}},
    RectangleCase{"BorderOneColumn", 2, 1, 3, 5, 0, {
        "........",
        "..#.....",
        "..#.....",
        "..#.....",
        "..#.....",
        "........"}},
    RectangleCase{"BorderOneRow", 1, 3, 7, 4, 0, {
        "........",
        "........",
        "........",
        ".######.",
        "........",
        "........"}},
    RectangleCase{"BorderPartlyOutside", -2, -1, 4, 3, 0, {
        "...#....",
        "...#....",
        "####....",
        "........",
        "........",
        "........"}},
    RectangleCase{"BorderBeyondEverySide", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, {
        "........", "........", "........", "........", "........", "........"}},
    RectangleCase{"BorderOfTheWholeScreen", 0, 0, WIDTH, HEIGHT, 0, {
        "########",
        "#......#",
        "#......#",
        "#......#",
        "#......#",
        "########"}}};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, Rectangle,
                         testing::Combine(testing::ValuesIn(RECTANGLE_CASES),
                                          testing::Values(Kind::Framebuffer, Kind::OtherFormat,
                                                          Kind::OtherSize)),
                         [](const testing::TestParamInfo<std::tuple<RectangleCase, Kind>>& info) {
                             // Names combine the case and the kind, such as InsideOnOtherSize.
                             return std::string(std::get<0>(info.param).name) + "On" +
                                    nameOf(std::get<1>(info.param));
                         });

// Rows of every length from 1 to 40 pixels, at the left edge, inside, and ending at the right
// edge: whatever mix of wide and narrow steps and overlapping last store a length takes, exactly
// its pixels change, and nothing on the rows around it or past the buffer.
constexpr int ROW_BUFFER_WIDTH = 48;
// Row 0 is left clear, so a fill that starts one row too early shows up there.
constexpr int ROW_BUFFER_HEIGHT = 4;

struct RowCase {
    int x1;
    int width;
};

void PrintTo(const RowCase& c, std::ostream* out) {
    *out << c.width << " from " << c.x1;
}

class RowLengths : public testing::TestWithParam<std::tuple<RowCase, Kind>> {};

TEST_P(RowLengths, FillExactlyTheirPixels) {
    const auto [c, kind] = GetParam();
    ScreenOn on(kind, ROW_BUFFER_WIDTH, ROW_BUFFER_HEIGHT);
    // Fills rows 1 to 3 from x1 up to but not including x1 + width.
    fillRectangle(on.screen.buffer(), c.x1, 1, c.x1 + c.width, ROW_BUFFER_HEIGHT, INK, 1);
    on.expectShows([&c = c](int x, int y) {
        return y >= 1 && x >= c.x1 && x < c.x1 + c.width ? INK : BACKGROUND;
    });
}

// 40 widths at three starts gives 120 cases. 48 - width is at least 8, so it never repeats 0 or 3,
// and test names stay unique. The widest row, 40 from 8, ends at the buffer's edge, 48.
std::vector<RowCase> rowCases() {
    std::vector<RowCase> cases;
    for (int width = 1; width <= 40; ++width) {
        for (int x1 : {0, 3, ROW_BUFFER_WIDTH - width}) {
            cases.push_back({x1, width});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Lengths, RowLengths,
                         testing::Combine(testing::ValuesIn(rowCases()),
                                          testing::Values(Kind::Framebuffer, Kind::OtherFormat,
                                                          Kind::OtherSize)),
                         [](const testing::TestParamInfo<std::tuple<RowCase, Kind>>& info) {
                             const RowCase& c = std::get<0>(info.param);
                             return "From" + std::to_string(c.x1) + "Wide" +
                                    std::to_string(c.width) + "On" +
                                    nameOf(std::get<1>(info.param));
                         });

}  // namespace
