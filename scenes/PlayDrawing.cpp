#include "app/KeyTracker.h"
#include "platform/Platform.h"
#include "scenes/Play.h"

namespace {

constexpr int CELL_PIXELS = 64;

// The player's square is fixed with its top-left corner at the screen's centre.
constexpr int PLAYER_LEFT = 320;
constexpr int PLAYER_TOP = 256;

constexpr int COUNTER_LEFT = 10;
constexpr int COUNTER_TOP = 10;

}  // namespace

// Later items cover earlier ones: view, goal, enemies, player, counter, then the map.
void Play::draw() {
    grid.drawView(player.getX(), player.getY(), player.ox, player.oy);
    drawActor(player, goal, MakeColorCode(255, 0, 0));
    drawEnemies();
    DrawRectangle(PLAYER_LEFT, PLAYER_TOP, PLAYER_LEFT + CELL_PIXELS, PLAYER_TOP + CELL_PIXELS,
                  MakeColorCode(0, 0, 255), 1);
    // "F%d階" in Shift-JIS.
    DrawTextFormatted(COUNTER_LEFT, COUNTER_TOP, MakeColorCode(255, 0, 0), "F%d\x8a\x4b",
                      floorsLeft);
    // Held, not newly pressed: the map shows from the second frame of holding C.
    if (keyIs(KEY_C, KEY_HELD)) {
        grid.drawFullMap(player.getX(), player.getY());
    }
}

// The actor moves with the view (the viewer's offset added) and is drawn back towards the cell
// it came from (its own offset subtracted). The kit clips squares that fall off the screen.
void Play::drawActor(const Actor& viewer, const Actor& actor, ColorCode color) {
    const int dx = viewer.getX() - actor.getX();
    const int dy = viewer.getY() - actor.getY();
    const int x1 = PLAYER_LEFT - dx * CELL_PIXELS + viewer.ox - actor.ox;
    const int y1 = PLAYER_TOP - dy * CELL_PIXELS + viewer.oy - actor.oy;
    DrawRectangle(x1, y1, x1 + CELL_PIXELS, y1 + CELL_PIXELS, color, 1);
}

void Play::drawEnemies() {
    for (const Enemy& enemy : enemies) {
        if (enemy.alive) {
            drawActor(player, enemy, MakeColorCode(0, 255, 0));
        }
    }
}
