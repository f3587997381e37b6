#pragma once

// A recording test double of the kit behind platform/Platform.h.
// It records every call in order and answers from scripts that a test sets up.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/Platform.h"

struct KitCall {
    std::string op;
    std::vector<long long> args;
    std::string text;  // DrawTextAt's text, DrawTextFormatted's formatted text, the caption

    bool operator==(const KitCall&) const = default;
};

using KeyBoard = std::array<unsigned char, 256>;

struct FakeKit {
    // What happened.
    bool recording = true;
    std::vector<KitCall> calls;
    int presents = 0;

    // Answers.
    int startResult = 0;
    // ProcessMessage answers, one per call; 0 once they run out, unless quitWhenScriptsEnd.
    std::deque<int> processResults;
    // When set, ProcessMessage asks it instead (its argument: the number of earlier calls).
    std::function<int(int)> processMessage;
    // Key boards for ReadKeyStates, one per call; all keys up once they run out.
    std::deque<KeyBoard> keyFrames;
    // When set, ReadKeyStates asks it instead (its argument: the number of earlier calls).
    std::function<void(int, unsigned char*)> keySource;
    // ReadMouseButtons answers, one per call; 0 once they run out.
    std::deque<int> mouseAnswers;
    std::function<int(int)> mouseSource;

    // The clock: readings are taken from `clockReadings` while it has any, else `now`.
    // WaitMilliseconds moves `now` on by its argument.
    std::uint32_t now = 0;
    std::deque<std::uint32_t> clockReadings;

    // Random numbers: scripted {n, answer} pairs, or the real generator.
    struct Draw {
        int n;
        int answer;
    };
    bool realRandom = false;
    std::deque<Draw> scriptedDraws;
    std::mt19937 generator;
    int draws = 0;
    // When set, SeedRandom seeds with this instead of its argument.
    bool overrideSeed = false;
    std::uint32_t seed = 5489;

    int keyReads = 0;
    int mouseReads = 0;
    int processCalls = 0;

    void record(std::string op, std::vector<long long> args, std::string text = {});
};

// The one double; reset() before each test.
FakeKit& kit();
void resetKit();

// Script helpers.
KeyBoard keysDown(std::initializer_list<int> scanCodes);
void scriptDraws(std::initializer_list<FakeKit::Draw> draws);
void scriptDraws(const std::vector<FakeKit::Draw>& draws);
void useRealRandom(std::uint32_t seed);

// The recorded calls of one operation, and the names of all recorded operations in order.
std::vector<KitCall> callsTo(const std::string& op);
std::vector<std::string> opSequence();
