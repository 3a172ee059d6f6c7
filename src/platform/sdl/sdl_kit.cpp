// The SDL kit's start-up and shutdown, and what belongs to no one concern.

#include "platform/sdl/sdl_kit_state.h"
#include "platform/sdl/sdl_messages.h"
#include "platform/sdl/sdl_window_title.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

// Null strings are replaced before printing, because handing a null to %s is undefined.
void ReportUnusableFile(const char* kind, const char* path, const char* reason) {
    std::fprintf(stderr, "porukaton: cannot use the %s '%s' (%s); it is left out\n", kind,
                 path != nullptr ? path : "", reason != nullptr && reason[0] != '\0' ? reason : "unreadable");
}

// Without a check in the options, no file counts as still coming.
bool FileOnItsWay(const SdlKitState& s, const char* path) {
    return path != nullptr && s.options.fileOnItsWay != nullptr && s.options.fileOnItsWay(path);
}

// Only settles the options; the window waits for InitKit. The scale is forced into 1 to 8, so 0
// becomes 1 and 12 becomes 8.
SdlKit::SdlKit(const SdlKitOptions& options) : state(std::make_unique<SdlKitState>()) {
    state->options = options;
    state->options.scale = std::clamp(state->options.scale, 1, 8);
    if (kInBrowser) {
        // The page's loop keeps the pace; the page enlarges the picture and goes fullscreen.
        state->options.paced = false;
        state->options.scale = 1;
        state->options.fullscreen = false;
    }
    // Until InitKit this is only the wish; InitKit then replaces it with what the window really
    // got.
    state->fullscreen = state->options.fullscreen;
}

// InitKit calls the ready hook at its end, so hooks set later miss that call.
void SdlKit::SetHooks(const SdlKitHooks& hooks) {
    state->hooks = hooks;
}

bool SdlKit::Ready() const {
    return state->ready;
}

void SdlKit::ShowMessage(const std::string& text) {
    ShowPlayerMessage(text, state->window);
    ::RestartPace(*state);  // the box held the game
}

// A destructor never dispatches to a derived class, and the qualified name says so openly.
SdlKit::~SdlKit() {
    SdlKit::EndKit();
}

int SdlKit::SetLogFileEnabled(int enabled) {
    // The kit never writes a log file.
    (void)enabled;
    return 0;
}

// The title is kept even with no window open, and InitKit creates the window with it. Null counts
// as an empty title.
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
    return ::SetFullscreen(*state, true) ? 0 : -1;
}

// Returns -1 with SDL shut down again if the video, window, renderer or frame texture fails. Pads,
// sound, images and fonts come after that and do not stop the start when they fail. A second call
// on a ready kit does nothing.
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
    // SDL reads this hint when a texture is created, so it has to be set before
    // CreateFrameTexture.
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
    // SDL_GetHint also looks at the environment variable of the same name, so a driver chosen
    // there counts as asked for.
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
    s.windowScale = ::WindowScale(s.options.scale);
    s.window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenWidth * s.windowScale, kScreenHeight * s.windowScale, windowFlags);
    if (s.window != nullptr) {
        SetSdlWindowTitle(s.window, s.title);
        s.renderer = CreateFrameRenderer(s.window);
    }
    // A failed window leaves the renderer null, so this one test covers all three steps. The error
    // is printed before EndKit, whose SDL calls could replace it.
    if (s.renderer == nullptr || !CreateFrameTexture(s)) {
        std::fprintf(stderr, "porukaton: cannot open the game window: %s\n", SDL_GetError());
        EndKit();
        // EndKit leaves SDL running here because ready was never set.
        SDL_Quit();
        return -1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(s.renderer, &info);
    s.rendererName = info.name != nullptr ? info.name : "";
    s.frame.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, kBlackPixel);
    s.blackOwed = false;
    ForgetFrame(s);
    ForgetWindowPixels(s);

    s.padReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Remembered so that EndKit quits the subsystem only if it was started; without it the game
    // runs with no pad.
    if (s.padReady) {
        OpenFirstPad(s.pad);
    }
    StartInputWatch(s);
    OpenSoundDevice(s.sound);
    IMG_Init(IMG_INIT_PNG);
    s.ttfReady = TTF_Init() == 0;

    // Clock and counter are mixed, so the random sequence is not repeatable from one run to the
    // next.
    s.random.seed(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count() ^ SDL_GetPerformanceCounter()));

    // The desktop flag is made of several bits and includes SDL_WINDOW_FULLSCREEN, so the whole
    // mask is compared; a test for non-zero would accept either mode.
    s.fullscreen =
        (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.closed = false;
    s.counterFrequency = SDL_GetPerformanceFrequency();
    ChooseRetrace(s);
    ::RestartPace(s);
    // Set before the hook runs, so that the hook can already use calls that ask for a ready kit,
    // such as ReadPixel.
    s.ready = true;
    if (s.hooks.ready != nullptr) {
        s.hooks.ready(s.hooks.context);
    }
    return 0;
}

// The back buffer is the one target accepted; any other gives -1 and changes nothing.
int SdlKit::SetDrawTarget(int target) {
    return target == kDrawTargetBackBuffer ? 0 : -1;
}

// Also clears up after an InitKit that stopped halfway, so each resource is guarded by its own
// pointer or flag, or by wasReady. The ended hook runs on every call, even if the kit was never
// ready.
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
    if (s.hooks.ended != nullptr) {
        s.hooks.ended(s.hooks.context);
    }
    for (TextFont& face : s.faces) {
        CloseTextFont(face);
    }
    s.faces.clear();
    s.images.clear();
    s.lateImages.clear();
    s.turnedWords = 0;
    // SDL_ttf requires its fonts to be closed before TTF_Quit, so this stays below the font
    // clean-up.
    if (s.ttfReady) {
        TTF_Quit();
        s.ttfReady = false;
    }
    if (wasReady) {
        IMG_Quit();
        CloseSoundDevice(s.sound);
    }
    if (wasReady) {
        StopInputWatch(s);
    }
    ClosePad(s.pad);
    if (s.padReady) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        s.padReady = false;
    }
    // Texture, renderer, window, in that order: destroying a renderer frees its textures, so a
    // texture destroyed afterwards would be freed twice.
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
    s.blackOwed = false;
    ForgetFrame(s);
    ForgetWindowPixels(s);
    // After a failed start InitKit calls SDL_Quit itself.
    if (wasReady) {
        SDL_Quit();
    }
    return 0;
}

// Both ends are included: a max of 5 gives 0 to 5, six values. Zero or less gives 0 without using
// up a random number.
int SdlKit::RandomInt(int max) {
    if (max <= 0) {
        return 0;
    }
    std::uniform_int_distribution<int> pick(0, max);
    return pick(state->random);
}

// A result of 0 can mean black, a point off the screen or a kit that is not ready.
uint32_t SdlKit::ReadPixel(int x, int y) const {
    const SdlKitState& s = *state;
    if (!s.ready || x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) {
        return 0;
    }
    if (OwesBlack(s, x, y)) {
        return 0;  // black: cleared, nothing drawn there since
    }
    // Rows lie one after another, so (3, 2) is entry 2 * kScreenWidth + 3. The mask drops the top
    // byte: 0xFF123456 reads as 0x123456.
    return s.frame[static_cast<size_t>(y) * kScreenWidth + x] & 0x00FFFFFFu;
}

// The game's handles start at kSoundHandleBase, so base + 2 asks for index 2. The leading ::
// reaches the free function; without it the name would find this method.
int SdlKit::CountSoundPlays(int sound) const {
    const SdlKitState& s = *state;
    return s.ready ? ::CountSoundPlays(s.sound, sound - kSoundHandleBase) : 0;
}

// The pointer belongs to the kit's own string: it is good until the next InitKit or the kit's
// destruction, and empty text before the first start.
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

double SdlKit::LastPresentSeconds() const {
    return state->lastPresent;
}
