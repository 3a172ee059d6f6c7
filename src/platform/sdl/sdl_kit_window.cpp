// The SDL kit's window: the renderer that shows the frame, the whole screen,
// the window's events, and presenting.

#include "platform/sdl/sdl_kit_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace {

// A frame that cannot be shown or cleared ends the game (with exit code 1): said on
// stderr, where the player sees it.
int FrameFailed(const char* what, const char* reason) {
    std::fprintf(stderr, "porukaton: cannot %s the frame (%s); the game ends\n", what,
                 reason != nullptr && reason[0] != '\0' ? reason : "unknown error");
    return -1;
}

bool MachineHasGpu() {
#if defined(__EMSCRIPTEN__)
    // A browser's page shows the frame on a 2D canvas and enlarges it itself.
    return false;
#elif defined(__linux__)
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

// The joypad state bit of a controller button, -1 for none.
int PadBitOfButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kPadDownBit;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kPadLeftBit;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kPadRightBit;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return kPadUpBit;
    case SDL_CONTROLLER_BUTTON_A: return kPadSouth;
    case SDL_CONTROLLER_BUTTON_B: return kPadEast;
    case SDL_CONTROLLER_BUTTON_X: return kPadWest;
    case SDL_CONTROLLER_BUTTON_Y: return kPadNorth;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return kPadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return kPadRightShoulder;
    case SDL_CONTROLLER_BUTTON_START: return kPadStart;
    default: return -1;
    }
}

// The left stick's direction bits.
int LeftStickBits(SDL_GameController* pad) {
    if (pad == nullptr) {
        return 0;
    }
    return StickBits(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                     SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
}

// Alt+F4 closes the window also where no window manager does it. Alt+Enter and F11
// switch between the window and the whole screen; the game reads neither key.
bool ClosesWindow(const SDL_KeyboardEvent& key) {
    return key.keysym.sym == SDLK_F4 && (key.keysym.mod & KMOD_ALT) != 0;
}

bool SwitchesScreen(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    return key.repeat == 0 && (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)));
}

// The event as the host is told it; false for one that is the window's alone.
bool DescribeEvent(const SdlKitState& s, const SDL_Event& e, DeviceEvent& d) {
    switch (e.type) {
    case SDL_KEYDOWN:
        d.type = DeviceEventType::KeyDown;
        d.key = KeyCodeOfScancode(e.key.keysym.scancode);
        d.repeat = e.key.repeat != 0;
        d.windowKey = (e.key.keysym.mod & KMOD_ALT) != 0 || e.key.keysym.scancode == SDL_SCANCODE_F11;
        d.windowAction = ClosesWindow(e.key) || SwitchesScreen(e.key);
        d.escape = e.key.keysym.scancode == SDL_SCANCODE_ESCAPE;
        return true;
    case SDL_KEYUP: d.type = DeviceEventType::KeyUp; return true;
    case SDL_CONTROLLERBUTTONDOWN:
        d.type = DeviceEventType::PadButton;
        d.padInUse = e.cbutton.which == s.pad.id;
        d.padBit = PadBitOfButton(e.cbutton.button);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        d.type = DeviceEventType::PadStick;
        d.padInUse = e.caxis.which == s.pad.id;
        d.stick = d.padInUse ? LeftStickBits(s.pad.controller) : 0;
        return true;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            d.type = DeviceEventType::FocusLost;
            d.everFocused = s.everFocused;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED: d.type = DeviceEventType::Minimised; return true;
        // A browser's page hidden behind another tab stands still as a minimised window.
        case SDL_WINDOWEVENT_HIDDEN: d.type = DeviceEventType::Minimised; return kInBrowser;
        default: return false;
        }
    case SDL_DROPFILE:
        d.type = DeviceEventType::FileDropped;
        d.path = e.drop.file != nullptr ? e.drop.file : "";
        return true;
    case SDL_TEXTINPUT:
        d.type = DeviceEventType::TextTyped;
        d.text = e.text.text;
        return true;
    default: return false;
    }
}

// The window's own part of an event the host has not taken.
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
        case SDL_WINDOWEVENT_HIDDEN:
            if (kInBrowser) {
                s.minimized = true;
            }
            break;
        case SDL_WINDOWEVENT_SHOWN:
            if (kInBrowser) {
                s.minimized = false;
            }
            break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
        if (ClosesWindow(e.key)) {
            s.closed = true;
        } else if (SwitchesScreen(e.key)) {
            SetFullscreen(s, !s.fullscreen);
            DeviceEvent switched;
            switched.type = DeviceEventType::FullscreenSwitched;
            HandUp(s, switched);
            RestartPace(s);
        }
        break;
    case SDL_JOYDEVICEADDED: OnPadAdded(s.pad, e.jdevice.which); break;
    case SDL_JOYDEVICEREMOVED: OnPadRemoved(s.pad, e.jdevice.which); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: CreateFrameTexture(s); break;
    default: break;
    }
}

// An event taken from the queue: the host's first, then the window's.
void TakeEvent(SdlKitState& s, const SDL_Event& e) {
    // A window shown again, moved, resized or uncovered, or a renderer reset: its pixels
    // may be anything, and the next present puts the whole frame there.
    if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET ||
        e.type == SDL_RENDER_DEVICE_RESET) {
        ForgetWindowPixels(s);
    }
    DeviceEvent d;
    if (!DescribeEvent(s, e, d) || !HandUp(s, d)) {
        HandleEvent(s, e);
    }
    if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) {
        SDL_free(e.drop.file);
    }
}

}  // namespace

RasterBox FrameBoxAt(long long x, long long y, long long width, long long height) {
    RasterBox box;
    box.left = static_cast<int>(std::clamp<long long>(x, 0, kScreenWidth));
    box.top = static_cast<int>(std::clamp<long long>(y, 0, kScreenHeight));
    box.right = static_cast<int>(std::clamp<long long>(x + std::max(0LL, width), 0, kScreenWidth));
    box.bottom = static_cast<int>(std::clamp<long long>(y + std::max(0LL, height), 0, kScreenHeight));
    return box;
}

void AddDamage(FrameDamage& damage, const RasterBox& box) {
    const RasterBox cut = FrameBoxAt(box.left, box.top, static_cast<long long>(box.right) - box.left,
                                     static_cast<long long>(box.bottom) - box.top);
    if (damage.whole || cut.left >= cut.right || cut.top >= cut.bottom) {
        return;
    }
    for (int i = 0; i < damage.count; ++i) {
        const RasterBox& held = damage.boxes[i];
        if (held.left <= cut.left && held.top <= cut.top && held.right >= cut.right &&
            held.bottom >= cut.bottom) {
            return;  // written there already (a text drawn where it was)
        }
    }
    if (damage.count == FrameDamage::kMostBoxes) {
        // Many small draws: one box round them all.
        RasterBox round = damage.boxes[0];
        for (int i = 1; i < damage.count; ++i) {
            round.left = std::min(round.left, damage.boxes[i].left);
            round.top = std::min(round.top, damage.boxes[i].top);
            round.right = std::max(round.right, damage.boxes[i].right);
            round.bottom = std::max(round.bottom, damage.boxes[i].bottom);
        }
        damage.boxes[0] = round;
        damage.count = 1;
    }
    damage.boxes[damage.count++] = cut;
}

void ClearDamage(FrameDamage& damage) {
    damage.whole = false;
    damage.count = 0;
}

void ForgetFrame(SdlKitState& s) {
    s.coverDamage.whole = true;
    s.shownDamage.whole = true;
}

void ForgetWindowPixels(SdlKitState& s) {
    s.shownDamage.whole = true;
    s.shownSurface = nullptr;
    s.shownPixels = nullptr;
}

namespace {

// Makes black what the opaque pictures drawn since the clear left uncovered.
void PayBlack(SdlKitState& s) {
    s.blackOwed = false;
    for (int y = 0; y < kScreenHeight; ++y) {
        uint32_t* row = s.frame.data() + static_cast<size_t>(y) * kScreenWidth;
        int x = 0;
        while (x < kScreenWidth) {
            // The end of the covered run at x, if a box covers x on this row.
            int end = x;
            for (int i = 0; i < s.coveredCount; ++i) {
                const RasterBox& b = s.covered[i];
                if (y >= b.top && y < b.bottom && x >= b.left && x < b.right) {
                    end = std::max(end, b.right);
                }
            }
            if (end > x) {
                x = end;
                continue;
            }
            // Uncovered from x to the nearest box that starts on the right.
            int next = kScreenWidth;
            for (int i = 0; i < s.coveredCount; ++i) {
                const RasterBox& b = s.covered[i];
                if (y >= b.top && y < b.bottom && b.left > x) {
                    next = std::min(next, b.left);
                }
            }
            std::fill(row + x, row + next, kBlackPixel);
            x = next;
        }
    }
}

}  // namespace

RasterTarget ReadyFrame(SdlKitState& s) {
    const RasterTarget target{s.frame.data(), kScreenWidth, kScreenHeight};
    if (s.clearPending) {
        s.clearPending = false;
        FillRaster(target, kBlackPixel);
        ForgetFrame(s);
    } else if (s.blackOwed) {
        PayBlack(s);
    }
    return target;
}

RasterTarget PartlyCovered(SdlKitState& s, const RasterBox& box) {
    if (s.clearPending) {
        // The clear's black goes only where the opaque pictures leave the frame uncovered.
        s.clearPending = false;
        s.blackOwed = true;
        s.coveredCount = 0;
        ForgetFrame(s);
    }
    if (s.blackOwed && s.coveredCount == static_cast<int>(std::size(s.covered))) {
        PayBlack(s);
    }
    if (s.blackOwed) {
        s.covered[s.coveredCount++] = box;
    }
    NoteDrawn(s, box);
    return RasterTarget{s.frame.data(), kScreenWidth, kScreenHeight};
}

bool OwesBlack(const SdlKitState& s, int x, int y) {
    if (s.clearPending) {
        return true;
    }
    if (!s.blackOwed) {
        return false;
    }
    for (int i = 0; i < s.coveredCount; ++i) {
        const RasterBox& b = s.covered[i];
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) {
            return false;
        }
    }
    return true;
}

RasterTarget FrameTarget(SdlKitState& s) {
    ForgetFrame(s);
    return ReadyFrame(s);
}

void NoteDrawn(SdlKitState& s, const RasterBox& box) {
    AddDamage(s.coverDamage, box);
    AddDamage(s.shownDamage, box);
}

RasterTarget FrameTargetIn(SdlKitState& s, const RasterBox& box) {
    const RasterTarget target = ReadyFrame(s);
    NoteDrawn(s, box);
    return target;
}

RasterTarget CoverFrame(SdlKitState& s) {
    s.clearPending = false;
    s.blackOwed = false;
    return RasterTarget{s.frame.data(), kScreenWidth, kScreenHeight};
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
    ForgetWindowPixels(s);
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
    ForgetWindowPixels(s);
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

// Shows a 640 x 480 picture in the window, enlarged and centred.
namespace {

// Puts 640 x 480 pixels into the window, enlarged by the largest whole number that
// fits and centred on black, ready to be presented. False (with SDL's error) when the
// renderer refuses.
// SDL's software renderer draws into the window's own pixels and presents them; for
// a picture that fills the window at its size the frame goes there in one copy, where
// the texture's update and the renderer's copy make two. False when it does not apply.
bool StageInWindow(SdlKitState& s, const uint32_t* pixels) {
    if (kInBrowser || s.rendererName != "software") {
        return false;
    }
    SDL_Surface* window = SDL_GetWindowSurface(s.window);
    if (window == nullptr || window->w != kScreenWidth || window->h != kScreenHeight ||
        SDL_LockSurface(window) != 0) {
        return false;
    }
    // The window's pixels hold the frame as it was last put there: only the boxes
    // written since are copied (and pushed to the screen), the rest is there already.
    const bool ownFrame = pixels == s.frame.data();
    const bool holdsLast =
        ownFrame && !s.shownDamage.whole && window == s.shownSurface && window->pixels == s.shownPixels;
    const int bytesPerPixel = window->format->BytesPerPixel;
    bool copied = true;
    if (holdsLast) {
        for (int i = 0; i < s.shownDamage.count && copied; ++i) {
            const RasterBox& box = s.shownDamage.boxes[i];
            const uint32_t* from = pixels + static_cast<size_t>(box.top) * kScreenWidth + box.left;
            uint8_t* to = static_cast<uint8_t*>(window->pixels) +
                          static_cast<size_t>(box.top) * window->pitch +
                          static_cast<size_t>(box.left) * bytesPerPixel;
            copied =
                SDL_ConvertPixels(box.right - box.left, box.bottom - box.top, SDL_PIXELFORMAT_RGB888, from,
                                  kScreenWidth * 4, window->format->format, to, window->pitch) == 0;
        }
        s.pushBoxes = s.shownDamage;
    } else {
        copied =
            SDL_ConvertPixels(kScreenWidth, kScreenHeight, SDL_PIXELFORMAT_RGB888, pixels, kScreenWidth * 4,
                              window->format->format, window->pixels, window->pitch) == 0;
    }
    SDL_UnlockSurface(window);
    if (copied && ownFrame) {
        s.shownSurface = window;
        s.shownPixels = window->pixels;
        ClearDamage(s.shownDamage);
    } else {
        ForgetWindowPixels(s);
        s.pushBoxes.whole = true;
    }
    if (copied) {
        s.shown = FitPicture(kScreenWidth, kScreenHeight);
    }
    return copied;
}

bool StagePicture(SdlKitState& s, const uint32_t* pixels) {
    s.pushBoxes.whole = true;
    if (StageInWindow(s, pixels)) {
        return true;
    }
    // The renderer's way: it may draw into the window's pixels itself.
    ForgetWindowPixels(s);
    if (SDL_UpdateTexture(s.frameTexture, nullptr, pixels, kScreenWidth * 4) != 0) {
        return false;
    }
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(s.renderer, &width, &height) != 0) {
        SDL_GetWindowSize(s.window, &width, &height);
    }
    s.shown = FitPicture(width, height);
    const SDL_Rect shown{s.shown.x, s.shown.y, s.shown.width, s.shown.height};
    // The black around the picture, where there is any (the picture covers a window of its own size).
    const bool covered =
        s.shown.x == 0 && s.shown.y == 0 && s.shown.width == width && s.shown.height == height;
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    return (covered || SDL_RenderClear(s.renderer) == 0) &&
           SDL_RenderCopy(s.renderer, s.frameTexture, nullptr, &shown) == 0;
}

}  // namespace

// The software renderer's present pushes the window's whole surface to the screen
// (and never waits for a retrace: ChooseRetrace); where the staging put only some
// boxes there, those are pushed, and the screen holds the rest already.
void PushPicture(SdlKitState& s) {
    if (!s.pushBoxes.whole) {
        SDL_Rect rects[FrameDamage::kMostBoxes];
        for (int i = 0; i < s.pushBoxes.count; ++i) {
            const RasterBox& box = s.pushBoxes.boxes[i];
            rects[i] = SDL_Rect{box.left, box.top, box.right - box.left, box.bottom - box.top};
        }
        if (SDL_UpdateWindowSurfaceRects(s.window, rects, s.pushBoxes.count) == 0) {
            return;
        }
        ForgetWindowPixels(s);
    }
    SDL_RenderPresent(s.renderer);
}

bool PresentPicture(SdlKitState& s, const uint32_t* pixels) {
    if (!StagePicture(s, pixels)) {
        return false;
    }
    PushPicture(s);
    return true;
}

int SdlKit::FlipScreen() {
    SdlKitState& s = *state;
    if (!s.ready) {
        return FrameFailed("show", "the game window is not open");
    }
    if (s.frameShown) {
        s.frameShown = false;  // already on the page (ShowLatestFrame)
        PaceAfterPresent(s, SteadySeconds());
        return 0;
    }
    DrawLog(s);
    if (!StagePicture(s, ReadyFrame(s).pixels)) {
        return FrameFailed("show", SDL_GetError());
    }
    const double presentCalled = SteadySeconds();
    PushPicture(s);
    PaceAfterPresent(s, presentCalled);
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
        TakeEvent(s, e);
    }
    return s.closed ? -1 : 0;
}

bool HandUp(SdlKitState& s, const DeviceEvent& event) {
    return s.hooks.event != nullptr && s.hooks.event(s.hooks.context, event);
}

void SdlKit::TakeEvents() {
    SdlKitState& s = *state;
    if (!s.ready) {
        return;
    }
    // Every event queued since the last pass: a page hidden meanwhile stands still at once.
    SDL_Event e;
    while (!s.closed && SDL_PollEvent(&e) != 0) {
        TakeEvent(s, e);
    }
}

bool SdlKit::StandsStill() const {
    const SdlKitState& s = *state;
    return s.minimized || (s.everFocused && !s.focused);
}

bool SdlKit::Minimised() const {
    return state->minimized;
}

bool SdlKit::Closed() const {
    return state->closed;
}

void SdlKit::RequestClose() {
    state->closed = true;
}

void SdlKit::Reopen() {
    state->closed = false;
}

void SdlKit::RestartPace() {
    ::RestartPace(*state);
}

const std::vector<uint32_t>& SdlKit::Frame() {
    ReadyFrame(*state);  // black, when the clear is still pending
    return state->frame;
}

void SdlKit::ShowPicture(const uint32_t* pixels) {
    PresentPicture(*state, pixels);
}

int SdlKit::StickBits() const {
    return LeftStickBits(state->pad.controller);
}

int SdlKit::WindowScale() const {
    return state->windowScale;
}

// The largest window the screen holds (at least 1).
int SdlKit::LargestWindowScale() const {
    const SdlKitState& s = *state;
    SDL_Rect usable{};
    const int display = s.window != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(s.window)) : 0;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return s.windowScale;
    }
    return std::max(1, std::min(usable.w / kScreenWidth, usable.h / kScreenHeight));
}

void SdlKit::SetWindowScale(int scale) {
    SdlKitState& s = *state;
    if (scale == s.windowScale) {
        return;
    }
    s.windowScale = scale;
    ForgetWindowPixels(s);
    if (!s.fullscreen && s.window != nullptr) {
        SDL_SetWindowSize(s.window, kScreenWidth * s.windowScale, kScreenHeight * s.windowScale);
    }
}

bool SdlKit::SetFullscreen(bool on) {
    return ::SetFullscreen(*state, on);
}

void SdlKit::SetPassSeconds(double seconds, bool fullSpeed) {
    SdlKitState& s = *state;
    s.options.passSeconds = seconds;
    s.options.fullSpeed = fullSpeed;
    ChooseRetrace(s);
    ::RestartPace(s);
}

void SdlKit::ShowLatestFrame() {
    SdlKitState& s = *state;
    if (!s.ready) {
        return;
    }
    DrawLog(s);
    if (PresentPicture(s, ReadyFrame(s).pixels)) {
        s.frameShown = true;
    }
}

bool SdlKit::WaitsForFiles() {
    SdlKitState& s = *state;
    if (!s.ready) {
        return false;
    }
    if (s.options.fileOnItsWay == nullptr) {
        return false;
    }
    FinishLateSounds(s);
    if (!FinishLateImages(s)) {
        return false;
    }
    // The frame drawn so far lacks the picture: the next FlipScreen leaves the one on the screen.
    s.frameShown = true;
    return true;
}

int SdlKit::ClearScreen() {
    SdlKitState& s = *state;
    if (!s.ready) {
        return FrameFailed("clear", "the game window is not open");
    }
    // Made black by the first draw (FrameTarget), or not at all under a picture that covers it.
    s.clearPending = true;
    return 0;
}
