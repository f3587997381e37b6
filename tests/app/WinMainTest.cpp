/*
 * Drives WinMain and SceneManager against the fake kit and checks the exact order of platform
 * calls they make. Each test first clears key state and the call record, then scripts the fake's
 * answers: clock, start result, message results and key frames. It runs the code and compares
 * opSequence() or single recorded calls with what is expected. ScriptedScene stands in for a real
 * scene, so scene replacement and deletion show in the same record as the drawing calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/FrameLimiter.h"
#include "app/KeyTracker.h"
#include "app/SceneManager.h"
#include "scenes/Play.h"
#include "scenes/Title.h"
#include "tests/support/FakeKit.h"

namespace {

// Two key updates on a reset kit leave no key seen as down from an earlier test. The second reset
// drops the calls those updates recorded, so each test starts with an empty record.
void settleKeysUp() {
    resetKit();
    keyUpdate();
    keyUpdate();
    resetKit();
}

// A scene that returns what a test tells it to, once.
class ScriptedScene : public Scene {
  public:
    explicit ScriptedScene(Scene* answer, bool* deleted) : answer(answer), deleted(deleted) {}
    // Records "deleted" so the moment of deletion shows up in opSequence() among the drawing
    // calls.
    ~ScriptedScene() override {
        *deleted = true;
        kit().record("deleted", {});
    }
    Scene* update() override {
        DrawRectangle(1, 2, 3, 4, 5, 1);
        return answer;
    }

  private:
    Scene* answer;
    bool* deleted;
};

// One title frame's calls in order, as WinMain makes them between the start-up calls and
// ProcessMessage.
const std::vector<std::string> FRAME_OPS = {
    "ReadKeyStates",   "ReadMouseButtons", "ReadMouseButtons", "MakeColorCode",
    "DrawRectangle",   "MakeColorCode",    "DrawTextAt",       "PresentBackBuffer",
    "GetMilliseconds", "WaitMilliseconds"};

TEST(WinMain, StartsTheKitInOrderRunsFramesAndEndsOnClose) {
    settleKeysUp();
    kit().now = 777;
    // ProcessMessage answers 0 after the first frame and -1 after the second, so exactly two
    // frames run before EndPlatform.
    kit().processResults = {0, -1};
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);

    std::vector<std::string> expected = {"ChangeWindowMode", "SetWindowCaption", "SetScreenMode",
                                         "StartPlatform",    "GetMilliseconds",  "SeedRandom",
                                         "SetDrawTarget",    "SetVSyncWait",     "GetMilliseconds"};
    for (int frame = 0; frame < 2; ++frame) {
        expected.insert(expected.end(), FRAME_OPS.begin(), FRAME_OPS.end());
        expected.push_back("ProcessMessage");
    }
    expected.push_back("EndPlatform");
    EXPECT_EQ(opSequence(), expected);

    const std::vector<KitCall>& calls = kit().calls;
    EXPECT_EQ(calls[0].args, std::vector<long long>{1});
    EXPECT_EQ(calls[1].text, "Tarvokin");
    EXPECT_EQ(calls[2].args, (std::vector<long long>{640, 512, 16, 60}));
    EXPECT_EQ(calls[5].args, std::vector<long long>{777});  // seeded with the clock
    EXPECT_EQ(calls[6].args, std::vector<long long>{-2});
    EXPECT_EQ(calls[7].args, std::vector<long long>{0});
    EXPECT_EQ(callsTo("DrawRectangle")[0].args,
              (std::vector<long long>{0, 0, 640, 512, 0xffffff, 1}));
    EXPECT_EQ(callsTo("WaitMilliseconds")[0].args, std::vector<long long>{16});
}

TEST(WinMain, FailedStartEndsWithOneAndTouchesNothingElse) {
    settleKeysUp();
    kit().startResult = -1;
    // A start result of -1 makes WinMain return 1 straight after StartPlatform, with no frame and
    // no EndPlatform.
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 1);
    EXPECT_EQ(opSequence(), (std::vector<std::string>{"ChangeWindowMode", "SetWindowCaption",
                                                      "SetScreenMode", "StartPlatform"}));
}

TEST(WinMain, ZOnTheTitleStartsTheGameFromTheNextFrame) {
    settleKeysUp();
    useRealRandom(3);
    kit().overrideSeed = true;
    kit().seed = 3;
    kit().keyFrames = {keysDown({KEY_Z})};
    kit().processResults = {0, -1};
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    // The title draws its text in the frame that sees Z, and only then.
    EXPECT_EQ(callsTo("DrawTextAt").size(), 1u);
    // Two presents show that both frames ran to the end, the title's and the one after it.
    EXPECT_EQ(kit().presents, 2);
}

TEST(SceneManager, FrameOrderAndReplacement) {
    settleKeysUp();
    fpsInit(60);
    kit().calls.clear();
    bool firstDeleted = false;
    bool secondDeleted = false;
    // Created here but reachable only through the first scene's answer; the manager takes it over
    // and deletes it, as the end of the test checks.
    auto* second = new ScriptedScene(nullptr, &secondDeleted);
    {
        SceneManager game(new ScriptedScene(second, &firstDeleted));
        // frame() returns true while the loop goes on. In the record below, the first
        // DrawRectangle is the manager's own and the second is the scene's.
        EXPECT_TRUE(game.frame());
        EXPECT_TRUE(firstDeleted);
        // The old scene's drawing stays; it is deleted before the present.
        EXPECT_EQ(opSequence(), (std::vector<std::string>{
                                    "ReadKeyStates", "ReadMouseButtons", "ReadMouseButtons",
                                    "MakeColorCode", "DrawRectangle", "DrawRectangle", "deleted",
                                    "PresentBackBuffer", "GetMilliseconds", "WaitMilliseconds"}));

        // The second scene answers null: the loop ends without presenting or waiting.
        kit().calls.clear();
        EXPECT_FALSE(game.frame());
        EXPECT_EQ(opSequence(),
                  (std::vector<std::string>{"ReadKeyStates", "ReadMouseButtons", "ReadMouseButtons",
                                            "MakeColorCode", "DrawRectangle", "DrawRectangle"}));
        EXPECT_FALSE(secondDeleted);
        kit().calls.clear();
    }
    // Leaving the block destroys the manager, which deletes the scene it still holds and records
    // nothing else.
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(opSequence(), std::vector<std::string>{"deleted"});
}

}  // namespace
