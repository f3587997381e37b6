#pragma once

// Which scene ran a frame, told from what it drew: the title and the clear scene each draw
// their one text, the play scene its floor counter.

#include <optional>
#include <vector>

#include "tests/support/FakeKit.h"

enum class Screen { None, Title, Play, Clear };

struct ScreenReading {
    Screen screen = Screen::None;
    int scenesDrawn = 0;         // texts of any scene; exactly one in a sound frame
    std::optional<int> counter;  // the floor counter a play frame shows, if it reads as one
};

ScreenReading readScreen(const std::vector<KitCall>& calls);

const char* screenName(Screen screen);
