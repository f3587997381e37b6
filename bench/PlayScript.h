#pragma once

#include <memory>
#include <random>

#include "scenes/Play.h"

// The keys of a scripted player, frame after frame: walking (one arrow held, another one chosen
// whenever the step is blocked) or standing with C held (the map shown from the second frame).
class PlayScript {
  public:
    enum class Mode { Walking, MapHeld };

    explicit PlayScript(Mode mode);

    // One play frame as the scene manager runs it, without the white fill and the present: the
    // key snapshot, then the scene's update. A game that has ended (the tenth goal) is replaced
    // by a new one.
    void frame(std::unique_ptr<Play>& play);

  private:
    void holdArrow();

    Mode mode;
    int arrow = 0;
    std::minstd_rand choice{7};
};
