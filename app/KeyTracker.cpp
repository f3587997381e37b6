/*
 * Keeps two snapshots of key and mouse-button states and compares them, so keyState can tell a
 * press or a release from a hold. keyUpdate copies the current snapshot into the previous one
 * before reading anew, so it must run exactly once per frame, before any keyState or keyIs call in
 * that frame.
 */
#include "app/KeyTracker.h"

#include <cstring>

#include "platform/Platform.h"

namespace {

// Plain data, zero at start, so every entry reads up before the first snapshot.
struct KeySnapshots {
    unsigned char current[KEY_ENTRIES];
    unsigned char previous[KEY_ENTRIES];
};

KeySnapshots snapshots;

}  // namespace

void keyUpdate() {
    std::memcpy(snapshots.previous, snapshots.current, KEY_ENTRIES);
    ReadKeyStates(snapshots.current);
    // The two mouse buttons fill the entries just past the 256 scan codes.
    snapshots.current[KEY_MOUSE_RIGHT] =
        static_cast<unsigned char>(ReadMouseButtons() & MOUSE_RIGHT);
    snapshots.current[KEY_MOUSE_LEFT] = static_cast<unsigned char>(ReadMouseButtons() & MOUSE_LEFT);
}

// entry must be below KEY_ENTRIES; it indexes both arrays directly.
int keyState(int entry) {
    const bool wasDown = snapshots.previous[entry] != 0;
    const bool isDown = snapshots.current[entry] != 0;
    if (isDown) {
        return wasDown ? KEY_HELD : KEY_PRESSED;
    }
    return wasDown ? KEY_RELEASED : KEY_UP;
}

bool keyIs(int entry, int state) {
    return keyState(entry) == state;
}
