/*
 * Checks the keyboard and mouse translation from SDL to the game's codes. directInputCode maps one
 * SDL scancode to a DirectInput key code, giving 0 where it has none. translateKeyStates builds
 * the game's 256-entry key-state array from SDL's keyboard state, reading no more SDL entries than
 * the count it is given. mouseButtonBits turns an SDL button mask into the game's MOUSE_ bits;
 * each function gets fixed inputs and every output is compared, so a changed table entry fails by
 * name.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>

#include <array>
#include <map>
#include <vector>

#include "platform/Keyboard.h"
#include "platform/Mouse.h"
#include "platform/Platform.h"

namespace {

// One row of the table: an SDL scancode and the DirectInput code it must give, 0 for a key the
// table leaves out.
struct KeyCase {
    SDL_Scancode scancode;
    int directInput;
};

class ScanCode : public testing::TestWithParam<KeyCase> {};

TEST_P(ScanCode, MapsToItsDirectInputCode) {
    const KeyCase c = GetParam();
    EXPECT_EQ(directInputCode(c.scancode), c.directInput) << SDL_GetScancodeName(c.scancode);
}

// The seven keys the game reads: Z, X, C and the four arrows.
INSTANTIATE_TEST_SUITE_P(KeysTheGameReads, ScanCode,
                         testing::Values(KeyCase{SDL_SCANCODE_Z, 44}, KeyCase{SDL_SCANCODE_X, 45},
                                         KeyCase{SDL_SCANCODE_C, 46}, KeyCase{SDL_SCANCODE_UP, 200},
                                         KeyCase{SDL_SCANCODE_LEFT, 203},
                                         KeyCase{SDL_SCANCODE_RIGHT, 205},
                                         KeyCase{SDL_SCANCODE_DOWN, 208}));

// The last two rows expect 0, since SDL_SCANCODE_UNKNOWN and F24 have no DirectInput code.
INSTANTIATE_TEST_SUITE_P(
    OtherKeys, ScanCode,
    testing::Values(KeyCase{SDL_SCANCODE_ESCAPE, 0x01}, KeyCase{SDL_SCANCODE_0, 0x0B},
                    KeyCase{SDL_SCANCODE_RETURN, 0x1C}, KeyCase{SDL_SCANCODE_SPACE, 0x39},
                    KeyCase{SDL_SCANCODE_LSHIFT, 0x2A}, KeyCase{SDL_SCANCODE_RCTRL, 0x9D},
                    KeyCase{SDL_SCANCODE_RALT, 0xB8}, KeyCase{SDL_SCANCODE_F10, 0x44},
                    KeyCase{SDL_SCANCODE_F12, 0x58}, KeyCase{SDL_SCANCODE_KP_0, 0x52},
                    KeyCase{SDL_SCANCODE_KP_ENTER, 0x9C}, KeyCase{SDL_SCANCODE_KP_DIVIDE, 0xB5},
                    KeyCase{SDL_SCANCODE_HOME, 0xC7}, KeyCase{SDL_SCANCODE_DELETE, 0xD3},
                    KeyCase{SDL_SCANCODE_GRAVE, 0x29},           // 半角/全角
                    KeyCase{SDL_SCANCODE_INTERNATIONAL1, 0x73},  // ろ
                    KeyCase{SDL_SCANCODE_INTERNATIONAL2, 0x70},  // カタカナ/ひらがな
                    KeyCase{SDL_SCANCODE_INTERNATIONAL3, 0x7D},  // ¥
                    KeyCase{SDL_SCANCODE_INTERNATIONAL4, 0x79},  // 変換
                    KeyCase{SDL_SCANCODE_INTERNATIONAL5, 0x7B},  // 無変換
                    KeyCase{SDL_SCANCODE_UNKNOWN, 0}, KeyCase{SDL_SCANCODE_F24, 0}));

// Every key of a 104- or 106-key board: SDL's main block (letters through the keypad's point),
// the menu key, the modifiers and the Japanese keys.
std::vector<SDL_Scancode> fullBoard() {
    // Relies on SDL's scancode enum, whose ranges A to KP_PERIOD, LCTRL to RGUI and INTERNATIONAL1
    // to INTERNATIONAL5 are each contiguous.
    std::vector<SDL_Scancode> keys;
    for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_KP_PERIOD; ++s) {
        keys.push_back(static_cast<SDL_Scancode>(s));
    }
    keys.push_back(SDL_SCANCODE_APPLICATION);
    for (int s = SDL_SCANCODE_LCTRL; s <= SDL_SCANCODE_RGUI; ++s) {
        keys.push_back(static_cast<SDL_Scancode>(s));
    }
    for (int s = SDL_SCANCODE_INTERNATIONAL1; s <= SDL_SCANCODE_INTERNATIONAL5; ++s) {
        keys.push_back(static_cast<SDL_Scancode>(s));
    }
    return keys;
}

TEST(ScanCodeTable, GivesEveryKeyOfAFullBoardItsOwnCode) {
    std::map<int, SDL_Scancode> owners;
    for (SDL_Scancode key : fullBoard()) {
        const int code = directInputCode(key);
        EXPECT_NE(code, 0) << SDL_GetScancodeName(key);
        // On a repeat, emplace leaves the first key in place, so owner names the key that already
        // holds the code and fresh is false.
        const auto [owner, fresh] = owners.emplace(code, key);
        // The ISO board's # key sits where the US board's backslash does.
        const bool sharedBackslash = code == 0x2B;
        EXPECT_TRUE(fresh || sharedBackslash)
            << SDL_GetScancodeName(key) << " and " << SDL_GetScancodeName(owner->second)
            << " share " << code;
    }
}

TEST(KeyStates, WritesAll256EntriesFromSdlsState) {
    std::array<unsigned char, SDL_NUM_SCANCODES> sdl{};
    sdl[SDL_SCANCODE_Z] = 1;
    sdl[SDL_SCANCODE_UP] = 1;
    sdl[SDL_SCANCODE_RSHIFT] = 1;
    std::array<unsigned char, 256> states;
    // Every entry starts at 0xAA, so an entry the function leaves unwritten fails the check below,
    // not only a wrong 1.
    states.fill(0xAA);
    translateKeyStates(sdl.data(), SDL_NUM_SCANCODES, states.data());
    for (int i = 0; i < 256; ++i) {
        // Z, Up and RShift give 44, 200 and 0x36; every other entry must be 0.
        const bool down = i == 44 || i == 200 || i == 0x36;
        EXPECT_EQ(states[i], down ? 1 : 0) << "entry " << i;
    }
}

TEST(KeyStates, IgnoresScancodesBeyondSdlsCount) {
    // An SDL that reports fewer scancodes must not be read past its end.
    std::array<unsigned char, SDL_SCANCODE_RIGHT> sdl{};
    sdl[SDL_SCANCODE_Z] = 1;
    std::array<unsigned char, 256> states{};
    translateKeyStates(sdl.data(), static_cast<int>(sdl.size()), states.data());
    EXPECT_EQ(states[44], 1);
    EXPECT_EQ(states[205], 0);
}

struct MouseCase {
    Uint32 sdl;
    int expected;
};

class MouseButtons : public testing::TestWithParam<MouseCase> {};

TEST_P(MouseButtons, SetBitZeroLeftOneRightTwoMiddle) {
    EXPECT_EQ(mouseButtonBits(GetParam().sdl), GetParam().expected);
}

// X1 and X2 together give 0: only left, right and middle have a bit.
INSTANTIATE_TEST_SUITE_P(Masks, MouseButtons,
                         testing::Values(MouseCase{0, 0}, MouseCase{SDL_BUTTON_LMASK, MOUSE_LEFT},
                                         MouseCase{SDL_BUTTON_RMASK, MOUSE_RIGHT},
                                         MouseCase{SDL_BUTTON_MMASK, MOUSE_MIDDLE},
                                         MouseCase{SDL_BUTTON_LMASK | SDL_BUTTON_RMASK,
                                                   MOUSE_LEFT | MOUSE_RIGHT},
                                         MouseCase{SDL_BUTTON_X1MASK | SDL_BUTTON_X2MASK, 0}));

}  // namespace
