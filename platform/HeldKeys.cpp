#include "platform/HeldKeys.h"

#include <X11/keysym.h>
#include <linux/input-event-codes.h>

#include "platform/EvdevKeys.h"
#include "platform/Keyboard.h"

namespace {

struct Landmark {
    KeySym keysym;
    int inputCode;
};

// Keys that no layout moves, as SDL too tells the servers' numberings apart.
constexpr Landmark LANDMARKS[] = {
    {XK_Home, KEY_HOME}, {XK_Prior, KEY_PAGEUP},  {XK_Up, KEY_UP},
    {XK_Left, KEY_LEFT}, {XK_Delete, KEY_DELETE}, {XK_End, KEY_END},
};

bool numbersKeysAsTheKernel(Display* display) {
    for (const Landmark& key : LANDMARKS) {
        if (XKeysymToKeycode(display, key.keysym) != key.inputCode + X_KEYCODE_OFFSET) {
            return false;
        }
    }
    return true;
}

bool isDown(const std::array<char, 32>& keymap, int keycode) {
    return (keymap[keycode / 8] & (1 << (keycode % 8))) != 0;
}

}  // namespace

void markKeysDown(const std::array<char, 32>& keymap, unsigned char* states) {
    for (int keycode = X_KEYCODE_OFFSET; keycode < 256; ++keycode) {
        if (!isDown(keymap, keycode)) {
            continue;
        }
        const int code = directInputCode(scancodeOfInputCode(keycode - X_KEYCODE_OFFSET));
        if (code != 0) {
            states[code] = 1;
        }
    }
}

void HeldKeys::start(Display* x) {
    display = x;
    knownNumbering = x != nullptr && numbersKeysAsTheKernel(x);
    any = false;
    down.fill(0);
}

void HeldKeys::retake() {
    if (!knownNumbering) {
        return;
    }
    XQueryKeymap(display, down.data());
    any = down != std::array<char, 32>{};
}

void HeldKeys::addTo(unsigned char* states) {
    if (!any) {
        return;
    }
    // Only those still down stay held; one pressed again meanwhile is SDL's to report.
    std::array<char, 32> now{};
    XQueryKeymap(display, now.data());
    for (std::size_t i = 0; i < down.size(); ++i) {
        down[i] = static_cast<char>(down[i] & now[i]);
    }
    any = down != std::array<char, 32>{};
    markKeysDown(down, states);
}
