/*
 * Title screen; a newly pressed Z starts a new game.
 */
#pragma once

#include "scenes/Scene.h"

class Title : public Scene {
  public:
    Scene* update() override;

  private:
    void input();
    void draw();
};
