/*
 * Runs each frame in order: read the keys, clear the 640 x 512 screen to white, let the current
 * scene update and draw, then present and wait on the frame limiter. A scene hands over by
 * returning another scene, which replaces and deletes it. A scene ends the loop by returning null,
 * before anything is presented.
 */
#include "app/SceneManager.h"

#include "app/FrameLimiter.h"
#include "app/KeyTracker.h"
#include "platform/Platform.h"
#include "scenes/Title.h"

SceneManager::SceneManager() : current(new Title()) {}

SceneManager::SceneManager(Scene* first) : current(first) {}

SceneManager::~SceneManager() {
    delete current;
    current = nullptr;
}

bool SceneManager::frame() {
    keyUpdate();
    DrawRectangle(0, 0, 640, 512, MakeColorCode(255, 255, 255), 1);
    Scene* const next = current->update();
    if (next == nullptr) {
        return false;
    }
    if (next != current) {
        // What the old scene drew this frame is still presented below.
        delete current;
        current = next;
    }
    PresentBackBuffer();
    fpsWait();
    return true;
}
