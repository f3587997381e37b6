/*
 * Steps a Play one frame at a time under scripted keys: the constructor holds either the first
 * arrow or C, and each frame takes the key snapshot and runs the update, replaces a game whose
 * update returned another scene, and after a blocked step while walking holds a different random
 * arrow.
 */
#include "bench/PlayScript.h"

#include <iterator>

#include "app/KeyTracker.h"
#include "bench/BenchKit.h"

namespace {

constexpr int ARROWS[] = {KEY_RIGHT_ARROW, KEY_DOWN_ARROW, KEY_LEFT_ARROW, KEY_UP_ARROW};

}  // namespace

PlayScript::PlayScript(Mode mode) : mode(mode) {
    if (mode == Mode::Walking) {
        holdArrow();
    } else {
        holdKeys({KEY_C});
    }
}

void PlayScript::holdArrow() {
    holdKeys({ARROWS[arrow]});
}

void PlayScript::frame(std::unique_ptr<Play>& play) {
    const bool playersTurn = play->turn == TURN_PLAYER;
    keyUpdate();
    Scene* const next = play->update();
    if (next != play.get()) {
        delete next;
        play = std::make_unique<Play>();
        return;
    }
    // With an arrow held, the player's turn both before and after the update is a blocked step.
    if (mode == Mode::Walking && playersTurn && play->turn == TURN_PLAYER) {
        int other = arrow;
        // Draws again until the index differs, so the arrow that was just blocked is never chosen
        // twice in a row.
        while (other == arrow) {
            other = static_cast<int>(choice() % std::size(ARROWS));
        }
        arrow = other;
        holdArrow();
    }
}
