#include <gtest/gtest.h>

#include <vector>

#include "app/KeyTracker.h"
#include "platform/Platform.h"
#include "tests/scenes/PlaySetup.h"
#include "tests/soak/ScreenReading.h"
#include "tests/support/FakeKit.h"

// A whole run, short enough for memcheck: ten floors to the clear screen, back to the title,
// into a new game, and out by closing the window. Under memcheck or LeakSanitizer it must
// leave no block behind and touch none it does not own.

namespace {

constexpr int FLOORS = 10;
// Two steps of 17 frames each, the second one onto the goal.
constexpr int FRAMES_PER_FLOOR = 34;
constexpr int PLAY_FRAMES_OF_SECOND_GAME = 5;

// Every floor is the same: the player at (23, 13) two cells left of the goal, five enemies in
// room corners.
FloorScript twoStepsToTheGoal() {
    FloorScript script = sixRoomFloor(0);
    script.goalTries = {{25, 13}};
    return script;
}

// The enemies' answer to the first step: each moves one cell diagonally into its room.
void scriptEnemyTurn() {
    scriptDraws({{2, 2}, {2, 2}, {2, 0}, {2, 0}, {2, 2}, {2, 2}, {2, 0}, {2, 0}, {2, 2}, {2, 2}});
}

// The draws in the order the run makes them; each goal generates the next floor, the tenth an
// eleventh, and the second game one more.
void scriptTheRun() {
    for (int floor = 1; floor <= FLOORS; ++floor) {
        scriptFloor(twoStepsToTheGoal());
        scriptEnemyTurn();
    }
    scriptFloor(twoStepsToTheGoal());
    scriptFloor(twoStepsToTheGoal());
}

// Presses Z on the title and clear screens, holds Right during play, presses Z in the frame of
// the tenth goal as well (the clear screen still follows, and the title scene that Z made must
// be deleted at once), and closes the window a few frames into the second game.
class Player {
  public:
    int afterFrame() {
        const ScreenReading reading = readScreen(kit().calls);
        kit().calls.clear();
        if (screens.empty() || screens.back() != reading.screen) {
            screens.push_back(reading.screen);
        }
        const bool playing = reading.screen == Screen::Play;
        if (playing && screens.size() == 2) {
            ++firstGameFrames;
            if (counters.empty() || counters.back() != *reading.counter) {
                counters.push_back(*reading.counter);
            }
            zInTheTenthGoalFrame |= *reading.counter == 0 && zDown && !zDownBefore;
        }
        if (playing && screens.size() > 2 && ++secondGameFrames == PLAY_FRAMES_OF_SECOND_GAME) {
            return -1;
        }
        const bool lastGoalNext = firstGameFrames == FLOORS * FRAMES_PER_FLOOR - 1;
        zDownBefore = zDown;
        zDown = playing ? lastGoalNext : !zDown;
        kit().keyFrames.push_back(zDown ? keysDown({KEY_Z}) : keysDown({KEY_RIGHT_ARROW}));
        return ++frames < MAX_FRAMES ? 0 : -1;
    }

    std::vector<Screen> screens;
    std::vector<int> counters;  // as the first game showed them, each value once
    bool zInTheTenthGoalFrame = false;

  private:
    static constexpr int MAX_FRAMES = 2000;
    int frames = 0;
    int firstGameFrames = 0;
    int secondGameFrames = 0;
    bool zDown = false;  // in the frame that has just run
    bool zDownBefore = false;
};

TEST(LeakRun, TenFloorsTheClearScreenANewGameAndClosing) {
    resetKit();
    keyUpdate();
    keyUpdate();
    resetKit();
    scriptTheRun();
    Player player;
    kit().processMessage = [&player](int) { return player.afterFrame(); };

    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);

    EXPECT_EQ(player.screens, (std::vector<Screen>{Screen::Title, Screen::Play, Screen::Clear,
                                                   Screen::Title, Screen::Play}));
    EXPECT_EQ(player.counters, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_TRUE(player.zInTheTenthGoalFrame);
    EXPECT_TRUE(kit().scriptedDraws.empty()) << kit().scriptedDraws.size() << " draws left";
    EXPECT_EQ(callsTo("EndPlatform").size(), 1u);
}

}  // namespace
