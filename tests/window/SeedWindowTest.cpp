// The floors differ from run to run: the game seeds its random numbers with the kit's clock
// right after the start, and that clock runs on from outside the process.

#include "tests/window/PlayWindow.h"

#include <cstdio>
#include <vector>

namespace {

using Seeding = PlayWindowTest;

// Up to the same keys, a run's floors follow from its seed alone: equal first floors in three
// runs would mean one seed.
TEST_F(Seeding, ThreeRunsShowThreeFirstFloors) {
    std::vector<FloorMap> floors;
    for (int run = 0; run < 3; ++run) {
        ASSERT_TRUE(startPlaying()) << "run " << run;
        floors.push_back(map);
        std::printf("run %d: the player at (%d, %d), %d floor cells, %d enemies\n", run,
                    map.playerX, map.playerY, map.count(MapCell::Floor), map.count(MapCell::Enemy));
        quit(Quit::CloseWindow);
        ASSERT_EQ(game->waitExit(10s), 0) << "run " << run;
    }
    for (std::size_t a = 0; a < floors.size(); ++a) {
        for (std::size_t b = a + 1; b < floors.size(); ++b) {
            EXPECT_NE(floors[a].cells, floors[b].cells) << "runs " << a << " and " << b;
        }
    }
}

}  // namespace
