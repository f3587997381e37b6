#pragma once

class Scene;

// Owns the running scene and runs the game one frame at a time.
class SceneManager {
  public:
    SceneManager();
    // Starts with the given scene instead of the title; for tests of the frame itself.
    explicit SceneManager(Scene* first);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // One frame; false ends the main loop.
    bool frame();

  private:
    Scene* current;
};
