/*
 * Answers the kit's calls from plain memory: loads hand out numbered handles, draws, texts and
 * sounds become records, and input comes from a struct filled in from outside. Images, sounds and
 * fonts share one numbering, their position in `resources`; entries are never removed, so a handle
 * stays good for the whole run. Calls that use a handle look it up through Find with the kind they
 * need and return -1 when it does not match. FlipScreen empties the frame's records, so they must
 * be read before the flip.
 */
#include "platform/headless/headless_kit.h"

#include <utility>

#include "platform/system/file_access.h"

HeadlessKit::HeadlessKit(uint64_t seed, std::string assetRoot) : random(seed), root(std::move(assetRoot)) {
    // Room for the busiest frame, so that recording a frame never allocates: every bullet,
    // enemy, shot and item of full pools plus the field and board; every sound of a frame.
    draws.reserve(40000);
    texts.reserve(64);
    sounds.reserve(64);
}

// Handles start at 1, so 0 and kFailureHandle both fall below the range. The result refers into
// `resources` and holds only until the next load, which may move the entries. For a font it is the
// face name.
const std::string& HeadlessKit::PathOf(int handle) const {
    if (handle < 1 || handle > static_cast<int>(resources.size())) {
        return noPath;
    }
    return resources[handle - 1].path;
}

bool HeadlessKit::IsPlaying(int sound) const {
    const Resource* r = Find(sound, Kind::Sound);
    return r != nullptr && r->playing;
}

bool HeadlessKit::Readable(const char* path, long long limit) const {
    // With root "data" and path "img/a.png" the file checked is "data/img/a.png". With no root the
    // slash is left out too, since it would make a relative path absolute.
    const std::string full = root.empty() ? std::string(path) : root + "/" + path;
    // As the real kit: only a regular file within the size limit of its kind is opened.
    if (!CheckRegularFile(full, limit).empty()) {
        return false;
    }
    // Opened through the file functions the real game uses, which take UTF-8 names on
    // every system (the pictures' and sounds' folders have Japanese names).
    return FileCanBeRead(full);
}

// The size after the push is the new handle, so the first resource gets 1. Paths are not compared:
// the same file loaded twice gets two handles.
int HeadlessKit::Issue(Kind kind, const char* path) {
    resources.push_back(Resource{kind, path, false});
    return static_cast<int>(resources.size());
}

// A handle of the wrong kind is treated like one never issued. The pointer is good only until the
// next Issue, which may move the vector's storage.
const HeadlessKit::Resource* HeadlessKit::Find(int handle, Kind kind) const {
    if (handle < 1 || handle > static_cast<int>(resources.size())) {
        return nullptr;
    }
    const Resource& r = resources[handle - 1];
    return r.kind == kind ? &r : nullptr;
}

int HeadlessKit::SetLogFileEnabled(int) {
    return 0;
}

int HeadlessKit::SetWindowTitle(const char* title) {
    windowTitle = title;
    return 0;
}

int HeadlessKit::SetWindowedMode(int) {
    return 0;
}

int HeadlessKit::InitKit() {
    started = true;
    return 0;
}

int HeadlessKit::SetDrawTarget(int) {
    return 0;
}

int HeadlessKit::FlipScreen() {
    flips += 1;
    // clear() keeps each vector's capacity, so the room reserved in the constructor serves every
    // later frame.
    draws.clear();
    texts.clear();
    sounds.clear();
    return 0;
}

int HeadlessKit::ProcessMessages() {
    return input.close ? -1 : 0;
}

int HeadlessKit::ClearScreen() {
    return 0;
}

int HeadlessKit::EndKit() {
    ended = true;
    // Only the playing marks are dropped; handles, paths and records can still be read after the
    // end.
    for (Resource& r : resources) {
        r.playing = false;
    }
    return 0;
}

int HeadlessKit::ReadAllKeys(char keys[256]) {
    for (int k = 0; k < 256; k++) {
        keys[k] = input.keys[k];
    }
    return 0;
}

// The input type is ignored: the frame's one pad state comes back whatever is asked for.
int HeadlessKit::ReadPadButtons(int) {
    return input.pad;
}

int HeadlessKit::LogText(const char* text) {
    logLines.emplace_back(text);
    return 0;
}

int HeadlessKit::LoadImage(const char* path, int) {
    // A failed load uses up no number, but it is still listed in `loads` with the failure handle.
    const int handle = Readable(path, kPictureFileLimit) ? Issue(Kind::Image, path) : kFailureHandle;
    loads.push_back(LoadRecord{path, handle});
    return handle;
}

int HeadlessKit::LoadImageGrid(const char* path, int count, int, int, int, int, int* handles, int) {
    const bool ok = Readable(path, kPictureFileLimit);
    for (int i = 0; i < count; i++) {
        // Each cell gets its own handle under the same path: with two resources already issued, a
        // count of 3 fills in 3, 4 and 5. `loads` gets one record for the whole grid, holding the
        // first handle.
        handles[i] = ok ? Issue(Kind::Image, path) : kFailureHandle;
    }
    loads.push_back(LoadRecord{path, ok && count > 0 ? handles[0] : kFailureHandle});
    return ok ? 0 : -1;
}

int HeadlessKit::DrawImage(int x, int y, int image, int transparent) {
    // The handle is checked before `recordDraws`, so the game gets the same return value whether
    // or not records are kept.
    if (Find(image, Kind::Image) == nullptr) {
        return -1;
    }
    if (recordDraws) {
        draws.push_back(
            DrawRecord{image, static_cast<float>(x), static_cast<float>(y), 0.0, filter, transparent});
    }
    return 0;
}

int HeadlessKit::DrawImageRotatedF(float cx, float cy, double, double angle, int image, int transparent,
                                   int) {
    if (Find(image, Kind::Image) == nullptr) {
        return -1;
    }
    if (recordDraws) {
        // Here x and y hold the centre; scale and mirror are not recorded.
        draws.push_back(DrawRecord{image, cx, cy, angle, filter, transparent});
    }
    return 0;
}

int HeadlessKit::SetDrawFilter(int mode) {
    filter = mode;
    return 0;
}

// No file is checked, so this cannot return the failure handle, and nothing is added to `loads`.
int HeadlessKit::CreateFontToHandle(const char* face, int, int, int, int, int, int, int) {
    return Issue(Kind::Font, face);
}

// Packs to 0xRRGGBB: (255, 128, 0) gives 0xFF8000. Each part keeps its low 8 bits, so 256 wraps to
// 0 instead of spilling into the next colour.
unsigned HeadlessKit::MakeColor(int red, int green, int blue) {
    return (static_cast<unsigned>(red & 255) << 16) | (static_cast<unsigned>(green & 255) << 8) |
           static_cast<unsigned>(blue & 255);
}

int HeadlessKit::DrawTextWithFont(int x, int y, const char* text, unsigned color, int font, unsigned, int) {
    if (Find(font, Kind::Font) == nullptr) {
        return -1;
    }
    if (recordDraws) {
        texts.push_back(TextRecord{x, y, text, color});
    }
    return 0;
}

int HeadlessKit::LoadSound(const char* path, int, int) {
    const int handle = Readable(path, kSoundFileLimit) ? Issue(Kind::Sound, path) : kFailureHandle;
    loads.push_back(LoadRecord{path, handle});
    return handle;
}

int HeadlessKit::PlaySound(int sound, int playType, int) {
    // Recorded before the check, so a play of a bad handle shows in `sounds` even though the call
    // returns -1.
    sounds.push_back(SoundRecord{true, sound, playType});
    const Resource* r = Find(sound, Kind::Sound);
    if (r == nullptr) {
        return -1;
    }
    // Find gives a const pointer, so the entry is changed by index; its non-null answer has
    // already proved the index in range.
    resources[sound - 1].playing = true;
    return 0;
}

int HeadlessKit::StopSound(int sound) {
    sounds.push_back(SoundRecord{false, sound, 0});
    const Resource* r = Find(sound, Kind::Sound);
    if (r == nullptr) {
        return -1;
    }
    resources[sound - 1].playing = false;
    return 0;
}

int HeadlessKit::RandomInt(int max) {
    return random.RandomInt(max);
}
