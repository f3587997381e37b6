/*
 * Backs every platform call with one shared double that records the call and answers from a hook,
 * then a queued script, then a default. Hooks take precedence over scripts, and each call with a
 * hook or queue passes the count of earlier calls to its hook. Counters such as presents, draws
 * and reads advance whether or not recording is on.
 */
#include "tests/support/FakeKit.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>

#include "platform/RandomUpTo.h"

FakeKit& kit() {
    // A function-local static, built on first use and shared by every test in the process, hence
    // resetKit.
    static FakeKit instance;
    return instance;
}

void resetKit() {
    // Replaces everything, including hooks, queued scripts and the generator's state.
    kit() = FakeKit{};
}

void FakeKit::record(std::string op, std::vector<long long> args, std::string text) {
    // With recording off, calls are dropped but counters still move.
    if (recording) {
        calls.push_back(KitCall{std::move(op), std::move(args), std::move(text)});
    }
}

KeyBoard keysDown(std::initializer_list<int> scanCodes) {
    KeyBoard board{};
    for (int code : scanCodes) {
        board[static_cast<std::size_t>(code)] = 1;
    }
    return board;
}

// Draws are appended to any still queued, not replacing them.
void scriptDraws(std::initializer_list<FakeKit::Draw> draws) {
    scriptDraws(std::vector<FakeKit::Draw>(draws));
}

void scriptDraws(const std::vector<FakeKit::Draw>& draws) {
    kit().realRandom = false;
    kit().scriptedDraws.insert(kit().scriptedDraws.end(), draws.begin(), draws.end());
}

void useRealRandom(std::uint32_t seed) {
    kit().realRandom = true;
    kit().generator.seed(seed);
}

std::vector<KitCall> callsTo(const std::string& op) {
    std::vector<KitCall> found;
    for (const KitCall& call : kit().calls) {
        if (call.op == op) {
            found.push_back(call);
        }
    }
    return found;
}

std::vector<std::string> opSequence() {
    std::vector<std::string> ops;
    for (const KitCall& call : kit().calls) {
        ops.push_back(call.op);
    }
    return ops;
}

int ChangeWindowMode(int windowed) {
    kit().record("ChangeWindowMode", {windowed});
    return 0;
}

int SetWindowCaption(const char* caption) {
    kit().record("SetWindowCaption", {}, caption);
    return 0;
}

int SetScreenMode(int width, int height, int colorBits, int refreshRate) {
    kit().record("SetScreenMode", {width, height, colorBits, refreshRate});
    return 0;
}

int StartPlatform() {
    kit().record("StartPlatform", {});
    return kit().startResult;
}

int SetDrawTarget(int target) {
    kit().record("SetDrawTarget", {target});
    return 0;
}

int SetVSyncWait(int wait) {
    kit().record("SetVSyncWait", {wait});
    return 0;
}

int GetMilliseconds(int unused) {
    FakeKit& k = kit();
    // A queued reading also becomes now, so waits add onto it: readings {100} then
    // WaitMilliseconds(16) make the next read 116.
    std::uint32_t reading = k.now;
    if (!k.clockReadings.empty()) {
        reading = k.clockReadings.front();
        k.clockReadings.pop_front();
        k.now = reading;
    }
    k.record("GetMilliseconds", {unused, static_cast<long long>(reading)});
    return static_cast<int>(reading);
}

int SeedRandom(int seed) {
    FakeKit& k = kit();
    k.record("SeedRandom", {seed});
    // Lets a test keep its own seed whatever the program passes.
    k.generator.seed(k.overrideSeed ? k.seed : static_cast<std::uint32_t>(seed));
    return 0;
}

int GetRandomUpTo(int n) {
    FakeKit& k = kit();
    // Counted first, so the failure messages number draws from 1.
    ++k.draws;
    int answer = 0;
    if (k.realRandom) {
        answer = randomUpTo(k.generator, n);
    } else if (k.scriptedDraws.empty()) {
        // Out of script: the test fails and the answer is 0.
        ADD_FAILURE() << "GetRandomUpTo(" << n << ") called after the scripted draws ran out";
    } else {
        const FakeKit::Draw draw = k.scriptedDraws.front();
        k.scriptedDraws.pop_front();
        // A mismatched n fails the test but still returns the scripted answer.
        EXPECT_EQ(draw.n, n) << "draw " << k.draws << " passed another n than the script expects";
        answer = draw.answer;
    }
    k.record("GetRandomUpTo", {n, answer});
    return answer;
}

int ProcessMessage() {
    FakeKit& k = kit();
    int result = 0;
    if (k.processMessage) {
        // The hook sees the count before this call is added.
        result = k.processMessage(k.processCalls);
    } else if (!k.processResults.empty()) {
        result = k.processResults.front();
        k.processResults.pop_front();
    }
    ++k.processCalls;
    k.record("ProcessMessage", {result});
    return result;
}

int WaitMilliseconds(int milliseconds) {
    FakeKit& k = kit();
    k.record("WaitMilliseconds", {milliseconds});
    // Unsigned, so the clock wraps instead of overflowing.
    k.now += static_cast<std::uint32_t>(milliseconds);
    return 0;
}

int ReadKeyStates(unsigned char* states) {
    FakeKit& k = kit();
    // Zeroed, so without a hook or queued frame every key reads as up; all 256 bytes are copied
    // out.
    KeyBoard board{};
    if (k.keySource) {
        k.keySource(k.keyReads, board.data());
    } else if (!k.keyFrames.empty()) {
        board = k.keyFrames.front();
        k.keyFrames.pop_front();
    }
    ++k.keyReads;
    std::copy(board.begin(), board.end(), states);
    k.record("ReadKeyStates", {});
    return 0;
}

int ReadMouseButtons() {
    FakeKit& k = kit();
    int mask = 0;
    if (k.mouseSource) {
        mask = k.mouseSource(k.mouseReads);
    } else if (!k.mouseAnswers.empty()) {
        mask = k.mouseAnswers.front();
        k.mouseAnswers.pop_front();
    }
    ++k.mouseReads;
    k.record("ReadMouseButtons", {mask});
    return mask;
}

ColorCode MakeColorCode(int r, int g, int b) {
    // Packs the low 8 bits of each component: (255, 128, 0) gives 0xFF8000, and 256 wraps to 0.
    const ColorCode code = (static_cast<ColorCode>(r & 0xff) << 16) |
                           (static_cast<ColorCode>(g & 0xff) << 8) |
                           static_cast<ColorCode>(b & 0xff);
    kit().record("MakeColorCode", {r, g, b});
    return code;
}

int DrawRectangle(int x1, int y1, int x2, int y2, ColorCode color, int filled) {
    kit().record("DrawRectangle", {x1, y1, x2, y2, color, filled});
    return 0;
}

int DrawTextAt(int x, int y, const char* text, ColorCode color, ColorCode edgeColor) {
    kit().record("DrawTextAt", {x, y, color, edgeColor}, text);
    return 0;
}

int DrawTextFormatted(int x, int y, ColorCode color, const char* format, ...) {
    char text[1024];
    va_list values;
    va_start(values, format);
    // Text longer than 1023 characters is cut short.
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    kit().record("DrawTextFormatted", {x, y, color}, text);
    return 0;
}

int PresentBackBuffer() {
    // Counted before recording, so it holds even with recording off.
    ++kit().presents;
    kit().record("PresentBackBuffer", {});
    return 0;
}

int EndPlatform() {
    kit().record("EndPlatform", {});
    return 0;
}
