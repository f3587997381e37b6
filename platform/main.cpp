#include "platform/Platform.h"

// The game is entered at WinMain; its result is the exit code.
int main() {
    return WinMain(nullptr, nullptr, nullptr, 0);
}
