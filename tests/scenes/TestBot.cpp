/*
 * Drives whole-game tests by reading each frame's recorded calls and queuing the next key
 * snapshot. afterFrame classifies the screen. On a play screen it collects the floor counter and
 * decodes the map into a Floor of greens, from which playKeys picks a step by breadth-first
 * search. The field last lets pressZ release Z between presses, and previous lets afterFrame count
 * a game on its first play frame.
 */
#include "tests/scenes/TestBot.h"

#include <deque>
#include <string>

#include "app/KeyTracker.h"

namespace {

const std::string TITLE_TEXT = "\x83\x5e\x83\x43\x83\x67\x83\x8b";
const std::string CLEAR_TEXT = "\x83\x51\x81\x5b\x83\x80\x83\x4e\x83\x8a\x83\x41\x81\x49";

// The map is 50 columns by 30 rows, the same bounds used by inside and by the search arrays.
constexpr int MAP_CELLS = 50 * 30;
constexpr long long WALL_GREEN = 255;
constexpr long long ENEMY_GREEN = 253;
constexpr long long GOAL_GREEN = 1;
constexpr long long BLUE = 0x0000ff;

struct Direction {
    int dx;
    int dy;
    int key;
};

// The same order as the player's arrow priority, so ties in the search resolve Up, Right, Left,
// Down.
constexpr Direction DIRECTIONS[] = {
    {0, -1, KEY_UP_ARROW},
    {1, 0, KEY_RIGHT_ARROW},
    {-1, 0, KEY_LEFT_ARROW},
    {0, 1, KEY_DOWN_ARROW},
};

bool inside(int x, int y) {
    return x >= 0 && x < 50 && y >= 0 && y < 30;
}

// The key of the first step of a shortest orthogonal path from (px, py) to (gx, gy), or -1.
template <typename Open>
int firstStepTowards(int px, int py, int gx, int gy, Open open) {
    // -2 marks unvisited cells and -1 the start; every other cell inherits the key its path began
    // with, so a goal two cells to the right gets KEY_RIGHT_ARROW from its neighbour.
    std::array<std::array<int, 30>, 50> firstKey;
    for (auto& column : firstKey) {
        column.fill(-2);
    }
    std::deque<std::array<int, 2>> frontier;
    firstKey[px][py] = -1;
    frontier.push_back({px, py});
    while (!frontier.empty()) {
        const auto [x, y] = frontier.front();
        frontier.pop_front();
        if (x == gx && y == gy) {
            return firstKey[x][y];
        }
        for (const Direction& d : DIRECTIONS) {
            const int nx = x + d.dx;
            const int ny = y + d.dy;
            if (inside(nx, ny) && firstKey[nx][ny] == -2 && open(nx, ny)) {
                firstKey[nx][ny] = firstKey[x][y] == -1 ? d.key : firstKey[x][y];
                frontier.push_back({nx, ny});
            }
        }
    }
    return -1;
}

}  // namespace

bool TestBot::afterFrame() {
    ++frames;
    const Screen screen = readScreen();
    // Computed before the screen is read, so a frame past a limit still queues its keys.
    bool goOn = frames < MAX_FRAMES && gamesStarted <= MAX_GAMES;
    if (screen == Screen::Title) {
        if (sawClear) {
            backOnTitle = true;
            goOn = false;
        }
        queue(pressZ());
    } else if (screen == Screen::Clear) {
        sawClear = true;
        queue(pressZ());
    } else if (screen == Screen::Play) {
        // A game is counted on the frame the play screen first appears, and that frame also resets
        // the counters.
        if (previous != Screen::Play) {
            ++gamesStarted;
            countersOfLastGame.clear();
        }
        readCounter();
        Floor floor;
        queue(readMap(floor) ? playKeys(floor) : keysDown({KEY_C}));
    } else {
        queue(keysDown({KEY_C}));
    }
    previous = screen;
    kit().calls.clear();
    return goOn;
}

TestBot::Screen TestBot::readScreen() const {
    // The first matching call decides, so a frame that draws the counter text reads as play unless
    // a title or clear text came before it.
    for (const KitCall& call : kit().calls) {
        if (call.op == "DrawTextAt" && call.text == TITLE_TEXT) {
            return Screen::Title;
        }
        if (call.op == "DrawTextAt" && call.text == CLEAR_TEXT) {
            return Screen::Clear;
        }
        if (call.op == "DrawTextFormatted") {
            return Screen::Play;
        }
    }
    return Screen::Other;
}

void TestBot::readCounter() {
    bool playerSquare = false;
    for (const KitCall& call : kit().calls) {
        if (call.op == "DrawRectangle" &&
            call.args == std::vector<long long>{320, 256, 384, 320, BLUE, 1}) {
            playerSquare = true;
        }
        if (call.op != "DrawTextFormatted") {
            continue;
        }
        // substr(1) drops the leading F and stoi stops at the first non-digit, so "F10" plus the
        // suffix gives 10; a value equal to the last stored one is skipped.
        const int counter = std::stoi(call.text.substr(1));
        if (countersOfLastGame.empty() || countersOfLastGame.back() != counter) {
            countersOfLastGame.push_back(counter);
        }
    }
    playFramesWithoutPlayerSquare += !playerSquare;
}

// The map's cells follow the counter text: 1500 squares column by column, then the player's.
bool TestBot::readMap(Floor& floor) const {
    const std::vector<KitCall>& calls = kit().calls;
    std::size_t i = 0;
    while (i < calls.size() && calls[i].op != "DrawTextFormatted") {
        ++i;
    }
    int cells = 0;
    for (++i; i < calls.size(); ++i) {
        if (calls[i].op != "DrawRectangle") {
            continue;
        }
        const std::vector<long long>& a = calls[i].args;
        // Map squares are 10 units apart: a square at (120, 50) is cell (12, 5).
        const int x = static_cast<int>(a[0] / 10);
        const int y = static_cast<int>(a[1] / 10);
        // Rectangle 1501 is the player's, and a colour other than BLUE makes the map unusable.
        if (cells == MAP_CELLS) {
            floor.px = x;
            floor.py = y;
            return a[4] == BLUE;
        }
        // Bits 8 to 15 of the colour code hold the green.
        const long long green = (a[4] >> 8) & 0xff;
        floor.green[x][y] = static_cast<int>(green);
        if (green == GOAL_GREEN) {
            floor.gx = x;
            floor.gy = y;
        }
        ++cells;
    }
    return false;
}

KeyBoard TestBot::playKeys(const Floor& floor) {
    KeyBoard keys = keysDown({KEY_C});
    auto free = [&](int x, int y) {
        return floor.green[x][y] != WALL_GREEN && floor.green[x][y] != ENEMY_GREEN;
    };
    auto notWall = [&](int x, int y) { return floor.green[x][y] != WALL_GREEN; };
    if (floor.gx < 0 || (floor.px == floor.gx && floor.py == floor.gy)) {
        return keys;  // gliding onto the goal
    }
    int key = firstStepTowards(floor.px, floor.py, floor.gx, floor.gy, free);
    // A path through enemies but not through walls means only enemies block; the first free
    // neighbour in DIRECTIONS order is taken.
    if (key < 0 && firstStepTowards(floor.px, floor.py, floor.gx, floor.gy, notWall) >= 0) {
        // Enemies block every way: step aside, which gives them a turn, and come back.
        for (const Direction& d : DIRECTIONS) {
            if (free(floor.px + d.dx, floor.py + d.dy)) {
                key = d.key;
                break;
            }
        }
    }
    if (key < 0) {
        return pressZ();  // the goal lies out of reach, or the player is boxed in
    }
    keys[static_cast<std::size_t>(key)] = 1;
    return keys;
}

// Z newly pressed in the next frame: it must be up in between.
KeyBoard TestBot::pressZ() const {
    // If Z was down in the last queued frame, this frame releases it, so the next call presses it
    // anew.
    return last[KEY_Z] ? keysDown({KEY_C}) : keysDown({KEY_C, KEY_Z});
}

void TestBot::queue(const KeyBoard& keys) {
    last = keys;
    kit().keyFrames.push_back(keys);
}
