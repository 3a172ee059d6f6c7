#pragma once

// The multimedia kit the game runs on: window and frame, input, images, text,
// sound and random numbers. Game code reaches the machine only through this
// interface. Two implementations exist: SdlKit (a real window, sound and input)
// and HeadlessKit (no window, scripted input, everything recorded).
//
// Handles are signed 32-bit integers. A failed load returns kFailureHandle;
// drawing or playing it, or any handle the kit never issued, does nothing.

constexpr int kFailureHandle = -1;

// SetDrawTarget
constexpr int kDrawTargetBackBuffer = -2;

// PlaySound play types
constexpr int kPlayOnce = 1;  // in the background, once
constexpr int kPlayLoop = 3;  // in the background, repeated without end

// ReadPadButtons input type
constexpr int kInputPad1 = 1;

// SetDrawFilter modes
constexpr int kFilterNearest = 0;
constexpr int kFilterBilinear = 1;

// CreateFontToHandle font type with an anti-aliased outline (bit 0 outline, bit 1 anti-aliasing)
constexpr int kFontAntialiasedEdge = 3;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

class Kit {
public:
    virtual ~Kit() = default;

    // Window and frame. Each returns 0 on success.
    virtual int SetLogFileEnabled(int enabled) = 0;
    virtual int SetWindowTitle(const char* title) = 0;
    virtual int SetWindowedMode(int windowed) = 0;
    virtual int InitKit() = 0;
    virtual int SetDrawTarget(int target) = 0;
    virtual int FlipScreen() = 0;
    // Nonzero once the window has been closed.
    virtual int ProcessMessages() = 0;
    virtual int ClearScreen() = 0;
    virtual int EndKit() = 0;

    // Input. ReadAllKeys fills 256 bytes indexed by key code (platform/key_codes.h):
    // 1 down, 0 up. ReadPadButtons returns the state bits of joypad 1.
    virtual int ReadAllKeys(char keys[256]) = 0;
    virtual int ReadPadButtons(int inputType) = 0;
    // Appends a line to the on-screen log drawn over every later picture.
    virtual int LogText(const char* text) = 0;

    // Images. LoadImageGrid cuts `count` cells of width x height row by row
    // from the top-left and fills `handles`; on failure every cell is kFailureHandle.
    virtual int LoadImage(const char* path, int flag) = 0;
    virtual int LoadImageGrid(const char* path, int count, int across, int down, int width, int height,
                              int* handles, int flag) = 0;
    virtual int DrawImage(int x, int y, int image, int transparent) = 0;
    // Centred on (cx, cy), scaled, rotated clockwise by `angle` radians.
    virtual int DrawImageRotatedF(float cx, float cy, double scale, double angle, int image, int transparent,
                                  int mirror) = 0;
    virtual int SetDrawFilter(int mode) = 0;

    // Text. Size is the character height in pixels.
    virtual int CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                                   int edgeSize, int italic, int handle) = 0;
    virtual unsigned MakeColor(int red, int green, int blue) = 0;
    virtual int DrawTextWithFont(int x, int y, const char* text, unsigned color, int font, unsigned edgeColor,
                                 int vertical) = 0;

    // Sound. Each handle has `buffers` playback buffers: that many plays overlap,
    // one more restarts the oldest. StopSound stops every play of the handle.
    virtual int LoadSound(const char* path, int buffers, int shared) = 0;
    virtual int PlaySound(int sound, int playType, int fromStart) = 0;
    virtual int StopSound(int sound) = 0;

    // Uniform integer from 0 to max inclusive.
    virtual int RandomInt(int max) = 0;
};
