// The kit's operations on SDL2: settings, start and end, and the per-frame calls.

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/BackBuffer.h"
#include "platform/BackScreen.h"
#include "platform/DescriptorLimit.h"
#include "platform/DisplayWait.h"
#include "platform/ErrorLine.h"
#include "platform/HeldKeys.h"
#include "platform/Keyboard.h"
#include "platform/MessagePump.h"
#include "platform/Mouse.h"
#include "platform/OneLine.h"
#include "platform/OutOfMemory.h"
#include "platform/Platform.h"
#include "platform/QuitSignals.h"
#include "platform/ShiftJis.h"
#include "platform/SingleCopyLock.h"
#include "platform/StandardDescriptors.h"
#include "platform/StartupReport.h"
#include "platform/StderrCapture.h"
#include "platform/TextCache.h"
#include "platform/TextFormat.h"
#include "platform/Typeface.h"
#include "platform/VideoDrivers.h"
#include "platform/Window.h"
#include "platform/WriteSignals.h"
#include "platform/XConnection.h"
#include "platform/XDisplayProbe.h"

namespace {

constexpr std::size_t CAPTION_BYTES = 256;
constexpr int MAX_SCREEN_SIDE = 8192;
// Debian's package of the face that the game is drawn in.
constexpr const char* FONT_PACKAGE = "fonts-ipafont-gothic";
// SDL's X11 driver opens two connections to the display.
constexpr int DISPLAY_DESCRIPTORS = 2;

// What the game asks for before start-up. Plain data: nothing runs to build it.
struct Settings {
    int windowed;
    char caption[CAPTION_BYTES];  // Shift-JIS, cut to fit
    int width;
    int height;
    bool drawToBack;
    int vsyncWait;
};

// Until the game says otherwise: full screen, 640 x 480, drawing to the front screen and
// presenting in step with the vertical blank.
Settings settings{0, "", 640, 480, false, 1};

// What a start has opened.
struct Running {
    bool started;
    SDL_Window* window;
    TTF_Font* font;
    TextCache* text;
    BackScreen* screen;
    WindowState windowState;
    Display* x;      // SDL's connection to the X display; null under another driver
    bool presented;  // the back screen has been shown at least once
    HeldKeys held;
};

Running kit{};

// The single-copy lock, held from the first start to the end of the process.
int lockFd = -1;

std::string startTime() {
    char text[64];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
    return text;
}

std::string sdlVersions() {
    SDL_version linked;
    SDL_GetVersion(&linked);
    const SDL_version* ttf = TTF_Linked_Version();
    return "SDL " + std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." +
           std::to_string(linked.patch) + ", SDL_ttf " + std::to_string(ttf->major) + "." +
           std::to_string(ttf->minor) + "." + std::to_string(ttf->patch);
}

// The variable's value where it is set and not empty.
std::optional<std::string> setValue(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0' ? std::optional<std::string>(value) : std::nullopt;
}

bool isSet(const char* variable) {
    return setValue(variable).has_value();
}

bool hasDisplayVariable() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

std::string displayName() {
    return setValue("DISPLAY").value_or(setValue("WAYLAND_DISPLAY").value_or(""));
}

// What the display's libraries said (a server's refusal, say), on one line, then SDL's error.
std::string unreachableReason(const std::string& messages) {
    const std::string said = onOneLine(messages);
    return said.empty() ? SDL_GetError() : said + " (" + SDL_GetError() + ")";
}

// Whether SDL's video failed on an X display: DISPLAY names one and X11 was among the drivers.
bool xWasTried() {
    return isSet("DISPLAY") && listsDriver(driversToTry(), "x11");
}

// Why the X display cannot be used, as `x` found it. The other drivers that SDL went on to try
// speak only where their own display is asked for: without WAYLAND_DISPLAY, Wayland's complaint
// about XDG_RUNTIME_DIR, say, would send the user after the wrong cause.
std::string xSideReason(const XDisplayProbe& x, const std::string& messages) {
    const bool waylandAsked = isSet("WAYLAND_DISPLAY");
    if (x.outcome == XDisplayProbe::Outcome::Opens) {
        return "the X server at " + x.where +
               " lets the program in, but SDL's video did not start: " +
               unreachableReason(waylandAsked ? messages : x.xlibSaid);
    }
    if (!waylandAsked) {
        return x.cause;
    }
    std::string others = messages;
    const std::size_t xlib = x.xlibSaid.empty() ? std::string::npos : others.find(x.xlibSaid);
    if (xlib != std::string::npos) {
        others.erase(xlib, x.xlibSaid.size());
    }
    return x.cause + "; " + unreachableReason(others);
}

std::string descriptorShortage() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    return "the program has run out of file descriptors (its limit is " +
           std::to_string(limit.rlim_cur) + ")";
}

// Where no variable chose fontconfig's configuration, its own is in use, and the system has no
// fonts; where one did, installing a font may not help. Names only what chose the files read.
std::string whyNoFontsAtAll() {
    const std::optional<std::string> sysroot = setValue("FONTCONFIG_SYSROOT");
    const std::optional<std::string> path = setValue("FONTCONFIG_PATH");
    const std::optional<std::string> file = setValue("FONTCONFIG_FILE");
    std::string chosen;
    const auto name = [&](const char* variable, const std::string& value) {
        chosen += (chosen.empty() ? "" : ", ") + std::string(variable) + "=" + value;
    };
    if (sysroot) {
        name("FONTCONFIG_SYSROOT", *sysroot);
    }
    // An absolute FONTCONFIG_FILE is read as named, whatever FONTCONFIG_PATH says.
    if (path && (!file || (*file)[0] != '/')) {
        name("FONTCONFIG_PATH", *path);
    }
    if (file) {
        name("FONTCONFIG_FILE", *file);
    }
    if (chosen.empty()) {
        return std::string("no fonts are installed (install the package ") + FONT_PACKAGE + ")";
    }
    return "fontconfig lists no fonts at all (check its configuration, " + chosen + ")";
}

// The report is only ever skipped; where something other than a regular file stands in its
// place, one line says so.
void writeReport(const StartupReport& report) {
    std::string refusal;
    if (!report.writeTo(STARTUP_REPORT_FILE, &refusal) && !refusal.empty()) {
        writeErrorLine("start-up report not written", refusal.c_str());
    }
}

// One start-up attempt: what it has opened so far, so that a failure closes exactly that, and
// what it is doing, so that running out of memory can say where.
struct StartAttempt {
    StartupReport report;
    bool tookLock = false;
    bool videoStarted = false;
    bool textStarted = false;
    Running opened{};
    const char* step = "starting";

    int fail(const std::string& what, const std::string& detail) {
        writeErrorLine(what.c_str(), detail.c_str());
        reportFailure(what.c_str(), detail.c_str());
        undo();
        return -1;
    }

    // A library's failure, `said` its error text: where it says that memory ran out, that is
    // the cause.
    int libraryFailed(const std::string& what, const std::string& said) {
        return saysOutOfMemory(said) ? outOfMemory() : fail(what, said);
    }

    // Closes what is open first, which gives its memory back, then says so in a line that
    // needs none.
    int outOfMemory() {
        undo();
        char what[128];
        std::snprintf(what, sizeof what, "out of memory while %s", step);
        writeErrorLine(what, "");
        reportFailure(what, "");
        return -1;
    }

    // After the line: a report that runs out of memory is only skipped. Plain strings in, so
    // that nothing is allocated outside the try.
    void reportFailure(const char* what, const char* detail) {
        try {
            report.add("start failed",
                       std::string(what) + (detail[0] == '\0' ? "" : ": " + std::string(detail)));
            writeReport(report);
        } catch (const std::bad_alloc&) {
            // The line has said it all.
        }
    }

    void undo() {
        delete opened.text;
        if (opened.font != nullptr) {
            TTF_CloseFont(opened.font);
        }
        if (textStarted) {
            TTF_Quit();
        }
        if (opened.window != nullptr) {
            SDL_DestroyWindow(opened.window);
        }
        if (videoStarted) {
            SDL_Quit();
        }
        delete opened.screen;
        if (tookLock) {
            close(lockFd);
            lockFd = -1;
        }
        opened = Running{};
        tookLock = videoStarted = textStarted = false;
    }
};

void present(WindowState& state) {
    presentToWindow(kit.window, *kit.screen, state.sizeChanged);
    state.sizeChanged = false;
    state.exposed = false;
    kit.presented = true;
}

// The pause comes between a present and the next frame's drawing, so the back screen holds
// exactly what was shown last.
void repaintLastFrame(WindowState& state) {
    if (kit.presented) {
        present(state);
    }
}

void waitWhilePaused(std::chrono::milliseconds most) {
    if (kit.x != nullptr) {
        waitForDisplay(kit.x, most);
    } else {
        SDL_Delay(1);
    }
}

constexpr PauseHooks PAUSE{repaintLastFrame, waitWhilePaused};

int startKit(StartAttempt& attempt) {
    StartupReport& report = attempt.report;
    report.add("start", startTime());
    report.add("libraries", sdlVersions());

    if (lockFd < 0) {
        attempt.step = "taking the single-copy lock";
        const std::vector<LockPlace> places = lockPlaces(
            std::getenv("XDG_RUNTIME_DIR"), std::getenv("TMPDIR"), settings.caption, getuid());
        std::string taken;
        std::string error;
        const LockResult lock = takeLock(places, lockFd, taken, error);
        if (lock == LockResult::HeldByAnother) {
            return attempt.fail("another copy is already running", "");
        }
        if (lock == LockResult::Failed) {
            return attempt.fail("cannot check for another running copy", error);
        }
        attempt.tookLock = true;
        report.add("single-copy lock", taken);
    }

    attempt.step = "connecting to the display";
    // The kit catches SIGINT and SIGTERM itself (QuitSignals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    preferWindowingDrivers();
    StderrCapture videoMessages;
    const int video = SDL_Init(SDL_INIT_VIDEO);
    // Asked before the capture lets its two descriptors go, as SDL found them.
    const bool noDescriptors = video != 0 && fewerDescriptorsFree(DISPLAY_DESCRIPTORS);
    const std::string messages = videoMessages.release();
    if (video != 0) {
        if (!hasDisplayVariable()) {
            return attempt.fail("no display to open the window on (DISPLAY is not set)", "");
        }
        if (noDescriptors) {
            return attempt.fail("cannot reach the display " + displayName(), descriptorShortage());
        }
        const std::string what = "cannot reach the display " + displayName();
        const std::string said = unreachableReason(messages);
        if (saysOutOfMemory(said) || !xWasTried()) {
            return attempt.libraryFailed(what, said);
        }
        const XDisplayProbe x = probeXDisplay(std::getenv("DISPLAY"));
        if (x.outcome == XDisplayProbe::Outcome::OutOfMemory) {
            return attempt.outOfMemory();
        }
        return attempt.fail(what, xSideReason(x, messages));
    }
    std::fputs(messages.c_str(), stderr);
    attempt.videoStarted = true;
    report.add("video driver", SDL_GetCurrentVideoDriver());
    const char* display = std::getenv("DISPLAY");
    report.add("display", display != nullptr ? display : "(DISPLAY not set)");
    watchXConnection();

    attempt.step = "starting text drawing";
    if (TTF_Init() != 0) {
        return attempt.libraryFailed("cannot start text drawing", TTF_GetError());
    }
    attempt.textStarted = true;
    attempt.step = "looking for a Japanese font";
    std::string fontFile;
    errno = 0;
    bool noFontsAtAll = false;
    attempt.opened.font = openJapaneseFace(DEFAULT_FONT_PIXELS, fontFile, &noFontsAtAll);
    if (attempt.opened.font == nullptr) {
        // Short of memory, fontconfig passes over configuration and cache files without a word
        // to its caller; a failed allocation meanwhile leaves ENOMEM.
        if (errno == ENOMEM) {
            return attempt.outOfMemory();
        }
        if (noFontsAtAll) {
            return attempt.fail("no usable Japanese font", whyNoFontsAtAll());
        }
        return attempt.fail(
            std::string("no usable Japanese font (install the package ") + FONT_PACKAGE + ")", "");
    }
    report.add("font", fontFile + ", " + std::to_string(DEFAULT_FONT_PIXELS) + " px");

    attempt.step = "opening the window";
    std::string error;
    attempt.opened.window =
        openWindow(shiftJisToUtf8(settings.caption), settings.width, settings.height, error);
    if (attempt.opened.window == nullptr) {
        return attempt.libraryFailed("cannot open the window", error);
    }
    // Full screen is not offered: the program always gets a window.
    report.add("window", std::to_string(settings.width) + " x " + std::to_string(settings.height) +
                             (settings.windowed != 0 ? "" : " (asked for full screen)"));
    report.add("framebuffer", describeFramebuffer(attempt.opened.window));

    attempt.step = "making the back screen";
    SDL_Surface* framebuffer = SDL_GetWindowSurface(attempt.opened.window);
    attempt.opened.screen = new BackScreen(settings.width, settings.height, framebuffer);
    report.add("back screen", attempt.opened.screen->drawsInto(framebuffer)
                                  ? "the window's framebuffer"
                                  : "the kit's own pixels, converted at each present");
    attempt.opened.text = new TextCache(attempt.opened.font);
    attempt.opened.windowState = NEW_WINDOW_STATE;
    attempt.opened.x = xWindowOf(attempt.opened.window).display;
    attempt.opened.held.start(attempt.opened.x);
    attempt.opened.started = true;

    attempt.step = "writing the start-up report";
    report.add("started", "yes");
    writeReport(report);
    kit = attempt.opened;
    catchQuitSignals();
    return 0;
}

}  // namespace

int ChangeWindowMode(int windowed) {
    settings.windowed = windowed;
    return 0;
}

int SetWindowCaption(const char* caption) {
    if (caption == nullptr) {
        return -1;
    }
    std::strncpy(settings.caption, caption, CAPTION_BYTES - 1);
    settings.caption[CAPTION_BYTES - 1] = '\0';
    if (kit.started) {
        SDL_SetWindowTitle(kit.window, shiftJisToUtf8(settings.caption).c_str());
    }
    return 0;
}

int SetScreenMode(int width, int height, int /*colorBits*/, int /*refreshRate*/) {
    // Colour depth and refresh rate matter only in full screen; the back screen is 32-bit.
    if (kit.started || width < 1 || height < 1 || width > MAX_SCREEN_SIDE ||
        height > MAX_SCREEN_SIDE) {
        return -1;
    }
    settings.width = width;
    settings.height = height;
    return 0;
}

// Running out of memory anywhere in the start is a failed start, with nothing left open.
int StartPlatform() {
    if (kit.started) {
        return -1;
    }
    if (!openMissingStandardDescriptors()) {
        // Lost where the standard error is one of the closed ones.
        writeErrorLine("cannot fill the closed standard descriptors", descriptorShortage().c_str());
        return -1;
    }
    ignoreWriteSignals();
    StartAttempt attempt;
    try {
        return startKit(attempt);
    } catch (const std::bad_alloc&) {
        return attempt.outOfMemory();
    }
}

int SetDrawTarget(int target) {
    // Every drawing goes to the back screen, which presenting shows; the choice is only kept.
    settings.drawToBack = target == DRAW_TARGET_BACK;
    return 0;
}

int SetVSyncWait(int wait) {
    // Presenting never waits for the vertical blank; the choice is only kept.
    settings.vsyncWait = wait;
    return 0;
}

int ProcessMessage() {
    if (!kit.started) {
        return -1;
    }
    return pumpMessages(kit.windowState, PAUSE);
}

int WaitMilliseconds(int milliseconds) {
    if (!kit.started) {
        SDL_Delay(static_cast<Uint32>(milliseconds > 0 ? milliseconds : 0));
        return 0;
    }
    return waitPumping(kit.windowState, milliseconds);
}

int ReadKeyStates(unsigned char* states) {
    if (states == nullptr) {
        return -1;
    }
    int count = 0;
    const Uint8* sdlStates = SDL_GetKeyboardState(&count);
    translateKeyStates(sdlStates, count, states);
    if (kit.started) {
        if (kit.windowState.refocused) {
            kit.held.retake();
            kit.windowState.refocused = false;
        }
        kit.held.addTo(states);
    }
    return 0;
}

int ReadMouseButtons() {
    return mouseButtonBits(SDL_GetMouseState(nullptr, nullptr));
}

ColorCode MakeColorCode(int r, int g, int b) {
    return packColor(r, g, b);
}

int DrawRectangle(int x1, int y1, int x2, int y2, ColorCode color, int filled) {
    if (!kit.started) {
        return -1;
    }
    fillRectangle(kit.screen->buffer(), x1, y1, x2, y2, color, filled);
    return 0;
}

int DrawTextAt(int x, int y, const char* text, ColorCode color, ColorCode /*edgeColor*/) {
    // The default face is drawn without an edge, so the edge colour is not used.
    if (!kit.started || text == nullptr) {
        return -1;
    }
    blendText(kit.screen->buffer(), x, y, kit.text->find(text, color));
    return 0;
}

int DrawTextFormatted(int x, int y, ColorCode color, const char* format, ...) {
    if (format == nullptr) {
        return -1;
    }
    char text[FORMATTED_TEXT_SIZE];
    va_list values;
    va_start(values, format);
    formatText(text, sizeof text, format, values);
    va_end(values);
    return DrawTextAt(x, y, text, color, 0);
}

int PresentBackBuffer() {
    if (!kit.started) {
        return -1;
    }
    present(kit.windowState);
    return 0;
}

int EndPlatform() {
    if (!kit.started) {
        return -1;
    }
    releaseQuitSignals();
    delete kit.text;
    TTF_CloseFont(kit.font);
    TTF_Quit();
    SDL_DestroyWindow(kit.window);
    SDL_Quit();
    delete kit.screen;
    kit = Running{};
    // The single-copy lock stays until the process ends.
    return 0;
}
