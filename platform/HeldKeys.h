#pragma once

#include <X11/Xlib.h>

#include <array>

// Keys that are already down when the window gets the focus back. SDL forgets every key when the
// focus goes and, when it comes back, takes again only the modifiers, and the X server repeats
// only the last key pressed (nothing where autorepeat is off); so a key held all along would read
// as up. The kit asks the server which keys are down instead, and reads them as held until the
// server says they are up. Constant-initialised: nothing runs to build it.
class HeldKeys {
  public:
    // `display`: SDL's connection to the X display, or null under another video driver, where
    // nothing is ever held here.
    void start(Display* display);
    // The focus has come back: the keys down now are held, as the next addTo finds them.
    void retake();
    // Marks the held keys in `states` (256 entries by DirectInput code), once the server has
    // said which of them are still down; asks nothing while none is held.
    void addTo(unsigned char* states);

  private:
    Display* display = nullptr;
    std::array<unsigned char, 256> codes{};  // by X key code: its DirectInput code, or 0
    std::array<char, 32> holdable{};         // the key codes with a code, as XQueryKeymap's bits
    bool any = false;
    std::array<char, 32> down{};  // as XQueryKeymap gives them: bit k of byte k / 8 is key code k
};

// Marks in `states` the DirectInput code (`codes`, by X key code) of every key down in `keymap`,
// XQueryKeymap's bits by X key code.
void markKeysDown(const std::array<char, 32>& keymap, const std::array<unsigned char, 256>& codes,
                  unsigned char* states);
