#pragma once

#include "platform/kit.h"

// The kit a ghost's program runs on: no window, no sound, no input of its own (the
// replay's kit over it hands the program its buttons and random numbers), and nothing
// recorded. Every call succeeds; each load gives a new handle, which the game stores
// and draws or plays to no effect, as it would any handle.
class GhostKit final : public Kit {
public:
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

    int issued = 0;
};
