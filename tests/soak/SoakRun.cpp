#include "tests/soak/SoakRun.h"

#include <algorithm>
#include <cstdlib>

#include "app/KeyTracker.h"
#include "scenes/Play.h"
#include "tests/soak/LivePlays.h"
#include "tests/soak/PlayInvariants.h"

namespace {

// How often a game is steered to its goals, as one chance in n at each visit of the title.
// A steered game lasts thousands of frames, a random one hundreds, so this fills about half of
// the frames.
constexpr int STEER_ONE_IN = 10;
constexpr int GLIDE_STEP = 4;

// The player rests on the goal cell with its glide done: the next frame's logic ends the step
// there, so that frame is the frame of the goal.
bool goalInNextFrame(const Play& play) {
    return play.player.getX() == play.goal.getX() && play.player.getY() == play.goal.getY() &&
           play.player.moving && play.player.ox == 0 && play.player.oy == 0;
}

// The bot reads the map only in a frame after which the player may step, and C has to be held
// in that frame and the one before it for the map to show. Mid-step C is let go, which spares
// recording the map in most frames, and the arrows and X come from the random input: the step
// in progress must not heed them.
bool mapWantedSoon(const Play& play) {
    const int glide = std::max(std::abs(play.player.ox), std::abs(play.player.oy));
    return !play.player.moving || glide <= GLIDE_STEP;
}

}  // namespace

SoakRun::SoakRun(std::uint32_t seed, long frames) : frameLimit(frames), input(seed ^ 0x9e3779b9u) {}

void SoakRun::attach() {
    FakeKit& k = kit();
    k.keySource = [this](int, unsigned char* states) {
        std::copy(next.begin(), next.end(), states);
        fedLast = fed;
        fed = next;
    };
    k.mouseSource = [this](int) { return nextMouse; };
    k.processMessage = [this](int) { return afterFrame(); };
}

int SoakRun::afterFrame() {
    failure = check();
    if (!failure.empty()) {
        failure = "frame " + std::to_string(sequence.frames) + ": " + failure;
        return -1;
    }
    chooseDriver();
    chooseInput();
    lastScreen = screen;
    return sequence.frames >= frameLimit ? -1 : 0;
}

std::string SoakRun::check() {
    const ScreenReading reading = readScreen(kit().calls);
    screen = reading.screen;
    const int alive = livePlayCount();
    const bool zPressed = fed[KEY_Z] && !fedLast[KEY_Z];
    std::string wrong = sequence.check({reading, alive > 0, zPressed});
    if (!wrong.empty()) {
        return wrong;
    }
    if (alive > 1) {
        return std::to_string(alive) + " play scenes alive at once";
    }
    const Play* play = livePlay();
    if (play == nullptr) {
        return {};
    }
    if (screen == Screen::Play && *reading.counter != play->floorsLeft) {
        return "the counter shows " + std::to_string(*reading.counter) + " with floorsLeft " +
               std::to_string(play->floorsLeft);
    }
    return brokenInvariant(*play);
}

// Each visit of the title picks who plays the next game.
void SoakRun::chooseDriver() {
    if (screen != Screen::Title || lastScreen == Screen::Title) {
        return;
    }
    steering = input.oneIn(STEER_ONE_IN);
    if (!steering) {
        return;
    }
    ++steeredGames;
    bot = TestBot{};
    zAtGoal = planZ();
}

// The first steered games make sure of Z in the frame of a goal and of a clear; after that a
// third of them go to the clear, a third get Z in the frame of the tenth goal and a third in
// that of an earlier one.
int SoakRun::planZ() {
    if (sequence.zInGoalFrames == 0) {
        return 1;
    }
    if (sequence.clears == 0) {
        return 0;
    }
    const int pick = input.between(1, 3);
    return pick == 1 ? 0 : pick == 2 ? FLOORS_PER_GAME : input.between(1, FLOORS_PER_GAME - 1);
}

void SoakRun::chooseInput() {
    input.advance(screen != Screen::Play);
    nextMouse = input.mouse();
    if (steering) {
        ++steeredFrames;
        steering = bot.afterFrame();
        next = kit().keyFrames.back();
        kit().keyFrames.clear();
        const Play* play = livePlay();
        if (play != nullptr && !mapWantedSoon(*play)) {
            const KeyBoard noise = input.keys();
            for (const int key :
                 {KEY_X, KEY_UP_ARROW, KEY_LEFT_ARROW, KEY_RIGHT_ARROW, KEY_DOWN_ARROW}) {
                next[static_cast<std::size_t>(key)] = noise[static_cast<std::size_t>(key)];
            }
            next[KEY_C] = 0;
        }
    } else {
        next = input.keys();
        kit().calls.clear();
    }
    pressZInGoalFrame();
}

// Z newly pressed in the frame of a goal: it must be up in the frame before.
void SoakRun::pressZInGoalFrame() {
    const Play* play = livePlay();
    if (play == nullptr || fed[KEY_Z] || !goalInNextFrame(*play)) {
        return;
    }
    const int goal = FLOORS_PER_GAME + 1 - play->floorsLeft;
    if (steering ? goal == zAtGoal : input.oneIn(2)) {
        next[KEY_Z] = 1;
    }
}
