#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>

#include <array>
#include <set>
#include <vector>

#include "platform/EvdevKeys.h"
#include "platform/HeldKeys.h"
#include "platform/Keyboard.h"

namespace {

std::array<char, 32> keymapOf(const std::vector<int>& keycodes) {
    std::array<char, 32> keymap{};
    for (int keycode : keycodes) {
        keymap[keycode / 8] = static_cast<char>(keymap[keycode / 8] | (1 << (keycode % 8)));
    }
    return keymap;
}

struct DownCase {
    const char* name;
    std::vector<int> keycodes;  // X key codes down, as a server on Linux numbers them
    std::vector<int> held;      // the DirectInput codes that read as held
};

void PrintTo(const DownCase& c, std::ostream* out) {
    *out << c.name;
}

class KeysDown : public testing::TestWithParam<DownCase> {};

TEST_P(KeysDown, ReadAsHeldByTheirDirectInputCodes) {
    const DownCase& c = GetParam();
    std::array<unsigned char, 256> states{};
    markKeysDown(keymapOf(c.keycodes), states.data());
    const std::set<int> held(c.held.begin(), c.held.end());
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(states[i], held.count(i) != 0 ? 1 : 0) << "entry " << i;
    }
}

// Key codes as `xev` shows them on such a server: Z 52, X 53, C 54, Up 111, Left 113, Right 114,
// Down 116, Escape 9, Right Ctrl 105, Henkan 100, the keypad's 7 79.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeysDown,
    testing::Values(DownCase{"None", {}, {}},
                    DownCase{"TheGamesKeys",
                             {52, 53, 54, 111, 113, 114, 116},
                             {0x2C, 0x2D, 0x2E, 0xC8, 0xCB, 0xCD, 0xD0}},
                    DownCase{"CAndAnArrow", {54, 116}, {0x2E, 0xD0}},
                    DownCase{"OthersOfTheBoard", {9, 105, 100, 79}, {0x01, 0x9D, 0x79, 0x47}},
                    // Below the first key code the server can have, and a code of no key the kit
                    // reads.
                    DownCase{"NoKeysThere", {0, 7, 255}, {}}),
    [](const testing::TestParamInfo<DownCase>& info) { return info.param.name; });

// A key that SDL reports must also be one that can be read as held after a focus change. SDL
// reads the kernel's one stop key as STOP, never as the browser's AC_STOP.
TEST(InputCodes, ReachEveryDirectInputCodeThatTheKeyboardGives) {
    std::set<int> restorable;
    for (int input = 0; input < 256 - X_KEYCODE_OFFSET; ++input) {
        restorable.insert(directInputCode(scancodeOfInputCode(input)));
    }
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        const int code = directInputCode(static_cast<SDL_Scancode>(s));
        if (code != 0 && s != SDL_SCANCODE_AC_STOP) {
            EXPECT_EQ(restorable.count(code), 1u)
                << SDL_GetScancodeName(static_cast<SDL_Scancode>(s)) << " (" << code << ")";
        }
    }
}

}  // namespace
