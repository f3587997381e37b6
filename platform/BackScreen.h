#pragma once

#include <SDL2/SDL_surface.h>

#include <cstdint>
#include <memory>

#include "platform/BackBuffer.h"

// Where the back screen's pixels live. Where the window's framebuffer has the back screen's
// format, size and row length, the back screen is the framebuffer itself and a present copies
// nothing; otherwise it is the kit's own block, converted into the framebuffer at each present.
// Either way its content stays from one present to the next, and moves along when the
// framebuffer changes.
class BackScreen {
  public:
    // A black back screen of width x height: `framebuffer` itself where it fits, else the kit's
    // own pixels.
    BackScreen(int width, int height, SDL_Surface* framebuffer);
    BackScreen(const BackScreen&) = delete;
    BackScreen& operator=(const BackScreen&) = delete;

    // What drawing writes to. Its pixels move with attach and detach.
    BackBuffer& buffer() { return drawn; }

    // The back screen is `framebuffer` itself.
    bool drawsInto(const SDL_Surface* framebuffer) const { return framebuffer == target; }

    // Takes in the framebuffer to present to: where it fits, the back screen becomes it, with the
    // content so far copied in. A framebuffer drawn into before must have been detached.
    void attach(SDL_Surface* framebuffer);

    // Before SDL frees the framebuffer the back screen is (it replaces it after a size change):
    // the content moves into the kit's own pixels.
    void detach();

    // Brings `framebuffer` up to the back screen's content: nothing to do when it is the
    // framebuffer, else a conversion of as much as both hold. False, with SDL's error, when the
    // conversion fails.
    bool showOn(SDL_Surface* framebuffer);

  private:
    bool fits(const SDL_Surface* framebuffer) const;
    std::size_t bytes() const;
    std::uint32_t* ownPixels();

    int width;
    int height;
    std::unique_ptr<std::uint32_t[]> own;  // allocated when first needed, so never when unused
    SDL_Surface* target = nullptr;         // the framebuffer the back screen is, if any
    BackBuffer drawn;
};
