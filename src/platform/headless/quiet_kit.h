#pragma once

#include <cstdint>

#include "platform/frame_input.h"
#include "platform/kit.h"
#include "platform/portable_random.h"

// The quiet kit: a game that nothing shows or sounds runs on it (a ghost's year played
// beside the live one). It has no window and no sound, reads no device and records
// nothing: each pass reads `input`, set before it (a replay's frame), and its random
// numbers are the portable generator's from the seed it was given (a replay's), as a
// replay is played back anywhere. Every call succeeds; each load gives a new handle,
// which the game stores and draws or plays to no effect, as it would any handle.
class QuietKit final : public Kit {
public:
    explicit QuietKit(uint64_t seed);

    // What the game reads in the next pass; `close` ends the run in it.
    FrameInput input;

    int SetLogFileEnabled(int enabled) override;
    int SetWindowTitle(const char* title) override;
    int SetWindowedMode(int windowed) override;
    int InitKit() override;
    int SetDrawTarget(int target) override;
    int FlipScreen() override;
    int ProcessMessages() override;
    int ClearScreen() override;
    int EndKit() override;
    int ReadAllKeys(char keys[256]) override;
    int ReadPadButtons(int inputType) override;
    int LogText(const char* text) override;
    int LoadImage(const char* path, int flag) override;
    int LoadImageGrid(const char* path, int count, int across, int down, int width, int height, int* handles,
                      int flag) override;
    int DrawImage(int x, int y, int image, int transparent) override;
    int DrawImageRotatedF(float cx, float cy, double scale, double angle, int image, int transparent,
                          int mirror) override;
    int SetDrawFilter(int mode) override;
    int CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet, int edgeSize,
                           int italic, int handle) override;
    unsigned MakeColor(int red, int green, int blue) override;
    int DrawTextWithFont(int x, int y, const char* text, unsigned color, int font, unsigned edgeColor,
                         int vertical) override;
    int LoadSound(const char* path, int buffers, int shared) override;
    int PlaySound(int sound, int playType, int fromStart) override;
    int StopSound(int sound) override;
    int RandomInt(int max) override;

private:
    int Issue();

    PortableRandom random;
    int issued = 0;
};
