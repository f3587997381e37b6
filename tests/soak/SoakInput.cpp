/*
 * Produces seeded random input one frame at a time from a single mt19937, which also serves the
 * soak's own choices through oneIn and between, so one seed replays both. advance starts a new run
 * whenever the previous one has used up its frames, picks a style and the inputs that take part,
 * then sets down[] for the frame. keys and mouse only read down[] and style, so they must be
 * called after advance. The first seven inputs are keys, the last two mouse buttons.
 */
#include "tests/soak/SoakInput.h"

#include "app/KeyTracker.h"

namespace {

// Z is the first entry of both chosen and down, matching the first scan code.
constexpr int Z_INPUT = 0;
constexpr int SCAN_CODES[] = {KEY_Z,          KEY_X,           KEY_C,         KEY_UP_ARROW,
                              KEY_LEFT_ARROW, KEY_RIGHT_ARROW, KEY_DOWN_ARROW};
constexpr int KEYS = 7;
// Indexed by input minus KEYS: input 7 is the right button, input 8 the left.
constexpr int MOUSE_BITS[] = {MOUSE_RIGHT, MOUSE_LEFT};

// How likely a run takes each input in, as one chance in n: Z seldom, since it ends a game,
// and C not often, since the map it shows makes a frame slow to record.
constexpr int TAKE_ONE_IN[SoakInput::INPUTS] = {14, 3, 20, 2, 2, 2, 2, 3, 3};

}  // namespace

SoakInput::SoakInput(std::uint32_t seed) : random(seed) {}

// True with chance 1/n; n must be at least 1, and n = 2 gives a coin flip.
bool SoakInput::oneIn(int n) {
    return std::uniform_int_distribution<int>(1, n)(random) == 1;
}

int SoakInput::between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// framesLeft starts at 0, so the first call starts a run; Z is adjusted last so it overrides
// whatever the style chose.
void SoakInput::advance(bool waitingForZ) {
    if (framesLeft == 0) {
        startRun();
    }
    runFrame();
    --framesLeft;
    ++frameOfRun;
    if (waitingForZ) {
        pressZSoon();
    }
}

void SoakInput::startRun() {
    // Of 100: 15 Quiet, 40 Holds, 20 Rapid, 20 Mash, 5 Everything.
    const int pick = between(1, 100);
    if (pick <= 15) {
        style = Style::Quiet;
        framesLeft = between(1, 60);
    } else if (pick <= 55) {
        style = Style::Holds;
        framesLeft = between(30, 600);
    } else if (pick <= 75) {
        style = Style::Rapid;
        framesLeft = between(4, 120);
        period = between(1, 3);
    } else if (pick <= 95) {
        style = Style::Mash;
        framesLeft = between(4, 200);
    } else {
        style = Style::Everything;
        framesLeft = between(1, 90);
    }
    frameOfRun = 0;
    for (int i = 0; i < INPUTS; ++i) {
        chosen[i] = oneIn(TAKE_ONE_IN[i]);
    }
}

void SoakInput::runFrame() {
    for (int i = 0; i < INPUTS; ++i) {
        switch (style) {
            case Style::Quiet:
                down[i] = false;
                break;
            case Style::Holds:
                // Long holds, now and then let go and pressed again.
                down[i] = frameOfRun == 0 ? chosen[i] : down[i] != (chosen[i] && oneIn(150));
                break;
            case Style::Rapid:
                // With period 2, a chosen input is down on frames 0 and 1, up on 2 and 3, and so
                // on.
                down[i] = chosen[i] && (frameOfRun / period) % 2 == 0;
                break;
            case Style::Mash:
                down[i] = chosen[i] && oneIn(2);
                break;
            case Style::Everything:
                down[i] = true;
                break;
        }
    }
}

void SoakInput::pressZSoon() {
    // Z up is pressed with chance 1/6 each frame, and Z down is let go half the time, so fresh
    // presses keep coming.
    down[Z_INPUT] = down[Z_INPUT] ? !oneIn(2) : oneIn(6);
}

KeyBoard SoakInput::keys() const {
    KeyBoard board{};
    if (style == Style::Everything) {
        // All 256 keys down, then the game's keys are overwritten with down[], so a Z let go by
        // pressZSoon stays up.
        board.fill(1);
    }
    for (int i = 0; i < KEYS; ++i) {
        board[static_cast<std::size_t>(SCAN_CODES[i])] = down[i] ? 1 : 0;
    }
    return board;
}

int SoakInput::mouse() const {
    // Everything adds the middle button, which is not one of the inputs.
    int mask = style == Style::Everything ? MOUSE_MIDDLE : 0;
    for (int i = KEYS; i < INPUTS; ++i) {
        mask |= down[i] ? MOUSE_BITS[i - KEYS] : 0;
    }
    return mask;
}
