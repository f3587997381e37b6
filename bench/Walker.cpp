#include "bench/Walker.h"

#include <X11/keysym.h>

#include <iterator>

namespace {

constexpr KeySym ARROWS[] = {XK_Right, XK_Down, XK_Left, XK_Up};

// Two rows and two columns clear of the player's square (which never moves on the screen) and of
// the floor counter in the top-left corner.
struct Line {
    int x;
    int y;
    int width;
    int height;
};
constexpr Line LINES[] = {{0, 40, 640, 1}, {0, 480, 640, 1}, {40, 32, 1, 480}, {600, 32, 1, 480}};

}  // namespace

Walker::Walker(XClient& driver, Window window) : driver(driver), window(window) {}

void Walker::begin() {
    held = ARROWS[0];
    driver.pressKey(held);
    last = sample();
}

void Walker::look() {
    std::vector<std::uint32_t> now = sample();
    if (now == last) {
        turn();
    }
    last = std::move(now);
}

void Walker::end() {
    if (held != 0) {
        driver.releaseKey(held);
        held = 0;
    }
}

std::vector<std::uint32_t> Walker::sample() {
    std::vector<std::uint32_t> pixels;
    for (const Line& line : LINES) {
        const std::vector<std::uint32_t> part =
            driver.screenshot(window, line.x, line.y, line.width, line.height).pixels;
        pixels.insert(pixels.end(), part.begin(), part.end());
    }
    return pixels;
}

// Any of the three other directions, so that the walk does not swing between two walls.
void Walker::turn() {
    KeySym next = held;
    while (next == held) {
        next = ARROWS[choice() % std::size(ARROWS)];
    }
    driver.releaseKey(held);
    held = next;
    driver.pressKey(held);
    ++turnCount;
}
