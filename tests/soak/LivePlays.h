#pragma once

// The play scenes alive at this moment.
//
// WinMain keeps its scene manager in a local, so nothing outside it can reach the running play
// scene. Every play scene is made by a plain `new Play()`, though, so this test program
// replaces the global allocation functions and remembers each block of exactly sizeof(Play)
// bytes while it is live. No other allocation of the soak has that size; were one ever to, the
// soak would see two live blocks, or one on a title screen without Z, and fail loudly rather
// than read the wrong object.

class Play;

int livePlayCount();
// The first live play scene, or null.
Play* livePlay();
