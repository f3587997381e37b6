/*
 * Table-driven test of brokenInvariant. Each case builds the same sound scene, applies one change,
 * and expects either an empty report or a report containing the given fragment. The sound scene
 * has an open room from (10, 10) to (19, 19) with the player, the goal and five enemies at rest.
 * Each change breaks or keeps exactly one rule, so the fragment shows which check fired first.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "tests/scenes/PlaySetup.h"
#include "tests/soak/PlayInvariants.h"

namespace {

// A room of 10 x 10 with the player, the goal and five enemies at rest.
std::unique_ptr<Play> soundPlay() {
    startWithKeysUp();
    auto play = blankPlay();
    openCells(play->grid, 10, 10, 19, 19);
    putPlayer(*play, 12, 12);
    putGoal(*play, 17, 17);
    for (int slot = 0; slot < 5; ++slot) {
        // The enemies stand at (11, 15), (13, 15), (15, 15), (17, 15) and (19, 15). Cases below
        // that kill or move an enemy clear exactly these cells.
        putEnemy(*play, slot, 11 + 2 * slot, 15);
    }
    // Ten floors left passes and eleven is reported, as the cases below show.
    play->floorsLeft = 10;
    play->turn = TURN_PLAYER;
    return play;
}

// Sets the moving flag and the offsets of an actor in the middle of a step. For the player, the
// case must also set the moving turn, or the turn check fires first.
void glide(Actor& actor, int ox, int oy) {
    actor.ox = ox;
    actor.oy = oy;
    actor.moving = 1;
}

struct Case {
    const char* what;
    std::function<void(Play&)> change;
    const char* reported;  // empty for a scene that is still sound
};

// Names the case in test listings instead of its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class PlayInvariants : public ::testing::TestWithParam<Case> {};

TEST_P(PlayInvariants, ReportedOnlyWhenBroken) {
    auto play = soundPlay();
    GetParam().change(*play);
    const std::string wrong = brokenInvariant(*play);
    // An empty fragment means the change must leave the scene sound; otherwise the fragment only
    // has to appear somewhere in the report, not match it whole.
    if (*GetParam().reported == '\0') {
        EXPECT_EQ(wrong, "");
    } else {
        EXPECT_NE(wrong.find(GetParam().reported), std::string::npos) << "got: " << wrong;
    }
}

const Case CASES[] = {
    {"at rest", [](Play&) {}, ""},
    {"gliding onto the goal, whose cell keeps its code",
     [](Play& p) {
         // Clearing the player's old code while the goal cell keeps its code leaves zero player
         // codes, which passes only because the player now stands on the goal.
         p.grid.setCell(12, 12, CELL_FLOOR);
         p.player.setPos(17, 17);
         glide(p.player, 0, 0);
         p.turn = TURN_MOVING;
     },
     ""},
    {"an enemy in the frame of its step", [](Play& p) { glide(p.enemies[0], -64, 64); }, ""},
    {"code 4", [](Play& p) { p.grid.setCell(15, 15, 4); }, "holds code 4"},
    {"code -2", [](Play& p) { p.grid.setCell(15, 15, -2); }, "holds code -2"},
    {"an open ring cell", [](Play& p) { p.grid.setCell(0, 5, CELL_FLOOR); }, "ring cell (0, 5)"},
    {"a second goal code", [](Play& p) { p.grid.setCell(18, 18, CELL_GOAL); }, "2 goal codes"},
    {"no player code", [](Play& p) { p.grid.setCell(12, 12, CELL_FLOOR); }, "0 player codes"},
    {"a stray player code", [](Play& p) { p.grid.setCell(14, 14, CELL_PLAYER); }, "2 player codes"},
    {"a stray enemy code", [](Play& p) { p.grid.setCell(18, 11, CELL_ENEMY); }, "6 enemy codes"},
    {"an enemy on floor code", [](Play& p) { p.grid.setCell(11, 15, CELL_FLOOR); },
     "enemy 0 stands at (11, 15) on code 0"},
    {"two enemies on one cell", [](Play& p) { p.enemies[1].setPos(11, 15); },
     "enemy 1 shares cell"},
    {"an enemy on the player", [](Play& p) { p.enemies[2].setPos(12, 12); }, "enemy 2 shares cell"},
    {"an enemy on the goal", [](Play& p) { p.enemies[3].setPos(17, 17); }, "enemy 3 shares cell"},
    {"an offset off the grid of 4",
     [](Play& p) {
         // 6 is within the limit of 60 but not a multiple of 4.
         glide(p.player, 6, 0);
         p.turn = TURN_MOVING;
     },
     "the player has offset 6"},
    {"the player still at 64 after a frame",
     [](Play& p) {
         // -64 is a whole cell: allowed for an enemy, but one glide step past the player's limit
         // of 60.
         glide(p.player, 0, -64);
         p.turn = TURN_MOVING;
     },
     "the player has offset -64"},
    {"an enemy beyond 64", [](Play& p) { glide(p.enemies[4], 68, 0); }, "enemy 4 has offset 68"},
    {"a goal that glides", [](Play& p) { glide(p.goal, 4, 0); }, "the goal has offset 4"},
    {"an offset at rest", [](Play& p) { p.enemies[1].oy = 8; }, "moving flag 0"},
    {"a player on the ring", [](Play& p) { p.player.setPos(0, 12); }, "outside"},
    {"the enemies' turn", [](Play& p) { p.turn = TURN_ENEMY; }, "ends in turn 2"},
    {"a moving turn at rest", [](Play& p) { p.turn = TURN_MOVING; }, "turn 1 while"},
    {"eleven floors left", [](Play& p) { p.floorsLeft = 11; }, "floorsLeft is 11"},
    {"floors left below 0", [](Play& p) { p.floorsLeft = -1; }, "floorsLeft is -1"},
    {"a gap among the alive slots",
     [](Play& p) {
         // Slot 2's cell is cleared as well, so the rest of the scene stays consistent and the gap
         // before alive slot 3 is the only fault.
         p.enemies[2].alive = 0;
         p.grid.setCell(15, 15, CELL_FLOOR);
     },
     "enemy 3 has alive flag 1 after 2"},
    {"four enemies",
     [](Play& p) {
         // Slot 4 is the last alive slot, so no gap appears. Its cell is cleared so the codes
         // match four enemies, and the shortfall below five is what gets reported.
         p.enemies[4].alive = 0;
         p.grid.setCell(19, 15, CELL_FLOOR);
     },
     "only 4 enemies"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PlayInvariants, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // The test name keeps only the letters and digits of the description,
                             // since gtest accepts only alphanumerics and underscores in parameter
                             // names.
                             std::string name;
                             for (const char* c = info.param.what; *c != '\0'; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) {
                                     name += *c;
                                 }
                             }
                             return name;
                         });

}  // namespace
