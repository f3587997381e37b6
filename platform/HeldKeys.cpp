/*
 * Keeps keys that were down across a refocus reading as held by checking them against the X
 * server's keymap. start finds the key codes that map to a DirectInput code. retake marks all of
 * them as possibly down. Each addTo keeps only those the server still reports down, so a released
 * key stays dropped until the next retake, and marks the rest in the caller's states.
 */
#include "platform/HeldKeys.h"

#include "platform/XKeyCodes.h"

namespace {

constexpr std::array<char, 32> NONE_DOWN{};

bool isDown(const std::array<char, 32>& keymap, int keycode) {
    // Bit keycode % 8 of byte keycode / 8: key code 10 is bit 2 of byte 1.
    return (keymap[keycode / 8] & (1 << (keycode % 8))) != 0;
}

}  // namespace

void markKeysDown(const std::array<char, 32>& keymap, const std::array<unsigned char, 256>& codes,
                  unsigned char* states) {
    for (int keycode = 0; keycode < 256; ++keycode) {
        if (codes[keycode] != 0 && isDown(keymap, keycode)) {
            states[codes[keycode]] = 1;
        }
    }
}

void HeldKeys::start(Display* x) {
    display = x;
    // Without a display every code is 0, so holdable stays empty and retake never sets any.
    codes = x != nullptr ? heldKeyCodes(x) : std::array<unsigned char, 256>{};
    holdable = NONE_DOWN;
    for (int keycode = 0; keycode < 256; ++keycode) {
        if (codes[keycode] != 0) {
            holdable[keycode / 8] = static_cast<char>(holdable[keycode / 8] | (1 << (keycode % 8)));
        }
    }
    any = false;
    down = NONE_DOWN;
}

// The next addTo asks the server which of them are down.
void HeldKeys::retake() {
    down = holdable;
    any = down != NONE_DOWN;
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
    any = down != NONE_DOWN;
    markKeysDown(down, codes, states);
}
