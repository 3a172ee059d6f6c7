#pragma once

// What the SDL kit holds between its calls, shared by the files that make up
// the kit: sdl_kit.cpp (start-up and shutdown), sdl_kit_window.cpp (the window,
// its events and presenting), sdl_kit_pace.cpp (60 frames a second),
// sdl_kit_images.cpp, sdl_kit_text.cpp, sdl_kit_sound.cpp and sdl_kit_input.cpp.
// Only those files include it.

#include "platform/portable/frame_pacer.h"
#include "platform/portable/input_latch.h"
#include "platform/raster/letterbox.h"
#include "platform/raster/raster.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_kit.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_text.h"

#include <SDL.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

// Handles of each kind live in their own range, so that a handle of one kind
// (or a stray 0) never names an object of another.
constexpr int kImageHandleBase = 0x100000;
constexpr int kFontHandleBase = 0x200000;
constexpr int kSoundHandleBase = 0x300000;
constexpr int kHandleRange = 0x100000;

constexpr uint32_t kBlackPixel = 0xFF000000u;

// In a browser the page owns the frame loop: the kit never waits (platform/frame_loop.h).
#if defined(__EMSCRIPTEN__)
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

struct KitImage {
    RasterPicture picture;
    int serial = 0;        // the kit's own number for these very pixels, never given twice
    RasterTurns turns[2];  // nearest and bilinear, made on first use
    int contrast = -1;     // the index of its high-contrast second, -1 for none
    bool late = false;     // its file is on its way (or came unusable): it draws nothing
};

// A load whose file was on its way: its pictures' handles were given out at once
// and the pictures are cut from the file when it arrives (count cells of width x
// height, `across` to a row in `down` rows, or the whole picture when count is 0).
struct LateImageLoad {
    std::string path;
    int firstHandle = 0;
    int count = 0;
    int across = 0;
    int down = 0;
    int width = 0;
    int height = 0;
};

// Where the frame has been written since some moment: a few boxes (which may
// overlap), or anywhere (`whole`), which is what anything not told counts as.
struct FrameDamage {
    static constexpr int kMostBoxes = 16;
    bool whole = true;
    int count = 0;
    RasterBox boxes[kMostBoxes];
};

struct KitFont {
    TextFont text;
};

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
    bool frameShown = false;  // the frame in memory is on the screen already (ShowLatestFrame)
    // ClearScreen was called and the frame is still to be made black: the first draw
    // does it, unless it is an opaque picture over the whole frame (CoverFrame).
    bool clearPending = false;
    // The clear was taken up by opaque pictures drawn over parts of the frame (these
    // boxes): the rest is still to be made black, by the first draw of another kind
    // or a read (PartlyCovered).
    bool blackOwed = false;
    int coveredCount = 0;
    RasterBox covered[8];

    // What changed, so that a frame redraws and shows only that. The opaque picture that
    // last covered the whole frame (its serial and corner) and the boxes written since
    // (coverDamage; whole: the frame holds no known cover); the boxes written since the
    // frame was last put into the window's own pixels, and that surface (shownDamage;
    // whole: the window holds no known frame); and what the last staging put there
    // (pushBoxes; whole: all of it).
    FrameDamage coverDamage;
    int coverSerial = 0;
    int coverX = 0;
    int coverY = 0;
    FrameDamage shownDamage;
    const SDL_Surface* shownSurface = nullptr;
    const void* shownPixels = nullptr;
    FrameDamage pushBoxes;
    int nextSerial = 1;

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
    // Late input and precise sleeps (platform/portable/frame_pacer.h), in seconds of the steady clock.
    double paceOrigin = 0;  // when frame 0 of the timer pace was due
    WakeRecord wakes;
    RetraceRecord retraces;
    double lastPresent = 0;             // when the last picture was presented
    double waitEnded = -1;              // when the wait after the last present ended
    double simulatedRetraceOrigin = 0;  // a retrace of the pretend display

    PadSlot pad;
    bool padReady = false;
    InputLatch latch;         // presses since the game last read the keys and the pad
    FrameInput input;         // the pass's input from the host's hook (ReadAllKeys)
    bool padPending = false;  // input.pad is the next ReadPadButtons's

    std::vector<KitImage> images;
    std::vector<LateImageLoad> lateImages;  // loads whose files are still on its way
    size_t turnedWords = 0;
    int drawFilter = kFilterNearest;

    bool ttfReady = false;
    std::vector<KitFont> fonts;
    std::unordered_map<std::string, FontFile> fontFiles;
    std::unordered_map<std::string, RasterPicture> textCache;

    std::vector<TextFont> faces;  // the host's (OpenTextFace)

    TextFont logFont;
    bool logFontTried = false;
    std::string logLine;                     // the line still being written
    std::vector<RasterPicture> logPictures;  // the newest finished lines
    RasterPicture logLinePicture;

    SoundDevice sound;

    SdlKitHooks hooks;

    std::mt19937 random;
};

// The frame in memory that every draw goes to, made black first when a clear is pending.
// A draw through FrameTarget may write anywhere; one through FrameTargetIn writes only
// inside `box` (which may reach past the frame's edges). ReadyFrame is for reading it.
RasterTarget FrameTarget(SdlKitState& s);
RasterTarget FrameTargetIn(SdlKitState& s, const RasterBox& box);
RasterTarget ReadyFrame(SdlKitState& s);
// The frame for a draw that covers all of it with opaque pixels: a pending clear is left
// out. The draw says itself what it wrote.
RasterTarget CoverFrame(SdlKitState& s);
// For an opaque picture drawn over `box` (all of it): the frame, where a pending clear
// is left out under the box; the rest is made black by the next FrameTarget.
RasterTarget PartlyCovered(SdlKitState& s, const RasterBox& box);
// True while the pixel is still to be made black (a clear not yet done there).
bool OwesBlack(const SdlKitState& s, int x, int y);
// The box of `width` x `height` pixels with its corner at (x, y), cut to the frame.
RasterBox FrameBoxAt(long long x, long long y, long long width, long long height);
// A box of the frame written; every box or the whole frame.
void AddDamage(FrameDamage& damage, const RasterBox& box);
void ClearDamage(FrameDamage& damage);
// A write into the frame's pixels inside `box`, outside the draw targets above.
void NoteDrawn(SdlKitState& s, const RasterBox& box);
// Anything in the frame may have changed; the window's pixels hold no known frame.
void ForgetFrame(SdlKitState& s);
void ForgetWindowPixels(SdlKitState& s);

// One line on stderr for each file the game cannot use; the game goes on without it.
void ReportUnusableFile(const char* kind, const char* path, const char* reason);

// Files still on their way (SdlKitOptions::fileOnItsWay): true when `path` is one.
bool FileOnItsWay(const SdlKitState& s, const char* path);
// Cuts the pictures of the late loads whose files have arrived (sdl_kit_images.cpp);
// true while a picture is still on its way.
bool FinishLateImages(SdlKitState& s);
// Opens the late sounds whose files have arrived and starts the plays asked for
// meanwhile (sdl_kit_sound.cpp).
void FinishLateSounds(SdlKitState& s);

// The window (sdl_kit_window.cpp).
SDL_Renderer* CreateFrameRenderer(SDL_Window* window);
bool CreateFrameTexture(SdlKitState& s);
bool SetFullscreen(SdlKitState& s, bool on);
bool PresentPicture(SdlKitState& s, const uint32_t* pixels);
// Shows what the last staging put into the window (PresentPicture's second half).
void PushPicture(SdlKitState& s);
int WindowScale(int asked);

// The pace (sdl_kit_pace.cpp).
void ChooseRetrace(SdlKitState& s);
void RestartPace(SdlKitState& s);
void CheckRetrace(SdlKitState& s);
// After the picture has been handed to SDL's present (at `presentCalled`,
// seconds of the steady clock): the waits that keep the pace.
void PaceAfterPresent(SdlKitState& s, double presentCalled);
double SteadySeconds();

// Input (sdl_kit_input.cpp): every key and pad press noted as SDL queues it.
void StartInputWatch(SdlKitState& s);
void StopInputWatch(SdlKitState& s);

// The on-screen log (sdl_kit_text.cpp), drawn over the finished frame.
void DrawLog(SdlKitState& s);

// Hands a device event to the host's hook (SdlKitHooks::event); true when the host took it.
bool HandUp(SdlKitState& s, const DeviceEvent& event);
