#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame_input.h"
#include "platform/kit.h"
#include "platform/portable_random.h"

struct DrawRecord {
    int image;
    float x;
    float y;
    double angle;
    int filter;
    int transparent;
};

struct TextRecord {
    int x;
    int y;
    std::string text;
    unsigned color;
};

struct SoundRecord {
    bool play;  // false: a stop
    int sound;
    int playType;
};

// The kit with no window and no sound device. It loads nothing but checks that
// files are regular files within their kind's size limit and can be read, records
// what the game draws and plays in each frame, takes the input of each frame from
// `input`, and never sleeps.
class HeadlessKit final : public Kit {
public:
    // `assetRoot` is the folder asset paths are read from ("" for the working directory).
    HeadlessKit(uint64_t seed, std::string assetRoot);

    // What the game reads in the next pass, set before it (platform/frame_input.h).
    FrameInput input;

    // Whether draws and texts are recorded (false: they are checked and dropped, costing
    // nothing, for a run whose records no one reads). Sounds are always recorded.
    bool recordDraws = true;
    // Per-frame records, cleared by FlipScreen.
    std::vector<DrawRecord> draws;
    std::vector<TextRecord> texts;
    std::vector<SoundRecord> sounds;
    // Every line written to the on-screen log, for the whole run.
    std::vector<std::string> logLines;

    int flips = 0;
    bool started = false;
    bool ended = false;

    // The path a handle was loaded from; "" for the failure handle or a handle never issued.
    const std::string& PathOf(int handle) const;
    // Every load so far, in call order: the path asked for and the handle given.
    struct LoadRecord {
        std::string path;
        int handle;
    };
    std::vector<LoadRecord> loads;
    // Handles of sounds playing now (started and not stopped; plays never end on their own here).
    bool IsPlaying(int sound) const;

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

    std::string windowTitle;
    int filter = kFilterNearest;

private:
    enum class Kind { Image, Sound, Font };
    struct Resource {
        Kind kind;
        std::string path;
        bool playing;
    };

    bool Readable(const char* path, long long limit) const;
    int Issue(Kind kind, const char* path);
    const Resource* Find(int handle, Kind kind) const;

    PortableRandom random;
    std::string root;
    std::string noPath;               // PathOf's answer for a handle never issued
    std::vector<Resource> resources;  // handle h is resources[h - 1]
};
