/*
 * Plays the real program as a user would. GameProcess runs and pauses it, the X client presses
 * keys and takes screenshots, and the presents counter tells how many frames have been drawn.
 * Waits poll the screenshots or that counter under time limits. Frame-by-frame reading pauses the
 * game, reads a still frame, and lets it run only as far as the next present. startPlaying comes
 * first, because the other methods use the game and window it sets, and the map and step it keeps
 * are what the tests then play.
 */
#include "tests/window/PlayWindow.h"

#include <X11/keysym.h>
#include <signal.h>

#include "tests/window/PlayView.h"
#include "tests/window/ViewScroll.h"

// stepOntoFloor tries these in order, so up is chosen whenever it is open and readable.
const Step STEPS[4] = {
    {XK_Up, 0, -1, "up"},
    {XK_Right, 1, 0, "right"},
    {XK_Left, -1, 0, "left"},
    {XK_Down, 0, 1, "down"},
};

namespace {

constexpr int PLAY_ATTEMPTS = 5;
// Enemies glide for 16 frames after their step; a view unchanged over more than that is at rest.
constexpr long REST_FRAMES = 20;
// A step is over 16 frames after it begins; a few more make sure of its end.
constexpr long STEP_FRAMES_TO_RECORD = 24;
constexpr long KEY_UP_FRAMES = 3;
// Time limits only bound a hang.
constexpr Milliseconds SCREEN_TIMEOUT = 20s;
constexpr Milliseconds STEP_TIMEOUT = 20s;
// Frames that the view may stay still after the key went down, before the step is given up.
constexpr long FRAMES_TO_BEGIN = 120;

}  // namespace

// This is the first of STEPS whose target cell is on the grid, is floor in the map, and has a
// scroll that scrollReadable can measure in `rest`. A wall, an enemy or the goal next to the
// player rules that direction out.
std::optional<Step> stepOntoFloor(const FloorMap& map, const Screenshot& rest) {
    for (const Step& s : STEPS) {
        const int x = map.playerX + s.dx;
        const int y = map.playerY + s.dy;
        if (map.onGrid(x, y) && map.at(x, y) == MapCell::Floor &&
            scrollReadable(rest, s.dx, s.dy)) {
            return s;
        }
    }
    return std::nullopt;
}

std::string quitName(Quit quit) {
    switch (quit) {
        case Quit::CloseWindow:
            return "CloseWindow";
        case Quit::Sigterm:
            return "Sigterm";
        case Quit::Sigint:
            return "Sigint";
    }
    return "";
}

// GoogleTest calls PrintTo to print a test parameter, so failures show the Quit by its name.
void PrintTo(Quit quit, std::ostream* out) {
    *out << quitName(quit);
}

bool PlayWindowTest::startPlaying(const GameOptions& how) {
    game = std::make_unique<GameProcess>(how);
    window = waitForTitle(*game);
    // A window of 0 is taken to mean that no title was seen.
    if (window == 0) {
        return false;
    }
    for (int attempt = 0; attempt < PLAY_ATTEMPTS; ++attempt) {
        // Each attempt starts a fresh game from the title, and its map is read before anything
        // moves the player.
        if (!holdKeyUntil(XK_z, showsPlayerSquare, SCREEN_TIMEOUT)) {
            ADD_FAILURE() << "Z on the title shows no play screen";
            return false;
        }
        const std::optional<Screenshot> rest = restingView();
        const std::optional<FloorMap> found = readMap();
        if (!rest || !found) {
            return false;
        }
        // Red text cannot be seen on the goal's red, a player boxed in cannot step, and a view
        // plain along every open step does not show how far it has scrolled.
        const std::optional<Step> open = stepOntoFloor(*found, *rest);
        if (open && counterBackground(*rest) != VIEW_GOAL) {
            map = *found;
            step = *open;
            return true;
        }
        // An unsuitable game is left for the title, so the next attempt's Z opens another.
        if (!backToTitle()) {
            return false;
        }
    }
    ADD_FAILURE() << "no game out of " << PLAY_ATTEMPTS << " to play in";
    return false;
}

bool PlayWindowTest::backToTitle() {
    if (!holdKeyUntil(XK_z, showsTitle, SCREEN_TIMEOUT)) {
        ADD_FAILURE() << "Z during play does not lead to the title";
        return false;
    }
    return true;
}

bool PlayWindowTest::newGame() {
    return backToTitle() && holdKeyUntil(XK_z, showsPlayerSquare, SCREEN_TIMEOUT);
}

std::optional<Screenshot> PlayWindowTest::holdKeyUntil(
    KeySym key, const std::function<bool(const Screenshot&)>& shows, Milliseconds timeout) {
    std::optional<Screenshot> seen;
    // The key stays down through all the polling. If time runs out, `seen` stays empty, because
    // the result of waitUntil itself is not used.
    client.pressKey(key);
    waitUntil(
        [&] {
            Screenshot shot = client.screenshot(window);
            if (!shows(shot)) {
                return false;
            }
            seen = std::move(shot);
            return true;
        },
        timeout);
    client.releaseKey(key);
    // The game sees the key up before anything presses it again.
    waitFrames(KEY_UP_FRAMES, SCREEN_TIMEOUT);
    return seen;
}

std::optional<FloorMap> PlayWindowTest::readMap() {
    const std::optional<Screenshot> shot = holdKeyUntil(XK_c, showsMapCorner, SCREEN_TIMEOUT);
    if (!shot) {
        // A fresh screenshot is kept, not the one from polling, to show what was on screen instead
        // of the map.
        keep(client.screenshot(window), "no-map");
        ADD_FAILURE() << "holding C shows no map"
                      << (game->running() ? "" : "; the game has ended: " + game->errorOutput());
        return std::nullopt;
    }
    // The view must be back before the map is parsed, so the caller's next screenshot is not still
    // the map.
    if (!waitUntil([&] { return showsPlayerSquare(client.screenshot(window)); }, SCREEN_TIMEOUT)) {
        ADD_FAILURE() << "the view does not come back once C is let go";
        return std::nullopt;
    }
    std::string why;
    std::optional<FloorMap> found = readFloorMap(*shot, why);
    if (!found) {
        keep(*shot, "unreadable-map");
        ADD_FAILURE() << "the map cannot be read: " << why;
    }
    return found;
}

std::optional<Screenshot> PlayWindowTest::restingView() {
    std::optional<Screenshot> rest;
    const bool found = waitUntil(
        [&] {
            const Screenshot before = client.screenshot(window);
            // Two screenshots taken 20 frames apart must be equal; if the frames are late, this
            // round gives false, just as a view that changed does.
            if (!waitFrames(REST_FRAMES, STEP_TIMEOUT)) {
                return false;
            }
            Screenshot after = client.screenshot(window);
            // Still, and the view: a busy game may show the map of a C let go a while longer.
            if (after.pixels != before.pixels || !showsPlayerSquare(after)) {
                return false;
            }
            rest = std::move(after);
            return true;
        },
        SCREEN_TIMEOUT);
    if (!found) {
        ADD_FAILURE() << "the view never comes to rest";
    }
    return rest;
}

bool PlayWindowTest::waitFrames(long frames, Milliseconds timeout) {
    // The target counts from now: with 100 frames presented and `frames` at 20, this waits until
    // there are 120.
    const long target = presents.count() + frames;
    return waitUntil([&] { return presents.count() >= target; }, timeout);
}

std::optional<StillFrame> PlayWindowTest::nextFrame(long after) {
    // Polls every millisecond so the game is paused close to the present. The pause is tried even
    // when nothing was presented.
    game->resume();
    const bool presented = waitUntil([&] { return presents.count() > after; }, STEP_TIMEOUT, 1ms);
    if (!game->pause() || !presented) {
        return std::nullopt;
    }
    return readStillFrame(presents, client, window);
}

std::optional<StillFrame> PlayWindowTest::pressStopped(KeySym key) {
    std::optional<StillFrame> frame;
    // If pausing fails, the key is still pressed but no frame comes back, so the callers' loops
    // never run and they let the key go.
    if (game->pause()) {
        frame = readStillFrame(presents, client, window);
    }
    client.pressKey(key);
    return frame;
}

std::vector<ScrollSample> PlayWindowTest::recordStep(const Step& s, const Screenshot& rest) {
    std::vector<ScrollSample> samples;
    // The scrolls are measured once the game runs again.
    std::vector<StillFrame> frames;
    std::optional<long> moved;  // the frames presented when the view was first seen moving
    // If the key goes down at 500 presents and the view first differs at 503, frames are read
    // until one at 527 or later. If the view never changes, reading stops at 620.
    std::optional<StillFrame> frame = pressStopped(s.key);
    const long pressed = frame ? frame->presents : 0;
    while (frame && (moved ? frame->presents < *moved + STEP_FRAMES_TO_RECORD
                           : frame->presents < pressed + FRAMES_TO_BEGIN)) {
        frame = nextFrame(frame->presents);
        if (frame && !moved && frame->shot.pixels != rest.pixels) {
            client.releaseKey(s.key);
            moved = frame->presents;
        }
        if (frame) {
            frames.push_back(*frame);
        }
    }
    // A step that never began still needs its key released.
    if (!moved) {
        client.releaseKey(s.key);
    }
    // The game is resumed in every case, since nextFrame leaves it paused.
    game->resume();
    for (const StillFrame& f : frames) {
        samples.push_back({f.presents, viewScroll(rest, f.shot, s.dx, s.dy)});
    }
    return samples;
}

void PlayWindowTest::expectStepUnderWay(const Screenshot& rest, const Screenshot& shot) {
    const std::optional<int> scroll = viewScroll(rest, shot, step.dx, step.dy);
    if (!scroll) {
        // Both pictures are kept before the assertion, which returns from this method when it
        // fails.
        keep(rest, "rest");
        keep(shot, "under-way");
    }
    ASSERT_TRUE(scroll) << "the view is not the view moved " << step.name;
    EXPECT_GT(*scroll, 0) << "before the step";
    EXPECT_LT(*scroll, VIEW_CELL_PIXELS) << "after the step";
}

std::optional<Screenshot> PlayWindowTest::beginStep(const Step& s, const Screenshot& rest,
                                                    const std::function<void()>& then) {
    std::optional<Screenshot> moving;
    std::optional<StillFrame> frame = pressStopped(s.key);
    const long pressed = frame ? frame->presents : 0;
    while (frame && frame->presents < pressed + FRAMES_TO_BEGIN) {
        frame = nextFrame(frame->presents);
        // The first frame unlike `rest` ends the loop, and the game is still paused there, so
        // `then` acts while that frame is on screen.
        if (frame && frame->shot.pixels != rest.pixels) {
            moving = std::move(frame->shot);
            break;
        }
    }
    client.releaseKey(s.key);
    if (moving) {
        then();
    }
    game->resume();
    return moving;
}

std::optional<Screenshot> PlayWindowTest::beginStepAndLeave(const Step& s, const Screenshot& rest,
                                                            Window other, long& from) {
    // `from` is written only when the step began, because `then` runs only then.
    return beginStep(s, rest, [&] { from = leaveFor(*game, other); });
}

void PlayWindowTest::quit(Quit how) {
    // This only starts the quit; callers wait for the exit themselves.
    switch (how) {
        case Quit::CloseWindow:
            client.requestClose(window);
            break;
        case Quit::Sigterm:
            game->signal(SIGTERM);
            break;
        case Quit::Sigint:
            game->signal(SIGINT);
            break;
    }
}
