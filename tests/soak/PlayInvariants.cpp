/*
 * Checks a play scene at the end of a frame and returns a sentence naming the first broken rule,
 * or an empty string. brokenInvariant first takes a census of the grid, which records the cells
 * holding goal, player and enemy codes and stops at the first out-of-range code or open ring cell.
 * It then checks the turn and floor counter, then the player and goal against the census, and
 * finally the enemy slots. Each check returns at its first finding, so when several rules are
 * broken, this order decides which one is reported.
 */
#include "tests/soak/PlayInvariants.h"

#include <vector>

namespace {

// An enemy's offset may reach a whole cell, 64, in the frame its step starts.
constexpr int CELL_OFFSET = 64;
// The frame that starts the player's step already shrinks its offset to 60.
constexpr int PLAYER_OFFSET = 60;
// Offsets move in steps of 4, so a legal offset is a multiple of 4 within its limit: 60 passes for
// the player, 62 does not.
constexpr int GLIDE_STEP = 4;
constexpr int FEWEST_ENEMIES = 5;

struct Cell {
    int x;
    int y;
    bool operator==(const Cell&) const = default;
};

// The cells that hold the actors' codes, and the first cell with a code it must not hold.
struct Census {
    std::vector<Cell> goals;
    std::vector<Cell> players;
    std::vector<Cell> enemies;
    // Empty until count finds a bad code; takeCensus stops scanning as soon as it is set.
    std::string wrong;
};

Cell cellOf(const Actor& actor) {
    return {actor.getX(), actor.getY()};
}

std::string text(Cell cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

bool onRing(Cell cell) {
    return cell.x == 0 || cell.y == 0 || cell.x == GRID_COLUMNS - 1 || cell.y == GRID_ROWS - 1;
}

bool inside(Cell cell) {
    return cell.x >= 0 && cell.y >= 0 && cell.x < GRID_COLUMNS && cell.y < GRID_ROWS;
}

// A ring cell reaches here with any code and passes only as a wall. An inner cell reaches here
// only with a goal, player or enemy code, or a code outside the range from CELL_GOAL to
// CELL_ENEMY.
void count(Census& census, Cell cell, int code) {
    if (code < CELL_GOAL || code > CELL_ENEMY) {
        census.wrong = "cell " + text(cell) + " holds code " + std::to_string(code);
    } else if (onRing(cell) && code != CELL_WALL) {
        census.wrong = "ring cell " + text(cell) + " holds code " + std::to_string(code);
    } else if (code == CELL_GOAL) {
        census.goals.push_back(cell);
    } else if (code == CELL_PLAYER) {
        census.players.push_back(cell);
    } else if (code == CELL_ENEMY) {
        census.enemies.push_back(cell);
    }
}

Census takeCensus(const FloorGrid& grid) {
    Census census;
    // The scan runs column by column, so among several faults the one with the smallest x, then
    // the smallest y, is reported.
    for (int x = 0; x < GRID_COLUMNS && census.wrong.empty(); ++x) {
        for (int y = 0; y < GRID_ROWS && census.wrong.empty(); ++y) {
            const int code = grid.cellAt(x, y);
            // Floor and wall inside the ring are most of the grid and need no more look.
            const bool inner = x > 0 && y > 0 && x < GRID_COLUMNS - 1 && y < GRID_ROWS - 1;
            if (!inner || (code != CELL_FLOOR && code != CELL_WALL)) {
                count(census, {x, y}, code);
            }
        }
    }
    return census;
}

// offsetLimit bounds both offsets in both directions; a limit of 0 forbids any glide, as for the
// goal.
std::string badActor(const Actor& actor, const std::string& name, int offsetLimit) {
    const Cell cell = cellOf(actor);
    if (!inside(cell) || onRing(cell)) {
        return name + " stands at " + text(cell) + ", outside the grid's open part";
    }
    for (const int offset : {actor.ox, actor.oy}) {
        if (offset % GLIDE_STEP != 0 || offset < -offsetLimit || offset > offsetLimit) {
            return name + " has offset " + std::to_string(offset);
        }
    }
    // The moving flag must be 0 or 1, and an actor at rest must sit exactly on its cell. A moving
    // actor with both offsets 0 still passes.
    if (actor.moving > 1 || (!actor.moving && (actor.ox != 0 || actor.oy != 0))) {
        return name + " has moving flag " + std::to_string(actor.moving) + " with offsets " +
               std::to_string(actor.ox) + ", " + std::to_string(actor.oy);
    }
    return {};
}

std::string badTurn(const Play& play) {
    // A frame may end on the player's turn or in the middle of a move; any other turn value,
    // TURN_ENEMY included, is reported.
    if (play.turn != TURN_PLAYER && play.turn != TURN_MOVING) {
        return "the frame ends in turn " + std::to_string(play.turn);
    }
    // The moving turn and the player's moving flag must agree: both set or both clear.
    if ((play.turn == TURN_MOVING) != (play.player.moving != 0)) {
        return "turn " + std::to_string(play.turn) + " while the player's moving flag is " +
               std::to_string(play.player.moving);
    }
    if (play.floorsLeft < 0 || play.floorsLeft > FLOORS_PER_GAME) {
        return "floorsLeft is " + std::to_string(play.floorsLeft);
    }
    return {};
}

// While the player glides onto the goal, the cell keeps the goal's code.
std::string badPlayerAndGoal(const Play& play, const Census& census) {
    if (std::string wrong = badActor(play.player, "the player", PLAYER_OFFSET); !wrong.empty()) {
        return wrong;
    }
    if (std::string wrong = badActor(play.goal, "the goal", 0); !wrong.empty()) {
        return wrong;
    }
    const Cell goal = cellOf(play.goal);
    // There must be exactly one goal code, and it must sit at the goal actor's cell.
    if (census.goals != std::vector<Cell>{goal}) {
        return std::to_string(census.goals.size()) + " goal codes with the goal at " + text(goal);
    }
    const Cell player = cellOf(play.player);
    // When the player stands on the goal's cell, that cell still shows the goal code, so no player
    // code is expected anywhere. Otherwise exactly one player code is expected, at the player's
    // cell.
    const std::vector<Cell> expected =
        player == goal ? std::vector<Cell>{} : std::vector<Cell>{player};
    if (census.players != expected) {
        return std::to_string(census.players.size()) + " player codes with the player at " +
               text(player);
    }
    return {};
}

std::string badEnemy(const Play& play, int slot, std::vector<Cell>& taken) {
    const Enemy& enemy = play.enemies[slot];
    const std::string name = "enemy " + std::to_string(slot);
    if (std::string wrong = badActor(enemy, name, CELL_OFFSET); !wrong.empty()) {
        return wrong;
    }
    const Cell cell = cellOf(enemy);
    // taken starts with the player and the goal and gains each enemy once it is checked, so any
    // two actors sharing a cell are caught, and the later enemy slot is the one named.
    for (const Cell& other : taken) {
        if (other == cell) {
            return name + " shares cell " + text(cell) + " with another actor";
        }
    }
    taken.push_back(cell);
    const int code = play.grid.cellAt(cell.x, cell.y);
    if (code != CELL_ENEMY) {
        return name + " stands at " + text(cell) + " on code " + std::to_string(code);
    }
    return {};
}

// The alive slots come first, five to ten of them.
std::string badEnemies(const Play& play, const Census& census) {
    std::vector<Cell> taken = {cellOf(play.player), cellOf(play.goal)};
    int alive = 0;
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        const unsigned char flag = play.enemies[slot].alive;
        // Alive flags must be 0 or 1 and packed at the front. With slots 0 and 1 alive and slot 2
        // dead, an alive slot 3 fails because alive is 2, not 3.
        if (flag > 1 || (flag && alive != slot)) {
            return "enemy " + std::to_string(slot) + " has alive flag " + std::to_string(flag) +
                   " after " + std::to_string(alive) + " alive slots";
        }
        if (flag) {
            ++alive;
            if (std::string wrong = badEnemy(play, slot, taken); !wrong.empty()) {
                return wrong;
            }
        }
    }
    if (alive < FEWEST_ENEMIES) {
        return "only " + std::to_string(alive) + " enemies alive";
    }
    // Every alive enemy has already been found on its own enemy code, so a surplus of enemy codes
    // here means a stray code somewhere else on the grid.
    if (census.enemies.size() != static_cast<std::size_t>(alive)) {
        return std::to_string(census.enemies.size()) + " enemy codes for " + std::to_string(alive) +
               " enemies";
    }
    return {};
}

}  // namespace

std::string brokenInvariant(const Play& play) {
    // The census comes first, so a bad cell code is reported before any actor check reads that
    // cell.
    const Census census = takeCensus(play.grid);
    if (!census.wrong.empty()) {
        return census.wrong;
    }
    if (std::string wrong = badTurn(play); !wrong.empty()) {
        return wrong;
    }
    if (std::string wrong = badPlayerAndGoal(play, census); !wrong.empty()) {
        return wrong;
    }
    return badEnemies(play, census);
}
