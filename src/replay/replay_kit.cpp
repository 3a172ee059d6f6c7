/*
 * Stands between the game and another kit, and swaps the input and the random numbers for
 * reproducible ones. In each pass ReadAllKeys takes keys and pad bits together, and either records
 * them as a frame or replaces them with the next frame of the replay; ReadPadButtons then answers
 * from the bits it stored, so it has to come after ReadAllKeys. The cursor counts the passes
 * played and lets ProcessMessages end the run. The remaining calls go straight to the inner kit.
 */
#include "replay/replay_kit.h"

ReplayKit::ReplayKit(Kit& innerKit, Replay& replayToUse, Mode kitMode, ReplayTarget* saveTo)
    : inner(innerKit), replay(replayToUse), mode(kitMode), saveTarget(saveTo), random(replayToUse.seed) {}

long long ReplayKit::Passes() const {
    return mode == Mode::Play ? cursor.pass : replay.passes;
}

ReplayFrame ReplayKit::LastFrame() const {
    return frame;
}

// The cursor and the generator go back together, because the frames only fit the random numbers
// they were recorded with. While recording this does nothing.
void ReplayKit::Restart() {
    if (mode == Mode::Play) {
        cursor = ReplayCursor{};
        random = PortableRandom(replay.seed);
        frame = ReplayFrame{};
    }
}

// Cutting at the cursor drops the frames not yet played, so that new ones follow directly on the
// played ones. The generator is left where it is: the numbers already drawn belong to the passes
// kept, and a later playback from the seed draws the same sequence.
void ReplayKit::TakeOver() {
    if (mode == Mode::Play) {
        TruncateReplay(replay, cursor.pass);
        mode = Mode::Record;
        saveTarget = nullptr;
    }
}

int ReplayKit::SetLogFileEnabled(int enabled) {
    return inner.SetLogFileEnabled(enabled);
}

int ReplayKit::SetWindowTitle(const char* title) {
    return inner.SetWindowTitle(title);
}

int ReplayKit::SetWindowedMode(int windowed) {
    return inner.SetWindowedMode(windowed);
}

int ReplayKit::InitKit() {
    return inner.InitKit();
}

int ReplayKit::SetDrawTarget(int target) {
    return inner.SetDrawTarget(target);
}

int ReplayKit::FlipScreen() {
    return inner.FlipScreen();
}

int ReplayKit::ProcessMessages() {
    // The inner kit is asked first in both modes, so a real close or error wins over the replay's
    // own end.
    const int result = inner.ProcessMessages();
    if (result != 0) {
        return result;
    }
    // The recorded run ended here: by its window being closed, or this pass is past its end.
    if (mode == Mode::Play && cursor.pass >= replay.passes) {
        return -1;
    }
    return 0;
}

int ReplayKit::ClearScreen() {
    return inner.ClearScreen();
}

int ReplayKit::EndKit() {
    return inner.EndKit();
}

// The pass's input is read whole as its keys are: the keys, then the pad's bits, from
// the kit inside (which keeps its own state either way), recorded as one frame, or the
// replay's frame given instead.
int ReplayKit::ReadAllKeys(char keys[256]) {
    // Both reads happen in playback too, before the mode is looked at, and their results are then
    // dropped.
    const int result = inner.ReadAllKeys(keys);
    const int bits = inner.ReadPadButtons(kInputPad1);
    if (mode == Mode::Record) {
        // The game keeps the keys exactly as the inner kit filled them; the frame is only a
        // reduced copy for the replay.
        frame = FrameFromInput(keys, bits);
        pad = bits;
        RecordPass(replay, frame, saveTarget, notes, "porukaton");
        return result;
    }
    // With no frame left, the pass is played with no button held instead of repeating the last
    // frame.
    if (!NextReplayFrame(replay, cursor, frame)) {
        frame = ReplayFrame{};
    }
    // The array still holds the real keyboard's state, which would mix with the replay's buttons
    // if it were not cleared.
    for (int k = 0; k < 256; k++) {
        keys[k] = 0;
    }
    InputFromFrame(frame, keys);
    pad = static_cast<int>(frame.pad);
    return 0;
}

int ReplayKit::ReadPadButtons(int inputType) {
    // The inner kit is not asked a second time, since the bits could have changed since the frame
    // was made. An input type without the kInputPad1 bit gets 0.
    return (inputType & kInputPad1) != 0 ? pad : 0;
}

int ReplayKit::LogText(const char* text) {
    return inner.LogText(text);
}

int ReplayKit::LoadImage(const char* path, int flag) {
    return inner.LoadImage(path, flag);
}

int ReplayKit::LoadImageGrid(const char* path, int count, int across, int down, int width, int height,
                             int* handles, int flag) {
    return inner.LoadImageGrid(path, count, across, down, width, height, handles, flag);
}

int ReplayKit::DrawImage(int x, int y, int image, int transparent) {
    return inner.DrawImage(x, y, image, transparent);
}

int ReplayKit::DrawImageRotatedF(float cx, float cy, double scale, double angle, int image, int transparent,
                                 int mirror) {
    return inner.DrawImageRotatedF(cx, cy, scale, angle, image, transparent, mirror);
}

int ReplayKit::SetDrawFilter(int filterMode) {
    return inner.SetDrawFilter(filterMode);
}

int ReplayKit::CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                                  int edgeSize, int italic, int handle) {
    return inner.CreateFontToHandle(face, size, thickness, fontType, charSet, edgeSize, italic, handle);
}

unsigned ReplayKit::MakeColor(int red, int green, int blue) {
    return inner.MakeColor(red, green, blue);
}

int ReplayKit::DrawTextWithFont(int x, int y, const char* text, unsigned color, int font, unsigned edgeColor,
                                int vertical) {
    return inner.DrawTextWithFont(x, y, text, color, font, edgeColor, vertical);
}

int ReplayKit::LoadSound(const char* path, int buffers, int shared) {
    return inner.LoadSound(path, buffers, shared);
}

int ReplayKit::PlaySound(int sound, int playType, int fromStart) {
    return inner.PlaySound(sound, playType, fromStart);
}

int ReplayKit::StopSound(int sound) {
    return inner.StopSound(sound);
}

// Drawn from the kit's own generator and not from the inner kit, in both modes.
int ReplayKit::RandomInt(int max) {
    return random.RandomInt(max);
}
