/*
 * Builds, for each X key code of a server, the DirectInput code of the kit's key at that place,
 * but only where SDL is sure to read the key by its place. INPUT_KEYS pairs each kernel input code
 * the kit reads with its SDL scancode and with the keysyms that a function key there usually
 * yields. heldKeyCodes first checks six landmark keys to confirm that the server numbers its keys
 * as the kernel does plus X_KEYCODE_OFFSET. It then walks the server's key code range, reads each
 * code's first keysym and passes it to heldKeyCode. heldKeyCode keeps a key that types a character
 * or that yields its own place's function, and gives 0 for every other key.
 */
#include "platform/XKeyCodes.h"

#include <SDL2/SDL_scancode.h>
#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <linux/input-event-codes.h>

#include <algorithm>

#include "platform/Keyboard.h"

namespace {

// One row per key: its kernel input code, the SDL scancode that heldKeyCode turns into a
// DirectInput code, and up to two function keysyms. Unused slots are NoSymbol (0), and a typing
// key has both slots empty.
struct InputKey {
    int inputCode;
    SDL_Scancode scancode;
    // What a function key at this place does on the usual layouts; none for a key that types.
    KeySym functions[2];
};

// Every key that the kit reads (Keyboard.cpp), by its place on the board, as SDL names the place.
constexpr InputKey INPUT_KEYS[] = {
    {KEY_ESC, SDL_SCANCODE_ESCAPE, {XK_Escape}},
    {KEY_1, SDL_SCANCODE_1, {}},
    {KEY_2, SDL_SCANCODE_2, {}},
    {KEY_3, SDL_SCANCODE_3, {}},
    {KEY_4, SDL_SCANCODE_4, {}},
    {KEY_5, SDL_SCANCODE_5, {}},
    {KEY_6, SDL_SCANCODE_6, {}},
    {KEY_7, SDL_SCANCODE_7, {}},
    {KEY_8, SDL_SCANCODE_8, {}},
    {KEY_9, SDL_SCANCODE_9, {}},
    {KEY_0, SDL_SCANCODE_0, {}},
    {KEY_MINUS, SDL_SCANCODE_MINUS, {}},
    {KEY_EQUAL, SDL_SCANCODE_EQUALS, {}},
    {KEY_BACKSPACE, SDL_SCANCODE_BACKSPACE, {XK_BackSpace}},
    {KEY_TAB, SDL_SCANCODE_TAB, {XK_Tab}},
    {KEY_Q, SDL_SCANCODE_Q, {}},
    {KEY_W, SDL_SCANCODE_W, {}},
    {KEY_E, SDL_SCANCODE_E, {}},
    {KEY_R, SDL_SCANCODE_R, {}},
    {KEY_T, SDL_SCANCODE_T, {}},
    {KEY_Y, SDL_SCANCODE_Y, {}},
    {KEY_U, SDL_SCANCODE_U, {}},
    {KEY_I, SDL_SCANCODE_I, {}},
    {KEY_O, SDL_SCANCODE_O, {}},
    {KEY_P, SDL_SCANCODE_P, {}},
    {KEY_LEFTBRACE, SDL_SCANCODE_LEFTBRACKET, {}},
    {KEY_RIGHTBRACE, SDL_SCANCODE_RIGHTBRACKET, {}},
    {KEY_ENTER, SDL_SCANCODE_RETURN, {XK_Return}},
    {KEY_LEFTCTRL, SDL_SCANCODE_LCTRL, {XK_Control_L}},
    {KEY_A, SDL_SCANCODE_A, {}},
    {KEY_S, SDL_SCANCODE_S, {}},
    {KEY_D, SDL_SCANCODE_D, {}},
    {KEY_F, SDL_SCANCODE_F, {}},
    {KEY_G, SDL_SCANCODE_G, {}},
    {KEY_H, SDL_SCANCODE_H, {}},
    {KEY_J, SDL_SCANCODE_J, {}},
    {KEY_K, SDL_SCANCODE_K, {}},
    {KEY_L, SDL_SCANCODE_L, {}},
    {KEY_SEMICOLON, SDL_SCANCODE_SEMICOLON, {}},
    {KEY_APOSTROPHE, SDL_SCANCODE_APOSTROPHE, {}},
    {KEY_GRAVE, SDL_SCANCODE_GRAVE, {}},
    {KEY_LEFTSHIFT, SDL_SCANCODE_LSHIFT, {XK_Shift_L}},
    {KEY_BACKSLASH, SDL_SCANCODE_BACKSLASH, {}},
    {KEY_Z, SDL_SCANCODE_Z, {}},
    {KEY_X, SDL_SCANCODE_X, {}},
    {KEY_C, SDL_SCANCODE_C, {}},
    {KEY_V, SDL_SCANCODE_V, {}},
    {KEY_B, SDL_SCANCODE_B, {}},
    {KEY_N, SDL_SCANCODE_N, {}},
    {KEY_M, SDL_SCANCODE_M, {}},
    {KEY_COMMA, SDL_SCANCODE_COMMA, {}},
    {KEY_DOT, SDL_SCANCODE_PERIOD, {}},
    {KEY_SLASH, SDL_SCANCODE_SLASH, {}},
    {KEY_RIGHTSHIFT, SDL_SCANCODE_RSHIFT, {XK_Shift_R}},
    {KEY_KPASTERISK, SDL_SCANCODE_KP_MULTIPLY, {XK_KP_Multiply}},
    {KEY_LEFTALT, SDL_SCANCODE_LALT, {XK_Alt_L}},
    {KEY_SPACE, SDL_SCANCODE_SPACE, {}},
    {KEY_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, {XK_Caps_Lock}},
    {KEY_F1, SDL_SCANCODE_F1, {XK_F1}},
    {KEY_F2, SDL_SCANCODE_F2, {XK_F2}},
    {KEY_F3, SDL_SCANCODE_F3, {XK_F3}},
    {KEY_F4, SDL_SCANCODE_F4, {XK_F4}},
    {KEY_F5, SDL_SCANCODE_F5, {XK_F5}},
    {KEY_F6, SDL_SCANCODE_F6, {XK_F6}},
    {KEY_F7, SDL_SCANCODE_F7, {XK_F7}},
    {KEY_F8, SDL_SCANCODE_F8, {XK_F8}},
    {KEY_F9, SDL_SCANCODE_F9, {XK_F9}},
    {KEY_F10, SDL_SCANCODE_F10, {XK_F10}},
    {KEY_NUMLOCK, SDL_SCANCODE_NUMLOCKCLEAR, {XK_Num_Lock}},
    {KEY_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, {XK_Scroll_Lock}},
    {KEY_KP7, SDL_SCANCODE_KP_7, {XK_KP_Home, XK_KP_7}},
    {KEY_KP8, SDL_SCANCODE_KP_8, {XK_KP_Up, XK_KP_8}},
    {KEY_KP9, SDL_SCANCODE_KP_9, {XK_KP_Prior, XK_KP_9}},
    {KEY_KPMINUS, SDL_SCANCODE_KP_MINUS, {XK_KP_Subtract}},
    {KEY_KP4, SDL_SCANCODE_KP_4, {XK_KP_Left, XK_KP_4}},
    {KEY_KP5, SDL_SCANCODE_KP_5, {XK_KP_Begin, XK_KP_5}},
    {KEY_KP6, SDL_SCANCODE_KP_6, {XK_KP_Right, XK_KP_6}},
    {KEY_KPPLUS, SDL_SCANCODE_KP_PLUS, {XK_KP_Add}},
    {KEY_KP1, SDL_SCANCODE_KP_1, {XK_KP_End, XK_KP_1}},
    {KEY_KP2, SDL_SCANCODE_KP_2, {XK_KP_Down, XK_KP_2}},
    {KEY_KP3, SDL_SCANCODE_KP_3, {XK_KP_Next, XK_KP_3}},
    {KEY_KP0, SDL_SCANCODE_KP_0, {XK_KP_Insert, XK_KP_0}},
    {KEY_KPDOT, SDL_SCANCODE_KP_PERIOD, {XK_KP_Delete, XK_KP_Decimal}},
    {KEY_102ND, SDL_SCANCODE_NONUSBACKSLASH, {}},
    {KEY_F11, SDL_SCANCODE_F11, {XK_F11}},
    {KEY_F12, SDL_SCANCODE_F12, {XK_F12}},
    {KEY_F13, SDL_SCANCODE_F13, {XK_F13}},
    {KEY_F14, SDL_SCANCODE_F14, {XK_F14}},
    {KEY_F15, SDL_SCANCODE_F15, {XK_F15}},
    {KEY_KATAKANAHIRAGANA, SDL_SCANCODE_INTERNATIONAL2, {XK_Hiragana_Katakana}},
    {KEY_KATAKANA, SDL_SCANCODE_LANG3, {XK_Katakana}},
    {KEY_HIRAGANA, SDL_SCANCODE_LANG4, {XK_Hiragana}},
    {KEY_RO, SDL_SCANCODE_INTERNATIONAL1, {}},
    {KEY_HENKAN, SDL_SCANCODE_INTERNATIONAL4, {XK_Henkan_Mode}},
    {KEY_MUHENKAN, SDL_SCANCODE_INTERNATIONAL5, {XK_Muhenkan}},
    {KEY_YEN, SDL_SCANCODE_INTERNATIONAL3, {}},
    {KEY_KPEQUAL, SDL_SCANCODE_KP_EQUALS, {XK_KP_Equal}},
    {KEY_ZENKAKUHANKAKU, SDL_SCANCODE_LANG5, {XK_Zenkaku_Hankaku}},
    {KEY_PREVIOUSSONG, SDL_SCANCODE_AUDIOPREV, {XF86XK_AudioPrev}},
    {KEY_STOP, SDL_SCANCODE_STOP, {XF86XK_Stop}},
    {KEY_NEXTSONG, SDL_SCANCODE_AUDIONEXT, {XF86XK_AudioNext}},
    {KEY_KPENTER, SDL_SCANCODE_KP_ENTER, {XK_KP_Enter}},
    {KEY_RIGHTCTRL, SDL_SCANCODE_RCTRL, {XK_Control_R}},
    {KEY_MUTE, SDL_SCANCODE_MUTE, {XF86XK_AudioMute}},
    {KEY_CALC, SDL_SCANCODE_CALCULATOR, {XF86XK_Calculator}},
    {KEY_PLAYPAUSE, SDL_SCANCODE_AUDIOPLAY, {XF86XK_AudioPlay}},
    {KEY_STOPCD, SDL_SCANCODE_AUDIOSTOP, {XF86XK_AudioStop}},
    {KEY_VOLUMEDOWN, SDL_SCANCODE_VOLUMEDOWN, {XF86XK_AudioLowerVolume}},
    {KEY_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, {XF86XK_AudioRaiseVolume}},
    {KEY_HOMEPAGE, SDL_SCANCODE_AC_HOME, {XF86XK_HomePage}},
    {KEY_KPCOMMA, SDL_SCANCODE_KP_COMMA, {XK_KP_Separator}},
    {KEY_KPSLASH, SDL_SCANCODE_KP_DIVIDE, {XK_KP_Divide}},
    {KEY_SYSRQ, SDL_SCANCODE_SYSREQ, {XK_Print}},
    {KEY_RIGHTALT, SDL_SCANCODE_RALT, {XK_Alt_R, XK_ISO_Level3_Shift}},
    {KEY_PAUSE, SDL_SCANCODE_PAUSE, {XK_Pause}},
    {KEY_HOME, SDL_SCANCODE_HOME, {XK_Home}},
    {KEY_UP, SDL_SCANCODE_UP, {XK_Up}},
    {KEY_PAGEUP, SDL_SCANCODE_PAGEUP, {XK_Prior}},
    {KEY_LEFT, SDL_SCANCODE_LEFT, {XK_Left}},
    {KEY_RIGHT, SDL_SCANCODE_RIGHT, {XK_Right}},
    {KEY_END, SDL_SCANCODE_END, {XK_End}},
    {KEY_DOWN, SDL_SCANCODE_DOWN, {XK_Down}},
    {KEY_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, {XK_Next}},
    {KEY_INSERT, SDL_SCANCODE_INSERT, {XK_Insert}},
    {KEY_DELETE, SDL_SCANCODE_DELETE, {XK_Delete}},
    {KEY_LEFTMETA, SDL_SCANCODE_LGUI, {XK_Super_L}},
    {KEY_RIGHTMETA, SDL_SCANCODE_RGUI, {XK_Super_R}},
    {KEY_COMPOSE, SDL_SCANCODE_APPLICATION, {XK_Menu}},
    {KEY_POWER, SDL_SCANCODE_POWER, {XF86XK_PowerOff}},
    {KEY_SLEEP, SDL_SCANCODE_SLEEP, {XF86XK_Sleep}},
    {KEY_SEARCH, SDL_SCANCODE_AC_SEARCH, {XF86XK_Search}},
    {KEY_BOOKMARKS, SDL_SCANCODE_AC_BOOKMARKS, {XF86XK_Favorites}},
    {KEY_REFRESH, SDL_SCANCODE_AC_REFRESH, {XF86XK_Reload}},
    {KEY_FORWARD, SDL_SCANCODE_AC_FORWARD, {XF86XK_Forward}},
    {KEY_BACK, SDL_SCANCODE_AC_BACK, {XF86XK_Back}},
    {KEY_COMPUTER, SDL_SCANCODE_COMPUTER, {XF86XK_MyComputer}},
    {KEY_MAIL, SDL_SCANCODE_MAIL, {XF86XK_Mail}},
    {KEY_MEDIA, SDL_SCANCODE_MEDIASELECT, {XF86XK_AudioMedia}},
};

// Keys that no layout moves, as SDL too tells apart how a server numbers its keys.
constexpr int LANDMARKS[] = {KEY_HOME, KEY_PAGEUP, KEY_UP, KEY_LEFT, KEY_DELETE, KEY_END};

// Linear search over the rows that returns the first row with a matching code, or nullptr for a
// code with no row, such as a key the kit does not read.
const InputKey* inputKey(int inputCode) {
    for (const InputKey& key : INPUT_KEYS) {
        if (key.inputCode == inputCode) {
            return &key;
        }
    }
    return nullptr;
}

// Keysyms that type a character: Latin-1 and the other scripts' ranges below the function keys'
// (dead keys, ISO and 3270 keys), and Unicode. SDL reads their keys by their place, except the
// keypad's ± key, which it takes for a power key.
bool typesACharacter(KeySym keysym) {
    // Keysyms below 0x20, and those from 0xFD00 up, are control and function keysyms: XK_BackSpace
    // (0xFF08) falls outside this range, while 'a' (0x61) falls inside it.
    const bool legacy = keysym >= 0x20 && keysym < 0xFD00;
    // X writes a Unicode code point from U+0100 up as 0x1000000 plus the code point, up to
    // U+10FFFF; lower code points use their Latin-1 keysyms.
    const bool unicode = keysym >= 0x1000100 && keysym <= 0x110FFFF;
    // XK_plusminus lies inside the Latin-1 range but is excluded here by name.
    return (legacy || unicode) && keysym != XK_plusminus;
}

// True when every landmark's first function keysym sits at the key code that its kernel code
// predicts: XK_Home on KEY_HOME (102) must come back as 110. An unmapped keysym comes back as 0
// and also fails the check. Each landmark needs a row in INPUT_KEYS with functions[0] set, because
// inputKey's result is used here without a check.
bool numbersKeysAsTheKernel(Display* display) {
    for (int inputCode : LANDMARKS) {
        if (XKeysymToKeycode(display, inputKey(inputCode)->functions[0]) !=
            inputCode + X_KEYCODE_OFFSET) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Works on one key and needs no display: the row found for inputCode supplies both the function
// keysyms to match and the scancode to convert.
int heldKeyCode(int inputCode, KeySym keysym) {
    const InputKey* key = inputKey(inputCode);
    // A code with no row yields 0, whatever its keysym.
    if (key == nullptr) {
        return 0;
    }
    // The NoSymbol test keeps a key with no keysym from matching a row's empty slots, which are
    // NoSymbol too.
    const bool itsFunction =
        keysym != NoSymbol && (keysym == key->functions[0] || keysym == key->functions[1]);
    // || binds before ?:, so either condition gives the code. For example, KEY_KP7 with XK_KP_7
    // matches functions[1] and gives the keypad 7's code. KEY_CAPSLOCK with XK_Control_L neither
    // types a character nor matches XK_Caps_Lock, so it gives 0.
    return typesACharacter(keysym) || itsFunction ? directInputCode(key->scancode) : 0;
}

std::array<unsigned char, 256> heldKeyCodes(Display* display) {
    // Zero-initialised, so key codes below the start of the walk and above the server's highest
    // stay 0.
    std::array<unsigned char, 256> codes{};
    // A single landmark in the wrong place leaves every entry 0.
    if (!numbersKeysAsTheKernel(display)) {
        return codes;
    }
    int lowest = 0;
    int highest = 0;
    // XDisplayKeycodes fills in the server's lowest and highest key codes.
    XDisplayKeycodes(display, &lowest, &highest);
    // Starting at max(lowest, 8) keeps keycode - 8 from going negative, and < 256 keeps the index
    // inside the array.
    for (int keycode = std::max(lowest, X_KEYCODE_OFFSET); keycode <= highest && keycode < 256;
         ++keycode) {
        // As SDL reads a key: its first keysym in the first group.
        const KeySym keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, 0);
        // For example, key code 38 becomes input code 30 (KEY_A); with keysym 'a' that key types a
        // character, so it gets the code for SDL_SCANCODE_A.
        codes[keycode] =
            static_cast<unsigned char>(heldKeyCode(keycode - X_KEYCODE_OFFSET, keysym));
    }
    return codes;
}
