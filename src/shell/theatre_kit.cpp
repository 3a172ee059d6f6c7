/*
 * Wraps the real kit so that a game playing a replay can be paused, sped up, slowed, sought
 * through and taken over. Depending on the state (live play, a quiet seek or ordinary showing),
 * the game's calls pass through, are answered with 0 or are served from kept handles. FlipScreen
 * ends each pass and sets how often the next is shown, which decides whether that pass draws and
 * plays its short sounds. HeldPass and SeekingPass keep the window and the controls going during a
 * pause or a seek.
 */
#include "shell/theatre_kit.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/key_codes.h"

namespace {

// The kind keeps an image and a sound with the same path and numbers apart. A null path gives the
// same key as an empty one.
std::string LoadKey(const char* kind, const char* path, const std::vector<int>& numbers) {
    std::string key = std::string(kind) + "|" + (path != nullptr ? path : "");
    for (const int n : numbers) {
        key += "|" + std::to_string(n);
    }
    return key;
}

constexpr int kBarHeight = 20;
constexpr int kSeekingX = 540;  // right of the bar's text

}  // namespace

TheatreKit::TheatreKit(Kit& innerKit, Theatre& shared, bool up)
    : inner(innerKit), theatre(shared), started(up) {}

void TheatreKit::KeepOpen() {
    keepOpen = true;
}

// Waits for the first key read in live play, which then reports Z as held for that one read.
void TheatreKit::PressShotOnce() {
    shotPending = true;
}

// With drawing on, quiet passes still draw but do not flip. Leaving quiet sets showings to 1, so
// the first pass after a seek is shown at any speed.
void TheatreKit::SetQuiet(bool on, bool drawing) {
    quiet = on;
    quietDrawing = on && drawing;
    if (!on) {
        showings = 1;
    }
}

void TheatreKit::SetLive() {
    live = true;
    quiet = false;
}

void TheatreKit::SetHeld(unsigned keys, unsigned pad) {
    heldKeys = keys;
    heldPad = pad;
}

// Emptying looping lets a replay from the start build the set anew, so that ResumeLoops starts the
// loops still running at the target pass. Called straight after this, ResumeLoops starts nothing.
void TheatreKit::StopSounds() {
    for (const int sound : played) {
        inner.StopSound(sound);
    }
    looping.clear();
}

void TheatreKit::ResumeLoops() {
    for (const int sound : looping) {
        inner.PlaySound(sound, kPlayLoop, 1);
    }
}

bool TheatreKit::Drawing() const {
    return live || (quiet ? quietDrawing : showings > 0);
}

int TheatreKit::SetLogFileEnabled(int enabled) {
    return started ? 0 : inner.SetLogFileEnabled(enabled);
}

int TheatreKit::SetWindowTitle(const char* title) {
    return started ? 0 : inner.SetWindowTitle(title);
}

int TheatreKit::SetWindowedMode(int windowed) {
    return started ? 0 : inner.SetWindowedMode(windowed);
}

int TheatreKit::InitKit() {
    if (started) {
        return 0;  // a game started afresh for a seek: the window is up already
    }
    const int result = inner.InitKit();
    // A failed start leaves started false, so a later call tries the real kit again.
    started = result == 0;
    return result;
}

int TheatreKit::SetDrawTarget(int target) {
    return inner.SetDrawTarget(target);
}

// Acts on the change from up to down, so a held key counts once. TakeEvents and ReadAllKeys share
// lastKeys through here, so the press that pauses is not taken as new by the held passes.
void TheatreKit::ReadControls(const char keys[256]) {
    for (int k = 0; k < 256; ++k) {
        if (keys[k] != 0 && lastKeys[k] == 0) {
            StepTheatre(theatre, TheatreInputOfKey(k));
        }
    }
    std::memcpy(lastKeys, keys, 256);
}

void TheatreKit::ReadPadControls(int bits) {
    for (int bit = 0; bit < 6; ++bit) {
        if ((bits & (1 << bit)) != 0 && (lastPad & (1 << bit)) == 0) {
            StepTheatre(theatre, TheatreInputOfPadBit(bit));
        }
    }
    lastPad = bits;
}

void TheatreKit::SetBarDrawer(BarDrawer drawer) {
    barDrawer = std::move(drawer);
}

void TheatreKit::DrawBar() {
    if (barDrawer) {
        barDrawer(theatre, heldKeys, heldPad);
        return;
    }
    if (barFont == kFailureHandle) {
        barFont = inner.CreateFontToHandle("メイリオ", 13, 3, kFontAntialiasedEdge, -1, 1, 0, -1);
    }
    const std::string text = TheatreBarText(theatre, heldKeys, heldPad);
    inner.DrawTextWithFont(8, kScreenHeight - kBarHeight, text.c_str(), inner.MakeColor(250, 240, 160),
                           barFont, inner.MakeColor(0, 0, 0), 0);
}

int TheatreKit::Present() {
    if (theatre.barShown) {
        DrawBar();
    }
    int result = 0;
    // Flips at least once, since a held pass may have showings 0; at a quarter speed the four
    // flips stretch the pass. The first flip that fails ends the loop.
    for (int i = 0; i < std::max(1, showings) && result == 0; ++i) {
        result = inner.FlipScreen();
    }
    return result;
}

int TheatreKit::FlipScreen() {
    if (live) {
        return inner.FlipScreen();
    }
    if (quiet || closed) {
        return 0;
    }
    // showings still belongs to the pass just drawn, whose drawing calls it let through or
    // dropped, so it is renewed only afterwards. A speed chosen during this pass counts from the
    // next.
    const int result = showings > 0 ? Present() : 0;
    // The step is used up here, so a paused theatre holds again after one pass.
    theatre.step = false;
    showings = ShowingsOfPass(theatre);
    return result;
}

// A waiting seek, takeover or race ends the hold even while paused, so that it can be carried out.
bool TheatreKit::Holds() const {
    return !live && !quiet && !closed && theatre.paused && !theatre.step && theatre.seekTo < 0 &&
           !theatre.takeOver && !theatre.race;
}

int TheatreKit::HeldPass() {
    const int result = Present();
    return result != 0 ? result : TakeEvents();
}

void TheatreKit::ShowSeeking() {
    if (barFont == kFailureHandle) {
        barFont = inner.CreateFontToHandle("メイリオ", 13, 3, kFontAntialiasedEdge, -1, 1, 0, -1);
    }
    inner.DrawTextWithFont(kSeekingX, kScreenHeight - kBarHeight, "seeking...",
                           inner.MakeColor(250, 240, 160), barFont, inner.MakeColor(0, 0, 0), 0);
}

int TheatreKit::SeekingPass() {
    // No bar: the picture is not drawn again, and a changed text would stand over the old.
    const int result = inner.FlipScreen();
    return result != 0 ? result : TakeEvents();
}

bool TheatreKit::Closed() const {
    return closed;
}

// Asks the real kit directly, because this class's own reads answer nothing during a quiet seek. A
// close request is remembered, and ProcessMessages then returns -1 in every state.
int TheatreKit::TakeEvents() {
    if (inner.ProcessMessages() != 0) {
        closed = true;  // the game's next pass ends the run
        return 0;
    }
    char keys[256];
    inner.ReadAllKeys(keys);
    ReadControls(keys);
    ReadPadControls(inner.ReadPadButtons(kInputPad1));
    return 0;
}

int TheatreKit::ProcessMessages() {
    if (closed) {
        return -1;
    }
    return quiet ? 0 : inner.ProcessMessages();
}

int TheatreKit::ClearScreen() {
    return Drawing() ? inner.ClearScreen() : 0;
}

int TheatreKit::EndKit() {
    return keepOpen ? 0 : inner.EndKit();
}

int TheatreKit::ReadAllKeys(char keys[256]) {
    if (quiet) {
        std::memset(keys, 0, 256);
        return 0;
    }
    const int result = inner.ReadAllKeys(keys);
    if (!live) {
        ReadControls(keys);
    } else if (shotPending) {
        shotPending = false;
        keys[kKeyZ] = 1;
    }
    return result;
}

int TheatreKit::ReadPadButtons(int inputType) {
    if (quiet) {
        return 0;
    }
    const int bits = inner.ReadPadButtons(inputType);
    if (!live) {
        ReadPadControls(bits);
    }
    return bits;
}

int TheatreKit::LogText(const char* text) {
    return inner.LogText(text);
}

// The first answer for a path and flag is kept, a failure too, so a game started afresh for a seek
// gets the same handles without loading again.
int TheatreKit::LoadImage(const char* path, int flag) {
    const std::string key = LoadKey("image", path, {flag});
    const auto found = loaded.find(key);
    if (found != loaded.end()) {
        return found->second;
    }
    const int handle = inner.LoadImage(path, flag);
    loaded[key] = handle;
    return handle;
}

int TheatreKit::LoadImageGrid(const char* path, int count, int across, int down, int width, int height,
                              int* handles, int flag) {
    const std::string key = LoadKey("grid", path, {count, across, down, width, height, flag});
    const auto found = grids.find(key);
    // A kept list ends with the call's result after the handles: a grid of 4 is kept as 5 numbers.
    // The caller's array needs room for count handles.
    if (found != grids.end() && count >= 0 && static_cast<size_t>(count) == found->second.size() - 1) {
        std::copy(found->second.begin(), found->second.end() - 1, handles);
        return found->second.back();
    }
    const int result = inner.LoadImageGrid(path, count, across, down, width, height, handles, flag);
    if (count >= 0) {
        std::vector<int> kept(handles, handles + count);
        kept.push_back(result);
        grids[key] = kept;
    }
    return result;
}

int TheatreKit::DrawImage(int x, int y, int image, int transparent) {
    return Drawing() ? inner.DrawImage(x, y, image, transparent) : 0;
}

int TheatreKit::DrawImageRotatedF(float cx, float cy, double scale, double angle, int image, int transparent,
                                  int mirror) {
    return Drawing() ? inner.DrawImageRotatedF(cx, cy, scale, angle, image, transparent, mirror) : 0;
}

// Passed on even when drawing is skipped, so the filter is right for the next pass that draws.
int TheatreKit::SetDrawFilter(int mode) {
    return inner.SetDrawFilter(mode);
}

int TheatreKit::CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                                   int edgeSize, int italic, int handle) {
    const std::string key =
        LoadKey("font", face, {size, thickness, fontType, charSet, edgeSize, italic, handle});
    const auto found = loaded.find(key);
    if (found != loaded.end()) {
        return found->second;
    }
    const int made =
        inner.CreateFontToHandle(face, size, thickness, fontType, charSet, edgeSize, italic, handle);
    loaded[key] = made;
    return made;
}

unsigned TheatreKit::MakeColor(int red, int green, int blue) {
    return inner.MakeColor(red, green, blue);
}

int TheatreKit::DrawTextWithFont(int x, int y, const char* text, unsigned color, int font, unsigned edgeColor,
                                 int vertical) {
    return Drawing() ? inner.DrawTextWithFont(x, y, text, color, font, edgeColor, vertical) : 0;
}

int TheatreKit::LoadSound(const char* path, int buffers, int shared) {
    const std::string key = LoadKey("sound", path, {buffers, shared});
    const auto found = loaded.find(key);
    if (found != loaded.end()) {
        return found->second;
    }
    const int handle = inner.LoadSound(path, buffers, shared);
    loaded[key] = handle;
    return handle;
}

int TheatreKit::PlaySound(int sound, int playType, int fromStart) {
    // Noted before the test below, so that ResumeLoops knows of a loop begun during a seek.
    if (playType == kPlayLoop) {
        looping.insert(sound);
    }
    if (quiet || (!live && showings == 0 && playType != kPlayLoop)) {
        return 0;  // a seek, or a pass not shown at a fast speed: its short sounds are left out
    }
    played.insert(sound);
    return inner.PlaySound(sound, playType, fromStart);
}

int TheatreKit::StopSound(int sound) {
    // Dropped during a seek too, or ResumeLoops would start a loop the game has already ended.
    looping.erase(sound);
    return quiet ? 0 : inner.StopSound(sound);
}

// Passed on during a seek as well: a call left out would shift the numbers that follow it.
int TheatreKit::RandomInt(int max) {
    return inner.RandomInt(max);
}
