#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>
#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <linux/input-event-codes.h>

#include <array>
#include <set>
#include <vector>

#include "platform/HeldKeys.h"
#include "platform/XKeyCodes.h"

namespace {

struct KeyCase {
    const char* name;
    int inputCode;
    KeySym keysym;  // the key's first keysym in the layout
    int held;       // its DirectInput code, or 0 where it is not to be read as held
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class HeldKeyCode : public testing::TestWithParam<KeyCase> {};

TEST_P(HeldKeyCode, IsTheKeyThatSdlReads) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(heldKeyCode(c.inputCode, c.keysym), c.held);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldKeyCode,
    testing::Values(KeyCase{"Z", KEY_Z, XK_z, 0x2C}, KeyCase{"X", KEY_X, XK_x, 0x2D},
                    KeyCase{"C", KEY_C, XK_c, 0x2E}, KeyCase{"Up", KEY_UP, XK_Up, 0xC8},
                    KeyCase{"Left", KEY_LEFT, XK_Left, 0xCB},
                    KeyCase{"Right", KEY_RIGHT, XK_Right, 0xCD},
                    KeyCase{"Down", KEY_DOWN, XK_Down, 0xD0},
                    // A key that types is read by its place, whatever it types.
                    KeyCase{"YOfAGermanBoardOnTheZKey", KEY_Z, XK_y, 0x2C},
                    KeyCase{"AOfAFrenchBoardOnTheQKey", KEY_Q, XK_a, 0x10},
                    KeyCase{"CyrillicOnTheCKey", KEY_C, XK_Cyrillic_es, 0x2E},
                    KeyCase{"UnicodeOnTheXKey", KEY_X, 0x1000416, 0x2D},
                    KeyCase{"YenOnTheYenKey", KEY_YEN, XK_yen, 0x7D},
                    KeyCase{"KeypadSevenWithoutNumLock", KEY_KP7, XK_KP_Home, 0x47},
                    KeyCase{"KeypadSevenWithNumLock", KEY_KP7, XK_KP_7, 0x47},
                    KeyCase{"RightAltAsTheThirdLevel", KEY_RIGHTALT, XK_ISO_Level3_Shift, 0xB8},
                    KeyCase{"Henkan", KEY_HENKAN, XK_Henkan_Mode, 0x79},
                    KeyCase{"VolumeUp", KEY_VOLUMEUP, XF86XK_AudioRaiseVolume, 0xB0},
                    // A function key that the layout gives another function is read by that
                    // function, which the kit cannot be sure of: not held.
                    KeyCase{"CapsLockMadeAControl", KEY_CAPSLOCK, XK_Control_L, 0},
                    KeyCase{"CapsLockMadeAnEscape", KEY_CAPSLOCK, XK_Escape, 0},
                    KeyCase{"EscapeMadeACapsLock", KEY_ESC, XK_Caps_Lock, 0},
                    KeyCase{"ZenkakuAsModeSwitch", KEY_ZENKAKUHANKAKU, XK_Mode_switch, 0},
                    KeyCase{"DeadKeyOnTheGraveKey", KEY_GRAVE, XK_dead_circumflex, 0},
                    KeyCase{"PlusMinusOnTheKeypad", KEY_KPPLUS, XK_plusminus, 0},
                    KeyCase{"NoSymbol", KEY_A, NoSymbol, 0},
                    KeyCase{"AKeyTheKitDoesNotRead", KEY_PROG1, XF86XK_Launch1, 0},
                    KeyCase{"BeyondTheBoard", 300, XK_a, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

std::array<char, 32> keymapOf(const std::vector<int>& keycodes) {
    std::array<char, 32> keymap{};
    for (int keycode : keycodes) {
        keymap[keycode / 8] = static_cast<char>(keymap[keycode / 8] | (1 << (keycode % 8)));
    }
    return keymap;
}

TEST(KeysDown, MarkTheirCodesAndNoOthers) {
    std::array<unsigned char, 256> codes{};
    codes[52] = 0x2C;   // Z
    codes[111] = 0xC8;  // Up
    codes[255] = 0x01;  // the last key code a server can have
    std::array<unsigned char, 256> states{};
    // 53 is down but not a key to hold; 111 is a key to hold but not down.
    markKeysDown(keymapOf({52, 53, 255}), codes, states.data());
    const std::set<int> held{0x2C, 0x01};
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(states[i], held.count(i) != 0 ? 1 : 0) << "entry " << i;
    }
}

}  // namespace
