/*
 * Feeds SceneSequence frames written in shorthand and checks its verdict. One long run through
 * every allowed path must pass with exact counts, and each fault case must be reported in its own
 * last frame with the given fragment. A Frame holds the screen, an optional counter, whether a
 * play scene is alive after the frame and whether Z was newly pressed; seen turns it into the
 * FrameSeen the checker reads.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/soak/SceneSequence.h"

namespace {

struct Frame {
    Screen screen;
    std::optional<int> counter;
    bool playAlive;
    bool zPressed;
    int scenesDrawn = 1;
};

FrameSeen seen(const Frame& frame) {
    // ScreenReading is filled in member order: screen, scenes drawn, then counter.
    return {{frame.screen, frame.scenesDrawn, frame.counter}, frame.playAlive, frame.zPressed};
}

// The first complaint, and the frame (from 1) that raised it; frame 0 for none.
struct Verdict {
    int frame = 0;
    std::string wrong;
};

// Stops at the first complaint, so later frames are never checked; frame 0 means every frame
// passed.
Verdict run(SceneSequence& sequence, const std::vector<Frame>& frames) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (std::string wrong = sequence.check(seen(frames[i])); !wrong.empty()) {
            return {static_cast<int>(i + 1), wrong};
        }
    }
    return {};
}

constexpr Screen T = Screen::Title;
constexpr Screen P = Screen::Play;
constexpr Screen C = Screen::Clear;
// N, a frame with no known screen, appears only in the case where no scene drew.
constexpr Screen N = Screen::None;

TEST(SceneSequence, AcceptsAndCountsTheWaysThroughTheGame) {
    // Z on a title frame makes the play scene alive in that same frame, and the play screen shows
    // from the next frame on.
    std::vector<Frame> frames = {
        {T, {}, false, false}, {T, {}, true, true},   // a game
        {P, 10, true, false},  {P, 9, false, true},   // Z in the frame of a goal
        {T, {}, false, false}, {T, {}, true, true},   // another game
        {P, 10, true, false},  {P, 10, false, true},  // Z
        {T, {}, true, true},   {P, 10, true, false},  // and another
    };
    for (int counter = 9; counter >= 1; --counter) {
        frames.push_back({P, counter, true, false});
    }
    frames.push_back({P, 0, false, true});  // Z in the frame of the tenth goal
    frames.push_back({C, {}, false, false});
    // Z on the clear screen makes the title due; the clear frame before it, without Z, kept the
    // clear screen due.
    frames.push_back({C, {}, false, true});
    frames.push_back({T, {}, false, false});

    SceneSequence sequence;
    const Verdict verdict = run(sequence, frames);
    EXPECT_EQ(verdict.wrong, "");
    EXPECT_EQ(sequence.frames, static_cast<long>(frames.size()));
    // Three games start. The goals are 10 to 9 in the first game and ten in the third, 11 in all;
    // Z fell in two goal frames, and one of them was the tenth goal.
    EXPECT_EQ(sequence.games, 3);
    EXPECT_EQ(sequence.goals, 11);
    EXPECT_EQ(sequence.clears, 1);
    EXPECT_EQ(sequence.zInGoalFrames, 2);
    EXPECT_EQ(sequence.zInLastGoalFrames, 1);
}

struct Case {
    const char* what;
    std::vector<Frame> frames;
    const char* reported;  // raised by the last frame
};

// Names the case in test listings instead of its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class SceneSequenceFaults : public ::testing::TestWithParam<Case> {};

TEST_P(SceneSequenceFaults, ReportedInTheirFrame) {
    SceneSequence sequence;
    const Verdict verdict = run(sequence, GetParam().frames);
    // Each fault must come from the last frame, which shows that every frame before it passed.
    EXPECT_EQ(verdict.frame, static_cast<int>(GetParam().frames.size()));
    EXPECT_NE(verdict.wrong.find(GetParam().reported), std::string::npos)
        << "got: " << verdict.wrong;
}

// In the cases that reach a counter of 0, the clear screen is due next even with Z in that frame,
// and the play scene must be gone even without Z.
const Case CASES[] = {
    {"no scene drew", {{N, {}, false, false, 0}}, "texts of 0 scenes"},
    {"two scenes drew", {{T, {}, false, false, 2}}, "texts of 2 scenes"},
    {"play first", {{P, 10, true, false}}, "play screen where the title screen was due"},
    {"title to clear", {{T, {}, true, true}, {C, {}, false, false}}, "clear screen where"},
    {"Z on the title starts nothing", {{T, {}, false, true}}, "started no game"},
    {"a game without Z", {{T, {}, true, false}}, "alive on the title screen without Z"},
    {"a game that starts at 9", {{T, {}, true, true}, {P, 9, true, false}}, "counter at 9"},
    {"a play frame without counter", {{T, {}, true, true}, {P, {}, true, false}}, "no floor"},
    {"two goals at once",
     {{T, {}, true, true}, {P, 10, true, false}, {P, 8, true, false}},
     "from 10 to 8"},
    {"a counter that rises",
     {{T, {}, true, true}, {P, 10, true, false}, {P, 9, true, false}, {P, 10, true, false}},
     "from 9 to 10"},
    {"play outlives Z", {{T, {}, true, true}, {P, 10, true, true}}, "outlives"},
    {"play ends by itself", {{T, {}, true, true}, {P, 10, false, false}}, "is gone"},
    {"the title after the last goal",
     {{T, {}, true, true},
      {P, 10, true, false},
      {P, 9, true, false},
      {P, 8, true, false},
      {P, 7, true, false},
      {P, 6, true, false},
      {P, 5, true, false},
      {P, 4, true, false},
      {P, 3, true, false},
      {P, 2, true, false},
      {P, 1, true, false},
      {P, 0, false, true},
      {T, {}, false, false}},
     "title screen where the clear screen was due"},
    {"a play scene on the clear screen",
     {{T, {}, true, true},
      {P, 10, true, false},
      {P, 9, true, false},
      {P, 8, true, false},
      {P, 7, true, false},
      {P, 6, true, false},
      {P, 5, true, false},
      {P, 4, true, false},
      {P, 3, true, false},
      {P, 2, true, false},
      {P, 1, true, false},
      {P, 0, false, false},
      {C, {}, true, false}},
     "alive on the clear screen"},
    {"play after Z",
     {{T, {}, true, true}, {P, 10, false, true}, {P, 10, true, false}},
     "play screen where the title screen was due"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SceneSequenceFaults, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c != '\0'; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) {
                                     name += *c;
                                 }
                             }
                             return name;
                         });

}  // namespace
