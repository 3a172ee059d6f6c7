#pragma once

// A kit around another kit that records the run into a replay or plays one back.
// It passes every call on to the kit inside, except:
//   - RandomInt draws from a PortableRandom seeded with the replay's seed, so that a
//     replay gives the same random numbers as the run it was recorded from, in the
//     real window and in porukaton-sim alike;
//   - the pass's input is read whole from the kit inside as the game reads its keys
//     (ReadAllKeys, then ReadPadButtons inside), and ReadPadButtons gives its bits;
//   - recording: what the six buttons' keys and joypad bits read is added to the
//     replay, one frame per pass, in one call;
//   - playing back: the keyboard and joypad are read (so the kit inside keeps its
//     own state) but ignored, and the replay's frames are handed to the game
//     instead; once they are used up, ProcessMessages reports the window closed.
//     Closing the real window still ends the run at any time.
// While recording into a file, the file is kept up to date with a snapshot of the
// replay every few seconds. At kReplayMaxPasses the recording stops with a message and
// keeps what it has; the run goes on.

#include "platform/kit.h"
#include "platform/portable_random.h"
#include "replay/replay_io.h"

class ReplayKit final : public Kit {
public:
    enum class Mode { Record, Play };

    // Record: `replay` (with its seed set) receives the run's frames; it must outlive the kit.
    // With a `target`, snapshots are saved into it (it must outlive the kit as well).
    // Play: `replay` is played back; it must outlive the kit.
    ReplayKit(Kit& inner, Replay& replay, Mode mode, ReplayTarget* target = nullptr);

    // Passes played back so far (Play), or recorded (Record).
    long long Passes() const;
    // The buttons of the last pass that read input.
    ReplayFrame LastFrame() const;
    // Play: back to the replay's first pass and its first random number, for a game
    // started afresh on this kit.
    void Restart();
    // Play: from the next pass on, the real keyboard and joypad play: the replay keeps
    // its passes played so far and records the new ones (Record without a target).
    void TakeOver();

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
    Kit& inner;
    Replay& replay;
    Mode mode;
    ReplayTarget* saveTarget;
    RecordingNotes notes;
    PortableRandom random;
    ReplayCursor cursor;
    ReplayFrame frame;  // the last pass's frame
    int pad = 0;        // the joypad bits the game reads in this pass (ReadPadButtons)
};
