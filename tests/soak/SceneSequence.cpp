/*
 * SceneSequence::check judges each frame against the state left by the frames before it. It
 * requires the texts of exactly one scene and the screen that due names, then hands off to the
 * handler for that screen. The handler checks the play scene's life against Z and sets due for the
 * next frame. check updates previous only after the handler runs, so afterPlay can still tell a
 * game's first frame from a later one.
 */
#include "tests/soak/SceneSequence.h"

namespace {

constexpr int FIRST_COUNTER = 10;

std::string shown(Screen screen) {
    return std::string(screenName(screen));
}

}  // namespace

std::string SceneSequence::check(const FrameSeen& frame) {
    ++frames;
    const Screen screen = frame.reading.screen;
    if (frame.reading.scenesDrawn != 1) {
        return "the frame drew the texts of " + std::to_string(frame.reading.scenesDrawn) +
               " scenes";
    }
    if (screen != due) {
        return "the " + shown(screen) + " screen where the " + shown(due) +
               " screen was due, after the " + shown(previous) + " screen";
    }
    std::string wrong;
    if (screen == Screen::Title) {
        wrong = afterTitle(frame);
    } else if (screen == Screen::Play) {
        wrong = afterPlay(frame);
    } else {
        wrong = afterClear(frame);
    }
    previous = screen;
    return wrong;
}

std::string SceneSequence::afterTitle(const FrameSeen& frame) {
    // On the title, a play scene is alive after the frame exactly when Z was newly pressed in it.
    if (frame.playAlive != frame.zPressed) {
        return frame.zPressed ? "a new press of Z on the title started no game"
                              : "a play scene is alive on the title screen without Z";
    }
    due = frame.zPressed ? Screen::Play : Screen::Title;
    return {};
}

std::string SceneSequence::afterPlay(const FrameSeen& frame) {
    if (!frame.reading.counter) {
        return "the play frame shows no floor counter";
    }
    const int counter = *frame.reading.counter;
    bool goal = false;
    // A play frame after a non-play frame starts a game and must show 10. A later play frame may
    // keep the counter or lower it by exactly one, which counts as a goal.
    if (previous != Screen::Play) {
        ++games;
        if (counter != FIRST_COUNTER) {
            return "a game starts with the counter at " + std::to_string(counter);
        }
    } else if (counter == previousCounter - 1) {
        goal = true;
        ++goals;
    } else if (counter != previousCounter) {
        return "the counter goes from " + std::to_string(previousCounter) + " to " +
               std::to_string(counter);
    }
    previousCounter = counter;
    if (goal && frame.zPressed) {
        ++zInGoalFrames;
        zInLastGoalFrames += counter == 0;
    }
    // A frame ends the game when it shows the last goal or brings a new Z, and the play scene must
    // be gone after exactly those frames. With the counter at 0, the clear screen is due even if Z
    // was pressed too.
    const bool ends = counter == 0 || frame.zPressed;
    if (frame.playAlive == ends) {
        return ends ? "the play scene outlives a frame that ends it"
                    : "the play scene is gone after a frame without Z or the last goal";
    }
    if (counter == 0) {
        ++clears;
        due = Screen::Clear;
    } else {
        due = frame.zPressed ? Screen::Title : Screen::Play;
    }
    return {};
}

std::string SceneSequence::afterClear(const FrameSeen& frame) {
    if (frame.playAlive) {
        return "a play scene is alive on the clear screen";
    }
    due = frame.zPressed ? Screen::Title : Screen::Clear;
    return {};
}
