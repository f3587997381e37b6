/*
 * Each update reads Z, then draws the clear text, then returns next. next is this scene until Z is
 * newly pressed, and from then on a fresh Title.
 */
#include "scenes/Clear.h"

#include "app/KeyTracker.h"
#include "platform/Platform.h"
#include "scenes/Title.h"

namespace {

// "ゲームクリア！" in Shift-JIS.
constexpr char CLEAR_TEXT[] = "\x83\x51\x81\x5b\x83\x80\x83\x4e\x83\x8a\x83\x41\x81\x49";

}  // namespace

// The text is drawn even in the frame that hands over to the title.
Scene* Clear::update() {
    input();
    draw();
    return next;
}

void Clear::input() {
    if (keyIs(KEY_Z, KEY_PRESSED)) {
        next = new Title();
    }
}

void Clear::draw() {
    DrawTextAt(100, 100, CLEAR_TEXT, MakeColorCode(0, 0, 0), 0);
}
