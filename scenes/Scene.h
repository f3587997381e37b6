#pragma once

// A screen of the game. A scene asks for a change by returning another scene
// from update; the scene manager owns it from then on.
class Scene {
  public:
    Scene() : next(this) {}
    virtual ~Scene() {}
    virtual Scene* update() = 0;

  protected:
    Scene* next;
};
