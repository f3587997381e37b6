#pragma once

// A small player for whole-game tests. It runs inside the recording double: after each frame it
// reads the screen from the recorded calls (the title text, the clear text, or the floor counter
// and the whole-floor map that C shows) and queues the key snapshot of the next frame. It keeps
// C held so that every play frame shows the map, walks to the goal along a shortest path, steps
// aside and back while enemies block the way, and starts a new game when the goal cannot be
// reached. Once it has seen the clear screen it presses Z and stops on the title.

#include <array>
#include <vector>

#include "tests/support/FakeKit.h"

class TestBot {
  public:
    // Call once per frame, after the frame; false once the bot is done (or has given up).
    bool afterFrame();

    int frames = 0;
    int gamesStarted = 0;
    int playFramesWithoutPlayerSquare = 0;
    bool sawClear = false;
    bool backOnTitle = false;
    // The floor counter as the last game showed it, each value once.
    std::vector<int> countersOfLastGame;

    static constexpr int MAX_FRAMES = 200000;
    static constexpr int MAX_GAMES = 100;

  private:
    enum class Screen { Title, Play, Clear, Other };

    struct Floor {
        std::array<std::array<int, 30>, 50> green{};  // map greens by column and row
        int px = -1;
        int py = -1;
        int gx = -1;
        int gy = -1;
    };

    Screen readScreen() const;
    void readCounter();
    bool readMap(Floor& floor) const;
    KeyBoard playKeys(const Floor& floor);
    KeyBoard pressZ() const;
    void queue(const KeyBoard& keys);

    KeyBoard last{};
    Screen previous = Screen::Other;
};
