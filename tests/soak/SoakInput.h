#pragma once

// Seeded random input, one frame at a time: the keys the game reads and both mouse buttons, in
// runs of frames that each keep one style: nothing down, long holds, rapid presses, mashing, or
// every key of the keyboard at once.

#include <array>
#include <cstdint>
#include <random>

#include "tests/support/FakeKit.h"

class SoakInput {
  public:
    explicit SoakInput(std::uint32_t seed);

    // Moves on to the next frame. While a screen waits for Z, Z comes within a few frames;
    // during play it is one key among the others, pressed seldom, so that games last.
    void advance(bool waitingForZ);

    KeyBoard keys() const;
    int mouse() const;

    // For the soak's own choices, from the same seeded sequence.
    bool oneIn(int n);
    int between(int low, int high);

    // The inputs the game reads: Z, X, C, the four arrows, then the two mouse buttons.
    static constexpr int INPUTS = 9;

  private:
    enum class Style { Quiet, Holds, Rapid, Mash, Everything };

    void startRun();
    void runFrame();
    void pressZSoon();

    std::mt19937 random;
    Style style = Style::Quiet;
    int framesLeft = 0;
    int frameOfRun = 0;
    int period = 1;
    std::array<bool, INPUTS> chosen{};
    std::array<bool, INPUTS> down{};
};
