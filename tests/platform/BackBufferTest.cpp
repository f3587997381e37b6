#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/BackBuffer.h"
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

INSTANTIATE_TEST_SUITE_P(
    Components, MakeColor,
    testing::Values(ColorCase{0, 0, 0, 0x000000}, ColorCase{255, 255, 255, 0xFFFFFF},
                    ColorCase{1, 2, 3, 0x010203}, ColorCase{510, 0, 0, 0xFE0000},
                    ColorCase{0, -255, 0, 0x000100}, ColorCase{0, 0, 765, 0x0000FD},
                    ColorCase{256, 257, -1, 0x0001FF}));

constexpr int WIDTH = 8;
constexpr int HEIGHT = 6;
constexpr std::uint32_t BACKGROUND = 0x123456;
constexpr ColorCode INK = 0xABCDEF;

struct RectangleCase {
    const char* name;
    int x1, y1, x2, y2;
    int filled;
    // The pixels that must change: the rows of the buffer, '#' for ink.
    const char* rows[HEIGHT];
};

class Rectangle : public testing::TestWithParam<RectangleCase> {};

TEST_P(Rectangle, DrawsExactlyTheClippedHalfOpenArea) {
    const RectangleCase c = GetParam();
    // One guard row beyond the end shows any write past the buffer.
    std::vector<std::uint32_t> pixels(WIDTH * (HEIGHT + 1), BACKGROUND);
    BackBuffer buffer{pixels.data(), WIDTH, HEIGHT};
    fillRectangle(buffer, c.x1, c.y1, c.x2, c.y2, INK, c.filled);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const std::uint32_t expected = c.rows[y][x] == '#' ? INK : BACKGROUND;
            EXPECT_EQ(pixels[y * WIDTH + x], expected) << "at (" << x << ", " << y << ")";
        }
    }
    for (int x = 0; x < WIDTH; ++x) {
        EXPECT_EQ(pixels[HEIGHT * WIDTH + x], BACKGROUND) << "past the buffer at " << x;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Rectangle, testing::Values(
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
        "########"}}),
    [](const testing::TestParamInfo<RectangleCase>& info) { return info.param.name; });
// clang-format on

// Rows of every length from 1 to 40 pixels, at the left edge, inside, and ending at the right
// edge: whatever mix of wide and narrow steps and overlapping last store a length takes, exactly
// its pixels change, and nothing on the rows around it or past the buffer.
constexpr int ROW_BUFFER_WIDTH = 48;
constexpr int ROW_BUFFER_HEIGHT = 4;

struct RowCase {
    int x1;
    int width;
};

class RowLengths : public testing::TestWithParam<RowCase> {};

TEST_P(RowLengths, FillExactlyTheirPixels) {
    const RowCase c = GetParam();
    std::vector<std::uint32_t> pixels(ROW_BUFFER_WIDTH * (ROW_BUFFER_HEIGHT + 1), BACKGROUND);
    BackBuffer buffer{pixels.data(), ROW_BUFFER_WIDTH, ROW_BUFFER_HEIGHT};
    fillRectangle(buffer, c.x1, 1, c.x1 + c.width, ROW_BUFFER_HEIGHT, INK, 1);
    for (int y = 0; y <= ROW_BUFFER_HEIGHT; ++y) {
        for (int x = 0; x < ROW_BUFFER_WIDTH; ++x) {
            const bool inside = y >= 1 && y < ROW_BUFFER_HEIGHT && x >= c.x1 && x < c.x1 + c.width;
            EXPECT_EQ(pixels[y * ROW_BUFFER_WIDTH + x], inside ? INK : BACKGROUND)
                << "at (" << x << ", " << y << ")";
        }
    }
}

std::vector<RowCase> rowCases() {
    std::vector<RowCase> cases;
    for (int width = 1; width <= 40; ++width) {
        for (int x1 : {0, 3, ROW_BUFFER_WIDTH - width}) {
            cases.push_back({x1, width});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Lengths, RowLengths, testing::ValuesIn(rowCases()),
                         [](const testing::TestParamInfo<RowCase>& info) {
                             return "From" + std::to_string(info.param.x1) + "Wide" +
                                    std::to_string(info.param.width);
                         });

}  // namespace
