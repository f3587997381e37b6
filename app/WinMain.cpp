/*
 * Sets up a windowed 640 x 512, 16-bit screen that draws to the back buffer without vsync. It then
 * runs frames limited to 60 per second until a scene ends the game or ProcessMessage returns
 * nonzero.
 */
#include "app/FrameLimiter.h"
#include "app/SceneManager.h"
#include "platform/Platform.h"

int WinMain(void* /*instance*/, void* /*previousInstance*/, char* /*commandLine*/,
            int /*showCommand*/) {
    SceneManager game;
    ChangeWindowMode(1);
    SetWindowCaption("Tarvokin");
    SetScreenMode(640, 512, 16, 60);
    if (StartPlatform() != 0) {
        return 1;
    }
    SeedRandom(GetMilliseconds(0));
    SetDrawTarget(DRAW_TARGET_BACK);
    SetVSyncWait(0);
    fpsInit(60);
    while (game.frame()) {
        if (ProcessMessage() != 0) {
            break;
        }
    }
    EndPlatform();
    return 0;
}
