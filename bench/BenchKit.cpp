/*
 * Implements the platform calls inside the benchmark process. Rectangles and text go into an
 * in-memory 640 x 512 back buffer, while window, screen, message and present calls do nothing and
 * return 0. Keys come from the array holdKeys fills, mouse buttons read as none, and
 * WaitMilliseconds returns at once, so frames run back to back. startBenchKit must succeed before
 * any text is drawn, because DrawTextAt uses the cache it creates. endBenchKit drops that cache
 * before closing the font it was built on.
 */
#include "bench/BenchKit.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/TextBlend.h"
#include "platform/TextCache.h"
#include "platform/TextFormat.h"
#include "platform/Typeface.h"

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 512;

struct BenchKit {
    std::unique_ptr<std::uint32_t[]> pixels;
    BackBuffer buffer{nullptr, WIDTH, HEIGHT};
    TTF_Font* font = nullptr;
    std::unique_ptr<TextCache> text;
    std::array<unsigned char, 256> keys{};
    bool counting = false;
    long long rectanglePixels = 0;
};

BenchKit bench;

// Area counted as (x2 - x1) by (y2 - y1) after clipping to the buffer, and 0 when nothing is left.
// For example, (-10, 500, 20, 600) gives width min(20, 640) - max(-10, 0) = 20 and height min(600,
// 512) - max(500, 0) = 12, so the result is 240.
long long clippedArea(int x1, int y1, int x2, int y2) {
    const long long width = std::min(x2, WIDTH) - std::max(x1, 0);
    const long long height = std::min(y2, HEIGHT) - std::max(y1, 0);
    return width > 0 && height > 0 ? width * height : 0;
}

}  // namespace

bool startBenchKit() {
    // The buffer gets its pixel pointer before any step that can fail, so rectangles can be drawn
    // even when the font setup returns false.
    bench.pixels = std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(WIDTH) * HEIGHT);
    bench.buffer.pixels = bench.pixels.get();
    if (TTF_Init() != 0) {
        return false;
    }
    std::string file;
    bench.font = openJapaneseFace(DEFAULT_FONT_PIXELS, file);
    if (bench.font == nullptr) {
        return false;
    }
    bench.text = std::make_unique<TextCache>(bench.font);
    return true;
}

void endBenchKit() {
    bench.text.reset();
    if (bench.font != nullptr) {
        TTF_CloseFont(bench.font);
        bench.font = nullptr;
    }
    TTF_Quit();
}

// All 256 entries are cleared first, so each call replaces the held set rather than adding to it.
// Each code must be below 256.
void holdKeys(std::initializer_list<int> scanCodes) {
    bench.keys.fill(0);
    for (int code : scanCodes) {
        bench.keys[static_cast<std::size_t>(code)] = 1;
    }
}

void countPixels(bool on) {
    bench.counting = on;
}

long long rectanglePixels() {
    return bench.rectanglePixels;
}

BackBuffer& benchBuffer() {
    return bench.buffer;
}

// Settings and start-up: nothing to open.
int ChangeWindowMode(int /*windowed*/) {
    return 0;
}

int SetWindowCaption(const char* /*caption*/) {
    return 0;
}

int SetScreenMode(int /*width*/, int /*height*/, int /*colorBits*/, int /*refreshRate*/) {
    return 0;
}

int StartPlatform() {
    return 0;
}

int SetDrawTarget(int /*target*/) {
    return 0;
}

int SetVSyncWait(int /*wait*/) {
    return 0;
}

int ProcessMessage() {
    return 0;
}

// The benchmark runs frames back to back.
int WaitMilliseconds(int /*milliseconds*/) {
    return 0;
}

// Copies exactly 256 bytes. Entries 256 and 257 of the tracker's snapshot are then filled by
// keyUpdate from ReadMouseButtons, which reports none here.
int ReadKeyStates(unsigned char* states) {
    std::copy(bench.keys.begin(), bench.keys.end(), states);
    return 0;
}

int ReadMouseButtons() {
    return 0;
}

ColorCode MakeColorCode(int r, int g, int b) {
    return packColor(r, g, b);
}

// Only filled rectangles are added to the count, and only while countPixels(true) is in force;
// drawing happens either way.
int DrawRectangle(int x1, int y1, int x2, int y2, ColorCode color, int filled) {
    if (bench.counting && filled != 0) {
        bench.rectanglePixels += clippedArea(x1, y1, x2, y2);
    }
    fillRectangle(bench.buffer, x1, y1, x2, y2, color, filled);
    return 0;
}

// The edge colour is ignored. The cached rendering for this string and colour is blended at (x,
// y), so bench.text must already exist.
int DrawTextAt(int x, int y, const char* text, ColorCode color, ColorCode /*edgeColor*/) {
    blendText(bench.buffer, x, y, bench.text->find(text, color));
    return 0;
}

// The arguments are formatted into a FORMATTED_TEXT_SIZE buffer and then drawn like plain text.
int DrawTextFormatted(int x, int y, ColorCode color, const char* format, ...) {
    char text[FORMATTED_TEXT_SIZE];
    va_list values;
    va_start(values, format);
    formatText(text, sizeof text, format, values);
    va_end(values);
    return DrawTextAt(x, y, text, color, 0);
}

int PresentBackBuffer() {
    return 0;
}

int EndPlatform() {
    return 0;
}
