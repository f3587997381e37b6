/*
 * Each update reads Z, then draws the title text, then returns next. next stays this scene until Z
 * is newly pressed, and then it is a new Play, which builds its first floor in its constructor.
 */
#include "scenes/Title.h"

#include "app/KeyTracker.h"
#include "platform/Platform.h"
#include "scenes/Play.h"

namespace {

// "タイトル" in Shift-JIS.
constexpr char TITLE_TEXT[] = "\x83\x5e\x83\x43\x83\x67\x83\x8b";

}  // namespace

Scene* Title::update() {
    input();
    draw();
    return next;
}

void Title::input() {
    if (keyIs(KEY_Z, KEY_PRESSED)) {
        next = new Play();
    }
}

void Title::draw() {
    DrawTextAt(100, 100, TITLE_TEXT, MakeColorCode(0, 0, 0), 0);
}
