#include "platform/sdl_kit.h"

#include "platform/sdl_input.h"
#include "platform/sdl_letterbox.h"
#include "platform/sdl_raster.h"
#include "platform/sdl_sound.h"
#include "platform/sdl_text.h"
#include "platform/sdl_window_title.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace {

// Handles of each kind live in their own range, so that a handle of one kind
// (or a stray 0) never names an object of another.
constexpr int kImageHandleBase = 0x100000;
constexpr int kFontHandleBase = 0x200000;
constexpr int kSoundHandleBase = 0x300000;
constexpr int kHandleRange = 0x100000;

constexpr int kFramesPerSecond = 60;

// Turned pictures up to 96 x 96 pixels (bullets) are turned once per angle
// step and filter, and the packed copies kept: a step is 2.8 degrees, so a
// bullet's turn is off by 1.4 degrees at most (a quarter pixel at its tips).
// More steps cost more memory and, with it, more time per bullet.
constexpr int kTurnStepsPerCircle = 128;
constexpr int kTurnableSize = 96;
constexpr size_t kTurnedWordBudget = size_t{32} << 20;
constexpr size_t kTextCacheEntries = 512;

constexpr int kLogFontSize = 16;
constexpr size_t kLogLinesKept = 40;  // more than the screen shows
constexpr uint32_t kBlackPixel = 0xFF000000u;

constexpr double kTwoPi = 6.283185307179586;

struct KitImage {
    RasterPicture picture;
    RasterTurns turns[2];  // nearest and bilinear, made on first use
};

struct KitFont {
    TextFont text;
};

}  // namespace

struct SdlKitState {
    SdlKitOptions options;
    std::string title = "ポルカトン！！";
    bool ready = false;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frameTexture = nullptr;
    std::string rendererName;
    std::vector<uint32_t> frame;
    bool fullscreen = false;  // the window covers its screen (desktop fullscreen)
    int windowScale = 1;      // the window's size, out of fullscreen, in frames
    PictureFit shown{};       // where the last frame went in the window

    // Window state.
    bool closed = false;
    bool focused = false;
    bool everFocused = false;
    bool minimized = false;

    // Pace: frame n is due at paceStart + n / 60 s of the high-resolution counter.
    bool retrace = false;
    uint64_t counterFrequency = 1;
    uint64_t paceStart = 0;
    uint64_t paceFrames = 0;
    uint64_t retraceCheckStart = 0;
    uint64_t retraceFrames = 0;
    double sleepOverrun = 0;  // how late sleeps wake up, in counter ticks (decaying maximum)

    PadSlot pad;
    bool padReady = false;

    std::vector<KitImage> images;
    size_t turnedWords = 0;
    int drawFilter = kFilterNearest;

    bool ttfReady = false;
    std::vector<KitFont> fonts;
    std::unordered_map<std::string, FontFile> fontFiles;
    std::unordered_map<std::string, RasterPicture> textCache;

    TextFont logFont;
    bool logFontTried = false;
    std::string logLine;                     // the line still being written
    std::vector<RasterPicture> logPictures;  // the newest finished lines
    RasterPicture logLinePicture;

    SoundDevice sound;

    std::mt19937 random;
};

namespace {

// ---------------------------------------------------------------------------
// Renderer and pace

bool MachineHasGpu() {
#if defined(__linux__)
    return access("/dev/dri/renderD128", R_OK | W_OK) == 0 || access("/dev/dri/card0", R_OK | W_OK) == 0;
#else
    return true;
#endif
}

// True for a renderer that draws with the processor, among them OpenGL over
// Mesa's software rasterisers.
bool RendersInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        return true;
    }
    if (std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetStringFunction = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetStringFunction>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) {
        return false;
    }
    const unsigned kGlRenderer = 0x1F01;
    const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (name == nullptr) {
        return false;
    }
    return std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
           std::strstr(name, "Software") != nullptr || std::strstr(name, "swrast") != nullptr;
}

// The renderer asked for through SDL_RENDER_DRIVER; otherwise an accelerated
// one where there is a graphics processor; otherwise SDL's own software
// renderer, which on a machine without one is both faster and far smaller than
// OpenGL emulated in software.
SDL_Renderer* CreateFrameRenderer(SDL_Window* window) {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked != nullptr && asked[0] != '\0') {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
        if (renderer != nullptr) {
            return renderer;
        }
    } else if (MachineHasGpu()) {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer != nullptr && !RendersInSoftware(renderer)) {
            return renderer;
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
    }
    // SDL would otherwise show the software renderer's pictures through an
    // OpenGL texture of its own, and so load the OpenGL emulation after all.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

bool CreateFrameTexture(SdlKitState& s) {
    if (s.frameTexture != nullptr) {
        SDL_DestroyTexture(s.frameTexture);
    }
    // The frame's pixels are 0xAARRGGBB; the texture ignores the alpha byte.
    s.frameTexture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                       kScreenWidth, kScreenHeight);
    return s.frameTexture != nullptr;
}

// Switches between the window and the whole screen. The frame, the game and
// the pace go on as they were; only where the frame is shown changes.
bool SetFullscreen(SdlKitState& s, bool on) {
    if (s.window == nullptr) {
        s.fullscreen = on;
        return true;
    }
    const bool done = SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
    if (done && !on) {
        // Back to the window's own size, also where the system leaves it as large as the screen.
        SDL_SetWindowSize(s.window, kScreenWidth * s.windowScale, kScreenHeight * s.windowScale);
    }
    if (!done) {
        std::fprintf(stderr, "porukaton: cannot %s fullscreen: %s\n", on ? "go" : "leave", SDL_GetError());
    }
    s.fullscreen =
        (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    return done;
}

// The window's enlargement: the one asked for, or the largest that fits on
// the screen when that is too big.
int WindowScale(int asked) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return asked;
    }
    const int fits = std::max(1, std::min(usable.w / kScreenWidth, usable.h / kScreenHeight));
    if (asked <= fits) {
        return asked;
    }
    std::fprintf(stderr, "porukaton: a %dx window does not fit the %d x %d screen; the window is %dx\n",
                 asked, usable.w, usable.h, fits);
    return fits;
}

// Presenting waits for the retrace only on a display that refreshes 60 times a
// second, with a renderer that can wait for it.
void ChooseRetrace(SdlKitState& s) {
    s.retrace = false;
    SDL_RendererInfo info{};
    if (!s.options.paced || SDL_GetRendererInfo(s.renderer, &info) != 0 ||
        (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        return;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(s.window), &mode) != 0) {
        return;
    }
    if (mode.refresh_rate >= 59 && mode.refresh_rate <= 61 && SDL_RenderSetVSync(s.renderer, 1) == 0) {
        s.retrace = true;
    }
}

void RestartPace(SdlKitState& s) {
    s.paceStart = SDL_GetPerformanceCounter();
    s.paceFrames = 0;
    s.retraceFrames = 0;
}

// A display that claims 60 Hz but does not hold it (a compositor that ignores
// the retrace, a mode that lies) is caught after two seconds of frames and
// paced by the timer instead.
void CheckRetrace(SdlKitState& s) {
    const uint64_t now = SDL_GetPerformanceCounter();
    ++s.retraceFrames;
    if (s.retraceFrames == 30) {
        s.retraceCheckStart = now;
    } else if (s.retraceFrames == 150) {
        const double seconds = static_cast<double>(now - s.retraceCheckStart) / s.counterFrequency;
        const double interval = seconds / 120;
        if (std::fabs(interval * kFramesPerSecond - 1.0) > 0.01) {
            SDL_RenderSetVSync(s.renderer, 0);
            s.retrace = false;
            RestartPace(s);
        }
    }
}

// Sleeps, then spins the last stretch, until the next frame is due. The
// stretch spun is how late the system's sleeps have lately woken up (between
// 1 and 3 ms): on a busy machine a sleep can overrun by a few milliseconds.
void WaitForFrame(SdlKitState& s) {
    ++s.paceFrames;
    const uint64_t due = s.paceStart + s.paceFrames * s.counterFrequency / kFramesPerSecond;
    const uint64_t period = s.counterFrequency / kFramesPerSecond;
    uint64_t now = SDL_GetPerformanceCounter();
    if (now >= due) {
        // Late: by less than a frame, catch up on the next one; by more, start a new count.
        if (now - due > period) {
            RestartPace(s);
        }
        return;
    }
    const double millisecond = static_cast<double>(s.counterFrequency) / 1000;
    const double spin = std::clamp(s.sleepOverrun + millisecond / 4, millisecond, 3 * millisecond);
    if (static_cast<double>(due - now) > spin) {
        const uint64_t sleepTicks = due - now - static_cast<uint64_t>(spin);
        const auto sleepMicroseconds = static_cast<long long>(sleepTicks * 1000000 / s.counterFrequency);
        std::this_thread::sleep_for(std::chrono::microseconds(sleepMicroseconds));
        const uint64_t woke = SDL_GetPerformanceCounter();
        const double overrun = static_cast<double>(woke) - static_cast<double>(now + sleepTicks);
        s.sleepOverrun = std::max(overrun, s.sleepOverrun * 0.98);
    }
    do {
        now = SDL_GetPerformanceCounter();
    } while (now < due);
}

// ---------------------------------------------------------------------------
// Events

void HandleEvent(SdlKitState& s, const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: s.closed = true; break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: s.closed = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            s.focused = true;
            s.everFocused = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: s.focused = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: s.minimized = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: s.minimized = false; break;
        default: break;
        }
        break;
    case SDL_KEYDOWN: {
        // Alt+F4 closes the window also where no window manager does it.
        // Alt+Enter and F11 switch between the window and the whole screen;
        // the game reads neither key.
        const SDL_Keycode key = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (key == SDLK_F4 && alt) {
            s.closed = true;
        } else if (e.key.repeat == 0 &&
                   (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))) {
            SetFullscreen(s, !s.fullscreen);
            RestartPace(s);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED: OnPadAdded(s.pad, e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: OnPadRemoved(s.pad, e.cdevice.which); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: CreateFrameTexture(s); break;
    default: break;
    }
}

// The game stands still while its window is minimised or has lost the focus;
// a window that has never had the focus (no window manager) runs.
bool Held(const SdlKitState& s) {
    return s.minimized || (s.everFocused && !s.focused);
}

// ---------------------------------------------------------------------------
// Images

RasterTarget FrameTarget(SdlKitState& s) {
    return RasterTarget{s.frame.data(), kScreenWidth, kScreenHeight};
}

KitImage* FindImage(SdlKitState& s, int handle) {
    const int index = handle - kImageHandleBase;
    if (index < 0 || index >= static_cast<int>(s.images.size())) {
        return nullptr;
    }
    return &s.images[index];
}

int AddImage(SdlKitState& s, RasterPicture picture) {
    if (static_cast<int>(s.images.size()) >= kHandleRange) {
        return kFailureHandle;
    }
    KitImage image;
    image.picture = std::move(picture);
    s.images.push_back(std::move(image));
    return kImageHandleBase + static_cast<int>(s.images.size()) - 1;
}

// A loaded picture in 0xAARRGGBB, and whether the file had transparency of its
// own (an alpha channel, a transparent colour key or palette entry).
struct LoadedSurface {
    SDL_Surface* argb = nullptr;
    bool hasAlpha = false;
};

// One line on stderr for each file the game cannot use; the game goes on without it.
void ReportUnusableFile(const char* kind, const char* path, const char* reason) {
    std::fprintf(stderr, "porukaton: cannot use the %s '%s' (%s); it is left out\n", kind,
                 path != nullptr ? path : "", reason != nullptr && reason[0] != '\0' ? reason : "unreadable");
}

LoadedSurface LoadSurface(const char* path) {
    LoadedSurface loaded;
    if (path == nullptr) {
        return loaded;
    }
    SDL_Surface* surface = IMG_Load(path);
    if (surface == nullptr) {
        ReportUnusableFile("picture", path, IMG_GetError());
        return loaded;
    }
    loaded.hasAlpha = surface->format->Amask != 0 || SDL_HasColorKey(surface);
    const SDL_Palette* palette = surface->format->palette;
    if (palette != nullptr) {
        for (int i = 0; i < palette->ncolors; ++i) {
            if (palette->colors[i].a != 255) {
                loaded.hasAlpha = true;
            }
        }
    }
    loaded.argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return loaded;
}

RasterPicture PictureOfArea(const LoadedSurface& loaded, int x, int y, int width, int height) {
    const SDL_Surface* s = loaded.argb;
    const int pitch = s->pitch / 4;
    const uint32_t* pixels = static_cast<const uint32_t*>(s->pixels) + static_cast<size_t>(y) * pitch + x;
    return MakeRasterPicture(pixels, width, height, pitch, !loaded.hasAlpha);
}

// Largest integer not above v, for |v| well inside the range of int.
int FloorToInt(double v) {
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
}

// The first corner pixel of a picture placed with its corner at `corner`: the
// pixel whose centre the picture's first column covers (ceil(corner - 0.5)).
int CornerPixel(double corner) {
    return -FloorToInt(0.5 - corner);
}

// Centres this far off the screen draw nothing; the limit keeps pixel
// arithmetic well inside the range of int.
bool CentreInReach(double cx, double cy) {
    return std::fabs(cx) < 1e6 && std::fabs(cy) < 1e6;
}

// The packed copy of the picture turned by the angle step nearest `angle`.
void DrawTurned(SdlKitState& s, KitImage& image, float cx, float cy, double angle, bool bilinear) {
    // kTurnStepsPerCircle is a power of two: the mask also wraps negative steps.
    const int step = FloorToInt(angle * (kTurnStepsPerCircle / kTwoPi) + 0.5) & (kTurnStepsPerCircle - 1);
    RasterTurns& turns = image.turns[bilinear ? 1 : 0];
    if (turns.copies.empty()) {
        turns.copies.resize(kTurnStepsPerCircle);
    }
    if (turns.copies[step].at < 0) {
        if (s.turnedWords > kTurnedWordBudget) {
            // Far more turned copies than a game needs: start afresh.
            for (KitImage& other : s.images) {
                for (RasterTurns& t : other.turns) {
                    t = RasterTurns{};
                }
            }
            turns.copies.resize(kTurnStepsPerCircle);
            s.turnedWords = 0;
        }
        const size_t before = turns.words.size();
        const RasterPicture turned =
            MakeRotatedRaster(image.picture, step * kTwoPi / kTurnStepsPerCircle, bilinear);
        PackTurnedCopy(turns, step, turned);
        s.turnedWords += turns.words.size() - before;
    }
    const RasterTurnedCopy& copy = turns.copies[step];
    BlitTurnedCopy(FrameTarget(s), turns, step, CornerPixel(cx - copy.width / 2.0),
                   CornerPixel(cy - copy.height / 2.0));
}

// ---------------------------------------------------------------------------
// Text

std::string TextKey(int font, uint32_t color, uint32_t edgeColor, const char* text) {
    std::string key(12, '\0');
    std::memcpy(&key[0], &font, 4);
    std::memcpy(&key[4], &color, 4);
    std::memcpy(&key[8], &edgeColor, 4);
    key += text;
    return key;
}

void OpenLogFont(SdlKitState& s) {
    if (s.logFontTried || !s.ttfReady) {
        return;
    }
    s.logFontTried = true;
    OpenTextFont(s.logFont, FindFontFile(nullptr), kLogFontSize, kFontAntialiasedEdge, 1);
}

RasterPicture LogLinePicture(const SdlKitState& s, const std::string& line) {
    return RenderText(s.logFont, line.c_str(), 0xFFFFFF, 0x000000);
}

// The newest lines that fit on the screen, over the top-left corner.
void DrawLog(SdlKitState& s) {
    if (s.logPictures.empty() && s.logLinePicture.width == 0) {
        return;
    }
    const int lineHeight = s.logFont.body != nullptr ? TTF_FontLineSkip(s.logFont.body) + 2 : kLogFontSize;
    const int fit = kScreenHeight / lineHeight;
    const bool open = s.logLinePicture.width != 0;
    const int total = static_cast<int>(s.logPictures.size()) + (open ? 1 : 0);
    const int first = total > fit ? total - fit : 0;
    const RasterTarget target = FrameTarget(s);
    for (int i = first; i < total; ++i) {
        const RasterPicture& line =
            i < static_cast<int>(s.logPictures.size()) ? s.logPictures[i] : s.logLinePicture;
        BlitRaster(target, line, 0, (i - first) * lineHeight, true);
    }
}

}  // namespace

// ---------------------------------------------------------------------------

SdlKit::SdlKit(const SdlKitOptions& options) : state(std::make_unique<SdlKitState>()) {
    state->options = options;
    state->options.scale = std::clamp(state->options.scale, 1, 8);
    state->fullscreen = options.fullscreen;
}

SdlKit::~SdlKit() {
    EndKit();
}

int SdlKit::SetLogFileEnabled(int enabled) {
    // The kit never writes a log file.
    (void)enabled;
    return 0;
}

int SdlKit::SetWindowTitle(const char* title) {
    state->title = title != nullptr ? title : "";
    if (state->window != nullptr) {
        SetSdlWindowTitle(state->window, state->title);
    }
    return 0;
}

int SdlKit::SetWindowedMode(int windowed) {
    // The game asks for a window at every start; the player's own choice
    // (--fullscreen, Alt+Enter, F11) stands over that.
    if (windowed != 0) {
        return 0;
    }
    return SetFullscreen(*state, true) ? 0 : -1;
}

int SdlKit::InitKit() {
    SdlKitState& s = *state;
    if (s.ready) {
        return 0;
    }
    // Face buttons by position: A is the south button on every controller.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // The game holds by itself while it has lost the focus; a window that
    // never had it (no window manager) still reads its joypad.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "porukaton: cannot open the game window: %s\n", SDL_GetError());
        return -1;
    }

    // With no display SDL falls back on a driver that shows nothing; that is
    // only wanted when asked for by name (tests).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool invisible =
        driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    if (invisible && (asked == nullptr || asked[0] == '\0')) {
        std::fprintf(stderr,
                     "porukaton: cannot open the game window: no display found "
                     "(set DISPLAY or WAYLAND_DISPLAY to a running display server)\n");
        SDL_Quit();
        return -1;
    }

    // The window keeps its size; fullscreen covers the screen. Either way
    // FlipScreen enlarges the frame by whole numbers only (see FitPicture).
    Uint32 windowFlags = SDL_WINDOW_SHOWN;
    if (s.fullscreen) {
        windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    s.windowScale = WindowScale(s.options.scale);
    s.window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenWidth * s.windowScale, kScreenHeight * s.windowScale, windowFlags);
    if (s.window != nullptr) {
        SetSdlWindowTitle(s.window, s.title);
        s.renderer = CreateFrameRenderer(s.window);
    }
    if (s.renderer == nullptr || !CreateFrameTexture(s)) {
        std::fprintf(stderr, "porukaton: cannot open the game window: %s\n", SDL_GetError());
        EndKit();
        SDL_Quit();
        return -1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(s.renderer, &info);
    s.rendererName = info.name != nullptr ? info.name : "";
    s.frame.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, kBlackPixel);

    s.padReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (s.padReady) {
        OpenFirstPad(s.pad);
    }
    OpenSoundDevice(s.sound);
    IMG_Init(IMG_INIT_PNG);
    s.ttfReady = TTF_Init() == 0;

    s.random.seed(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count() ^ SDL_GetPerformanceCounter()));

    s.fullscreen =
        (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.closed = false;
    s.counterFrequency = SDL_GetPerformanceFrequency();
    ChooseRetrace(s);
    RestartPace(s);
    s.ready = true;
    return 0;
}

int SdlKit::SetDrawTarget(int target) {
    return target == kDrawTargetBackBuffer ? 0 : -1;
}

int SdlKit::FlipScreen() {
    SdlKitState& s = *state;
    if (!s.ready) {
        return -1;
    }
    DrawLog(s);
    if (SDL_UpdateTexture(s.frameTexture, nullptr, s.frame.data(), kScreenWidth * 4) != 0) {
        return -1;
    }
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(s.renderer, &width, &height) != 0) {
        SDL_GetWindowSize(s.window, &width, &height);
    }
    s.shown = FitPicture(width, height);
    const SDL_Rect shown{s.shown.x, s.shown.y, s.shown.width, s.shown.height};
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, s.frameTexture, nullptr, &shown);
    SDL_RenderPresent(s.renderer);
    // Waiting here, after presenting and right before the game reads its
    // input, keeps a key press one frame away from the picture it changes.
    if (s.retrace) {
        CheckRetrace(s);
    } else if (s.options.paced) {
        WaitForFrame(s);
    }
    return 0;
}

int SdlKit::ProcessMessages() {
    SdlKitState& s = *state;
    if (!s.ready) {
        return -1;
    }
    // Every event queued so far. (SDL_PollEvent may stop early at a marker
    // of an earlier pump and leave newer events for the next frame.)
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        HandleEvent(s, e);
    }
    bool held = false;
    while (!s.closed && Held(s)) {
        held = true;
        if (SDL_WaitEventTimeout(&e, 100) != 0) {
            HandleEvent(s, e);
        }
    }
    if (held) {
        RestartPace(s);
    }
    return s.closed ? -1 : 0;
}

int SdlKit::ClearScreen() {
    SdlKitState& s = *state;
    if (!s.ready) {
        return -1;
    }
    FillRaster(FrameTarget(s), kBlackPixel);
    return 0;
}

int SdlKit::EndKit() {
    SdlKitState& s = *state;
    const bool wasReady = s.ready;
    s.ready = false;
    s.textCache.clear();
    for (KitFont& font : s.fonts) {
        CloseTextFont(font.text);
    }
    s.fonts.clear();
    s.fontFiles.clear();
    ReleaseFontLookup();
    CloseTextFont(s.logFont);
    s.logFontTried = false;
    s.logLine.clear();
    s.logPictures.clear();
    s.logLinePicture = RasterPicture{};
    s.images.clear();
    s.turnedWords = 0;
    if (s.ttfReady) {
        TTF_Quit();
        s.ttfReady = false;
    }
    if (wasReady) {
        IMG_Quit();
        CloseSoundDevice(s.sound);
    }
    ClosePad(s.pad);
    if (s.padReady) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        s.padReady = false;
    }
    if (s.frameTexture != nullptr) {
        SDL_DestroyTexture(s.frameTexture);
        s.frameTexture = nullptr;
    }
    if (s.renderer != nullptr) {
        SDL_DestroyRenderer(s.renderer);
        s.renderer = nullptr;
    }
    if (s.window != nullptr) {
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
    s.frame.clear();
    s.frame.shrink_to_fit();
    if (wasReady) {
        SDL_Quit();
    }
    return 0;
}

int SdlKit::ReadAllKeys(char keys[256]) {
    if (!state->ready) {
        std::memset(keys, 0, 256);
        return -1;
    }
    ReadKeyboard(keys);
    return 0;
}

int SdlKit::ReadPadButtons(int inputType) {
    if (!state->ready || (inputType & kInputPad1) == 0) {
        return 0;
    }
    return ReadPadBits(state->pad);
}

int SdlKit::LogText(const char* text) {
    SdlKitState& s = *state;
    if (text == nullptr) {
        return -1;
    }
    OpenLogFont(s);
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            if (s.logPictures.size() >= kLogLinesKept) {
                s.logPictures.erase(s.logPictures.begin());
            }
            s.logPictures.push_back(LogLinePicture(s, s.logLine));
            s.logLine.clear();
        } else {
            s.logLine += *c;
        }
    }
    s.logLinePicture = s.logLine.empty() ? RasterPicture{} : LogLinePicture(s, s.logLine);
    return 0;
}

int SdlKit::LoadImage(const char* path, int flag) {
    (void)flag;
    SdlKitState& s = *state;
    if (!s.ready) {
        return kFailureHandle;
    }
    const LoadedSurface loaded = LoadSurface(path);
    if (loaded.argb == nullptr) {
        return kFailureHandle;
    }
    const int handle = AddImage(s, PictureOfArea(loaded, 0, 0, loaded.argb->w, loaded.argb->h));
    SDL_FreeSurface(loaded.argb);
    return handle;
}

int SdlKit::LoadImageGrid(const char* path, int count, int across, int down, int width, int height,
                          int* handles, int flag) {
    (void)flag;
    SdlKitState& s = *state;
    if (handles == nullptr || count <= 0) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        handles[i] = kFailureHandle;
    }
    if (!s.ready || across <= 0 || down <= 0 || width <= 0 || height <= 0 ||
        static_cast<long long>(across) * down < count) {
        return -1;
    }
    const LoadedSurface loaded = LoadSurface(path);
    if (loaded.argb == nullptr) {
        return -1;
    }
    const long long usedWidth = static_cast<long long>(across) * width;
    const long long usedHeight = static_cast<long long>(down) * height;
    if (usedWidth > loaded.argb->w || usedHeight > loaded.argb->h) {
        ReportUnusableFile("picture", path, "too small for its cells");
        SDL_FreeSurface(loaded.argb);
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        const int x = (i % across) * width;
        const int y = (i / across) * height;
        handles[i] = AddImage(s, PictureOfArea(loaded, x, y, width, height));
    }
    SDL_FreeSurface(loaded.argb);
    return 0;
}

int SdlKit::DrawImage(int x, int y, int image, int transparent) {
    SdlKitState& s = *state;
    KitImage* found = s.ready ? FindImage(s, image) : nullptr;
    if (found == nullptr) {
        return -1;
    }
    BlitRaster(FrameTarget(s), found->picture, x, y, transparent != 0);
    return 0;
}

int SdlKit::DrawImageRotatedF(float cx, float cy, double scale, double angle, int image, int transparent,
                              int mirror) {
    SdlKitState& s = *state;
    KitImage* found = s.ready ? FindImage(s, image) : nullptr;
    if (found == nullptr) {
        return -1;
    }
    if (!CentreInReach(cx, cy)) {
        return 0;
    }
    const RasterPicture& picture = found->picture;
    const RasterTarget target = FrameTarget(s);
    const bool bilinear = s.drawFilter == kFilterBilinear;
    if (scale == 1.0 && mirror == 0) {
        // Unturned: a plain copy to the pixels the picture covers.
        if (angle == 0.0) {
            BlitRaster(target, picture, CornerPixel(cx - picture.width / 2.0),
                       CornerPixel(cy - picture.height / 2.0), transparent != 0);
            return 0;
        }
        // Small turned pictures (bullets): turned once per angle step, then copied.
        if (transparent != 0 && picture.width <= kTurnableSize && picture.height <= kTurnableSize &&
            std::fabs(angle) < 1e6) {
            DrawTurned(s, *found, cx, cy, angle, bilinear);
            return 0;
        }
    }
    DrawRasterTransformed(target, picture, cx, cy, scale, angle, transparent != 0, mirror != 0, bilinear);
    return 0;
}

int SdlKit::SetDrawFilter(int mode) {
    // Every draw goes to the frame at once, so a new filter applies exactly to the draws after it.
    state->drawFilter = mode == kFilterBilinear ? kFilterBilinear : kFilterNearest;
    return 0;
}

int SdlKit::CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                               int edgeSize, int italic, int handle) {
    (void)thickness;
    (void)charSet;
    (void)handle;
    SdlKitState& s = *state;
    if (!s.ttfReady || static_cast<int>(s.fonts.size()) >= kHandleRange) {
        return kFailureHandle;
    }
    const std::string name = face != nullptr ? face : "";
    auto known = s.fontFiles.find(name);
    if (known == s.fontFiles.end()) {
        known = s.fontFiles.emplace(name, FindFontFile(name.c_str())).first;
    }
    KitFont font;
    if (!OpenTextFont(font.text, known->second, size, fontType, edgeSize)) {
        ReportUnusableFile("font", name.c_str(), TTF_GetError());
        return kFailureHandle;
    }
    if (italic != 0) {
        TTF_SetFontStyle(font.text.body, TTF_STYLE_ITALIC);
        if (font.text.edge != nullptr) {
            TTF_SetFontStyle(font.text.edge, TTF_STYLE_ITALIC);
        }
    }
    s.fonts.push_back(font);
    return kFontHandleBase + static_cast<int>(s.fonts.size()) - 1;
}

unsigned SdlKit::MakeColor(int red, int green, int blue) {
    return (static_cast<unsigned>(red & 0xFF) << 16) | (static_cast<unsigned>(green & 0xFF) << 8) |
           static_cast<unsigned>(blue & 0xFF);
}

int SdlKit::DrawTextWithFont(int x, int y, const char* text, unsigned color, int font, unsigned edgeColor,
                             int vertical) {
    (void)vertical;
    SdlKitState& s = *state;
    const int index = font - kFontHandleBase;
    if (!s.ready || text == nullptr || index < 0 || index >= static_cast<int>(s.fonts.size())) {
        return -1;
    }
    const TextFont& textFont = s.fonts[index].text;
    const std::string key = TextKey(font, color, edgeColor, text);
    auto cached = s.textCache.find(key);
    if (cached == s.textCache.end()) {
        if (s.textCache.size() >= kTextCacheEntries) {
            s.textCache.clear();
        }
        cached = s.textCache.emplace(key, RenderText(textFont, text, color, edgeColor)).first;
    }
    BlitRaster(FrameTarget(s), cached->second, x - textFont.edgeSize, y - textFont.edgeSize, true);
    return 0;
}

int SdlKit::LoadSound(const char* path, int buffers, int shared) {
    (void)shared;
    SdlKitState& s = *state;
    if (!s.ready || static_cast<int>(s.sound.clips.size()) >= kHandleRange) {
        return kFailureHandle;
    }
    SDL_ClearError();
    const int clip = LoadSoundClip(s.sound, path, buffers);
    if (clip < 0) {
        ReportUnusableFile("sound", path, SDL_GetError());
        return kFailureHandle;
    }
    return kSoundHandleBase + clip;
}

int SdlKit::PlaySound(int sound, int playType, int fromStart) {
    // Every play starts from the start, in the background; a play type asking
    // to wait for the end is played in the background too.
    (void)fromStart;
    SdlKitState& s = *state;
    const int clip = sound - kSoundHandleBase;
    if (!s.ready || clip < 0 || clip >= static_cast<int>(s.sound.clips.size())) {
        return -1;
    }
    PlaySoundClip(s.sound, clip, playType == kPlayLoop);
    return 0;
}

int SdlKit::StopSound(int sound) {
    SdlKitState& s = *state;
    const int clip = sound - kSoundHandleBase;
    if (!s.ready || clip < 0 || clip >= static_cast<int>(s.sound.clips.size())) {
        return -1;
    }
    StopSoundClip(s.sound, clip);
    return 0;
}

int SdlKit::RandomInt(int max) {
    if (max <= 0) {
        return 0;
    }
    std::uniform_int_distribution<int> pick(0, max);
    return pick(state->random);
}

uint32_t SdlKit::ReadPixel(int x, int y) const {
    const SdlKitState& s = *state;
    if (!s.ready || x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) {
        return 0;
    }
    return s.frame[static_cast<size_t>(y) * kScreenWidth + x] & 0x00FFFFFFu;
}

int SdlKit::CountSoundPlays(int sound) const {
    const SdlKitState& s = *state;
    return s.ready ? ::CountSoundPlays(s.sound, sound - kSoundHandleBase) : 0;
}

const char* SdlKit::RendererName() const {
    return state->rendererName.c_str();
}

bool SdlKit::PacedByRetrace() const {
    return state->retrace;
}

bool SdlKit::Fullscreen() const {
    return state->fullscreen;
}

PictureFit SdlKit::ShownPicture() const {
    return state->shown;
}
