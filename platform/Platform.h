#pragma once

// The kit's operations: window, back screen, text, input, clock and random numbers.
// This is the game's only door to the machine. The program links the SDL layer
// behind it; the tests link a recording double instead.
// Every operation returns an integer; where the result means anything, 0 is
// success and -1 failure.

// A colour in the drawing target's pixel format; opaque to the game.
using ColorCode = unsigned int;

// Defined by the game; the kit's `main` calls it and returns its result as the exit code.
int WinMain(void* instance, void* previousInstance, char* commandLine, int showCommand);

int ChangeWindowMode(int windowed);
int SetWindowCaption(const char* caption);
int SetScreenMode(int width, int height, int colorBits, int refreshRate);
int StartPlatform();
int SetDrawTarget(int target);
int SetVSyncWait(int wait);
int GetMilliseconds(int unused);
int SeedRandom(int seed);
int GetRandomUpTo(int n);
int ProcessMessage();
int WaitMilliseconds(int milliseconds);
int ReadKeyStates(unsigned char* states);
int ReadMouseButtons();
ColorCode MakeColorCode(int r, int g, int b);
int DrawRectangle(int x1, int y1, int x2, int y2, ColorCode color, int filled);
int DrawTextAt(int x, int y, const char* text, ColorCode color, ColorCode edgeColor);
int DrawTextFormatted(int x, int y, ColorCode color, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int PresentBackBuffer();
int EndPlatform();

// Draw targets and mouse bits as the game passes and reads them.
constexpr int DRAW_TARGET_BACK = -2;
constexpr int MOUSE_LEFT = 1;
constexpr int MOUSE_RIGHT = 2;
constexpr int MOUSE_MIDDLE = 4;
