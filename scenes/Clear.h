/*
 * Screen shown after the last floor; Z returns to the title.
 */
#pragma once

#include "scenes/Scene.h"

class Clear : public Scene {
  public:
    Scene* update() override;

  private:
    void input();
    void draw();
};
