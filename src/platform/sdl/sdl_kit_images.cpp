// The SDL kit's pictures: loading PNG files through SDL2_image and drawing
// them into the frame with the kit's rasteriser.
//
// High contrast, an assist: a pack may hold a second picture of the same name
// and size below kContrastFolder (the enemy bullets outlined, the background
// darkened). Each picture loads its second as well where there is one, and
// while the player has the assist on, the second is drawn in its place.

#include "platform/sdl/sdl_kit_state.h"

#include <SDL_image.h>

#include <cmath>
#include <string>
#include <utility>

#include "platform/system/file_access.h"
#include "platform/system/library_messages.h"
#include "platform/system/picture_header.h"

namespace {

// Turned pictures up to 96 x 96 pixels (bullets) are turned once per angle
// step and filter, and the packed copies kept: a step is 2.8 degrees, so a
// bullet's turn is off by 1.4 degrees at most (a quarter pixel at its tips).
// Filtered copies are made at 4 x 4 quarter-pixel phases as well, so that the
// drawn centre is within an eighth of a pixel of the bullet's position. More
// steps cost more memory and, with it, more time per bullet.
constexpr int kTurnStepsPerCircle = 128;
constexpr int kPhasesPerPixel = 4;  // filtered copies: quarter-pixel steps across and down
constexpr int kTurnableSize = 96;
constexpr size_t kTurnedWordBudget = size_t{32} << 20;
constexpr double kTwoPi = 6.283185307179586;

constexpr const char* kContrastFolder = "high-contrast/";

// The picture drawn for a handle: its high-contrast second while the assist is on.
KitImage* FindImage(SdlKitState& s, int handle) {
    const int index = handle - kImageHandleBase;
    if (index < 0 || index >= static_cast<int>(s.images.size())) {
        return nullptr;
    }
    const int contrast = s.images[index].contrast;
    if (s.options.highContrast && contrast >= 0) {
        return &s.images[contrast];
    }
    return &s.images[index];
}

int AddImage(SdlKitState& s, RasterPicture picture) {
    if (static_cast<int>(s.images.size()) >= kHandleRange) {
        return kFailureHandle;
    }
    KitImage image;
    image.picture = std::move(picture);
    image.serial = s.nextSerial++;
    s.images.push_back(std::move(image));
    return kImageHandleBase + static_cast<int>(s.images.size()) - 1;
}

// Gives the picture of `handle` its high-contrast second.
void AddContrast(SdlKitState& s, int handle, RasterPicture picture) {
    const int index = handle - kImageHandleBase;
    if (index < 0 || index >= static_cast<int>(s.images.size()) ||
        static_cast<int>(s.images.size()) >= kHandleRange) {
        return;
    }
    KitImage image;
    image.picture = std::move(picture);
    image.serial = s.nextSerial++;
    s.images.push_back(std::move(image));
    s.images[index].contrast = static_cast<int>(s.images.size()) - 1;
}

// A loaded picture in 0xAARRGGBB, and whether the file had transparency of its
// own (an alpha channel, a transparent colour key or palette entry).
struct LoadedSurface {
    SDL_Surface* argb = nullptr;
    bool hasAlpha = false;
};

LoadedSurface LoadSurface(const char* path) {
    LoadedSurface loaded;
    if (path == nullptr) {
        return loaded;
    }
    // Only a regular PNG file of a sane size, whose header asks for a sane picture,
    // reaches the decoder: a small file can ask for gigabytes.
    std::string reason = CheckRegularFile(path, kPictureFileLimit);
    std::string bytes;
    if (reason.empty()) {
        ReadLimitedFile(path, kPictureFileLimit, bytes, reason);
    }
    int width = 0;
    int height = 0;
    if (reason.empty()) {
        reason = CheckPictureHeader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), width,
                                    height);
    }
    if (!reason.empty()) {
        ReportUnusableFile("picture", path, reason.c_str());
        return loaded;
    }
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    const int held = HoldBackLibraryMessages();  // libpng's own "libpng error: ..."
    SDL_Surface* surface = memory != nullptr ? IMG_LoadPNG_RW(memory) : nullptr;
    LetLibraryMessagesThrough(held);
    if (memory != nullptr) {
        SDL_RWclose(memory);
    }
    bytes = std::string();  // the file's bytes are not needed beside the pixels
    if (surface == nullptr) {
        ReportUnusableFile("picture", path, IMG_GetError());
        return loaded;
    }
    loaded.hasAlpha = surface->format->Amask != 0 || SDL_HasColorKey(surface);
    const SDL_Palette* palette = surface->format->palette;
    if (palette != nullptr) {
        for (int i = 0; i < palette->ncolors; ++i) {
            if (palette->colors[i].a != 255) {
                loaded.hasAlpha = true;
            }
        }
    }
    loaded.argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return loaded;
}

RasterPicture PictureOfArea(const LoadedSurface& loaded, int x, int y, int width, int height) {
    const SDL_Surface* s = loaded.argb;
    const int pitch = s->pitch / 4;
    const uint32_t* pixels = static_cast<const uint32_t*>(s->pixels) + static_cast<size_t>(y) * pitch + x;
    return MakeRasterPicture(pixels, width, height, pitch, !loaded.hasAlpha);
}

// The high-contrast second of the picture at `path` when the pack has one of
// the same size as `normal` (one that differs is reported and not used).
LoadedSurface LoadContrastSurface(const char* path, const LoadedSurface& normal) {
    const std::string contrastPath = std::string(kContrastFolder) + path;
    if (!FileCanBeRead(contrastPath)) {
        return LoadedSurface{};
    }
    LoadedSurface loaded = LoadSurface(contrastPath.c_str());
    if (loaded.argb != nullptr && (loaded.argb->w != normal.argb->w || loaded.argb->h != normal.argb->h)) {
        ReportUnusableFile("picture", contrastPath.c_str(), "not the size of the picture it stands in for");
        SDL_FreeSurface(loaded.argb);
        loaded.argb = nullptr;
    }
    return loaded;
}

// Largest integer not above v, for |v| well inside the range of int.
int FloorToInt(double v) {
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
}

// The first corner pixel of a picture placed with its corner at `corner`: the
// pixel whose centre the picture's first column covers (ceil(corner - 0.5)).
int CornerPixel(double corner) {
    return -FloorToInt(0.5 - corner);
}

// Centres this far off the screen draw nothing; the limit keeps pixel
// arithmetic well inside the range of int.
bool CentreInReach(double cx, double cy) {
    return std::fabs(cx) < 1e6 && std::fabs(cy) < 1e6;
}

// What a draw centred at (cx, cy) answers for `image`: -1 for a handle the kit does
// not hold; 0 with `found` set when there is a picture to draw, or left null for one
// still on its way or centred out of reach.
int CentredImage(SdlKitState& s, int image, float cx, float cy, KitImage*& found) {
    KitImage* held = s.ready ? FindImage(s, image) : nullptr;
    if (held == nullptr) {
        return -1;
    }
    found = held->late || !CentreInReach(cx, cy) ? nullptr : held;
    return 0;
}

// The packed copy of the picture turned by the angle step nearest `angle`.
// Filtered, the copy is also the one of the quarter-pixel phase nearest the
// position, so that a bullet glides rather than steps from pixel to pixel.
void DrawTurned(SdlKitState& s, KitImage& image, float cx, float cy, double angle, bool bilinear) {
    // kTurnStepsPerCircle is a power of two: the mask also wraps negative steps.
    const int step = FloorToInt(angle * (kTurnStepsPerCircle / kTwoPi) + 0.5) & (kTurnStepsPerCircle - 1);
    const int phases = bilinear ? kPhasesPerPixel : 1;
    // The picture's corner in quarter pixels. A copy is larger than its picture
    // by an even number of pixels, so its corner has the same fraction.
    const int quarterX = FloorToInt((cx - image.picture.width / 2.0) * phases + 0.5);
    const int quarterY = FloorToInt((cy - image.picture.height / 2.0) * phases + 0.5);
    const int phaseX = quarterX & (phases - 1);
    const int phaseY = quarterY & (phases - 1);
    const int index = (step * phases + phaseY) * phases + phaseX;
    RasterTurns& turns = image.turns[bilinear ? 1 : 0];
    const size_t copies = static_cast<size_t>(kTurnStepsPerCircle) * phases * phases;
    if (turns.copies.empty()) {
        turns.copies.resize(copies);
    }
    if (turns.copies[index].at < 0) {
        if (s.turnedWords > kTurnedWordBudget) {
            // Far more turned copies than a game needs: start afresh.
            for (KitImage& other : s.images) {
                for (RasterTurns& t : other.turns) {
                    t = RasterTurns{};
                }
            }
            turns.copies.resize(copies);
            s.turnedWords = 0;
        }
        const size_t before = turns.words.size();
        const double turn = step * kTwoPi / kTurnStepsPerCircle;
        const RasterPicture turned =
            bilinear ? MakeShiftedRotatedRaster(image.picture, turn, static_cast<double>(phaseX) / phases,
                                                static_cast<double>(phaseY) / phases, true)
                     : MakeRotatedRaster(image.picture, turn, false);
        PackTurnedCopy(turns, index, turned);
        s.turnedWords += turns.words.size() - before;
    }
    const RasterTurnedCopy& copy = turns.copies[index];
    int x = CornerPixel(cx - copy.width / 2.0);
    int y = CornerPixel(cy - copy.height / 2.0);
    if (bilinear) {
        // The whole pixel at or left of the picture's corner (an arithmetic shift rounds down, also below 0).
        static_assert(kPhasesPerPixel == 4);
        x = (quarterX >> 2) - (copy.width - image.picture.width) / 2;
        y = (quarterY >> 2) - (copy.height - image.picture.height) / 2;
    }
    // A copy's rows may reach up to three clear pixels past its width.
    const RasterTarget target = FrameTargetIn(s, FrameBoxAt(x, y, copy.width + 3, copy.height));
    BlitTurnedCopy(target, turns, index, x, y);
}

// Draws an opaque picture that covers the whole frame. Where the frame holds this very
// picture at this place, as its last such draw left it, with only some boxes written
// since, only those boxes are copied again: the rest holds the picture's pixels already.
void DrawCover(SdlKitState& s, const KitImage& image, int x, int y) {
    const RasterTarget target = CoverFrame(s);
    const bool holdsIt =
        !s.coverDamage.whole && image.serial == s.coverSerial && x == s.coverX && y == s.coverY;
    if (holdsIt) {
        for (int i = 0; i < s.coverDamage.count; ++i) {
            BlitRasterPart(target, image.picture, x, y, s.coverDamage.boxes[i]);
            AddDamage(s.shownDamage, s.coverDamage.boxes[i]);
        }
    } else {
        BlitRaster(target, image.picture, x, y, false);
        s.shownDamage.whole = true;
    }
    ClearDamage(s.coverDamage);
    s.coverSerial = image.serial;
    s.coverX = x;
    s.coverY = y;
}

// Gives out the handles of a load whose file is still on its way; its pictures are
// cut when the file arrives (FinishLateImages). The first handle, or kFailureHandle.
int AddLateImages(SdlKitState& s, const char* path, int count, int across, int down, int width, int height) {
    const int cells = count > 0 ? count : 1;
    if (static_cast<int>(s.images.size()) + cells > kHandleRange) {
        return kFailureHandle;
    }
    LateImageLoad load;
    load.path = path;
    load.firstHandle = kImageHandleBase + static_cast<int>(s.images.size());
    load.count = count;
    load.across = across;
    load.down = down;
    load.width = width;
    load.height = height;
    for (int i = 0; i < cells; ++i) {
        KitImage image;
        image.late = true;
        s.images.push_back(std::move(image));
    }
    s.lateImages.push_back(load);
    return load.firstHandle;
}

// Cuts a late load's pictures, and their high-contrast seconds where the pack has
// them, from its arrived file; a file that cannot be used is reported and its
// pictures stay late (they draw nothing).
void CutLateImages(SdlKitState& s, const LateImageLoad& load) {
    const int first = load.firstHandle - kImageHandleBase;
    const LoadedSurface loaded = LoadSurface(load.path.c_str());
    if (loaded.argb == nullptr) {
        return;
    }
    if (load.count > 0 && (static_cast<long long>(load.across) * load.width > loaded.argb->w ||
                           static_cast<long long>(load.down) * load.height > loaded.argb->h)) {
        ReportUnusableFile("picture", load.path.c_str(), "too small for its cells");
        SDL_FreeSurface(loaded.argb);
        return;
    }
    const LoadedSurface contrast = LoadContrastSurface(load.path.c_str(), loaded);
    const int cells = load.count > 0 ? load.count : 1;
    for (int i = 0; i < cells; ++i) {
        const int x = load.count > 0 ? (i % load.across) * load.width : 0;
        const int y = load.count > 0 ? (i / load.across) * load.height : 0;
        const int width = load.count > 0 ? load.width : loaded.argb->w;
        const int height = load.count > 0 ? load.height : loaded.argb->h;
        s.images[first + i].picture = PictureOfArea(loaded, x, y, width, height);
        s.images[first + i].serial = s.nextSerial++;
        s.images[first + i].late = false;
        if (contrast.argb != nullptr) {
            AddContrast(s, load.firstHandle + i, PictureOfArea(contrast, x, y, width, height));
        }
    }
    if (contrast.argb != nullptr) {
        SDL_FreeSurface(contrast.argb);
    }
    SDL_FreeSurface(loaded.argb);
}

}  // namespace

bool FinishLateImages(SdlKitState& s) {
    if (s.lateImages.empty()) {
        return false;
    }
    bool waiting = false;
    std::vector<LateImageLoad> still;
    for (const LateImageLoad& load : s.lateImages) {
        if (FileOnItsWay(s, load.path.c_str())) {
            still.push_back(load);
            waiting = true;
        } else {
            CutLateImages(s, load);
        }
    }
    s.lateImages = std::move(still);
    return waiting;
}

int SdlKit::LoadImage(const char* path, int flag) {
    (void)flag;
    SdlKitState& s = *state;
    if (!s.ready) {
        return kFailureHandle;
    }
    if (FileOnItsWay(s, path)) {
        return AddLateImages(s, path, 0, 0, 0, 0, 0);
    }
    const LoadedSurface loaded = LoadSurface(path);
    if (loaded.argb == nullptr) {
        return kFailureHandle;
    }
    const int handle = AddImage(s, PictureOfArea(loaded, 0, 0, loaded.argb->w, loaded.argb->h));
    const LoadedSurface contrast = LoadContrastSurface(path, loaded);
    if (contrast.argb != nullptr && handle != kFailureHandle) {
        AddContrast(s, handle, PictureOfArea(contrast, 0, 0, contrast.argb->w, contrast.argb->h));
    }
    if (contrast.argb != nullptr) {
        SDL_FreeSurface(contrast.argb);
    }
    SDL_FreeSurface(loaded.argb);
    return handle;
}

int SdlKit::LoadImageGrid(const char* path, int count, int across, int down, int width, int height,
                          int* handles, int flag) {
    (void)flag;
    SdlKitState& s = *state;
    if (handles == nullptr || count <= 0) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        handles[i] = kFailureHandle;
    }
    if (!s.ready || across <= 0 || down <= 0 || width <= 0 || height <= 0 ||
        static_cast<long long>(across) * down < count) {
        return -1;
    }
    if (FileOnItsWay(s, path)) {
        const int first = AddLateImages(s, path, count, across, down, width, height);
        if (first == kFailureHandle) {
            return -1;
        }
        for (int i = 0; i < count; ++i) {
            handles[i] = first + i;
        }
        return 0;
    }
    const LoadedSurface loaded = LoadSurface(path);
    if (loaded.argb == nullptr) {
        return -1;
    }
    const long long usedWidth = static_cast<long long>(across) * width;
    const long long usedHeight = static_cast<long long>(down) * height;
    if (usedWidth > loaded.argb->w || usedHeight > loaded.argb->h) {
        ReportUnusableFile("picture", path, "too small for its cells");
        SDL_FreeSurface(loaded.argb);
        return -1;
    }
    const LoadedSurface contrast = LoadContrastSurface(path, loaded);
    for (int i = 0; i < count; ++i) {
        const int x = (i % across) * width;
        const int y = (i / across) * height;
        handles[i] = AddImage(s, PictureOfArea(loaded, x, y, width, height));
        if (contrast.argb != nullptr && handles[i] != kFailureHandle) {
            AddContrast(s, handles[i], PictureOfArea(contrast, x, y, width, height));
        }
    }
    if (contrast.argb != nullptr) {
        SDL_FreeSurface(contrast.argb);
    }
    SDL_FreeSurface(loaded.argb);
    return 0;
}

int SdlKit::DrawImage(int x, int y, int image, int transparent) {
    SdlKitState& s = *state;
    KitImage* found = s.ready ? FindImage(s, image) : nullptr;
    if (found == nullptr) {
        return -1;
    }
    if (found->late) {
        return 0;
    }
    const RasterPicture& picture = found->picture;
    // An opaque picture over the whole frame (a screen's backdrop) leaves nothing of the clear to see.
    const bool covers = transparent == 0 && !picture.opaque.empty() && x <= 0 && y <= 0 &&
                        static_cast<long long>(x) + picture.width >= kScreenWidth &&
                        static_cast<long long>(y) + picture.height >= kScreenHeight;
    if (covers) {
        DrawCover(s, *found, x, y);
        return 0;
    }
    const RasterBox box = FrameBoxAt(x, y, picture.width, picture.height);
    // An opaque picture fills its box: the clear's black is owed only round it.
    const bool opaque = transparent == 0 && !picture.opaque.empty();
    BlitRaster(opaque ? PartlyCovered(s, box) : FrameTargetIn(s, box), picture, x, y, transparent != 0);
    return 0;
}

int SdlKit::DrawImageRotatedF(float cx, float cy, double scale, double angle, int image, int transparent,
                              int mirror) {
    SdlKitState& s = *state;
    KitImage* found = nullptr;
    if (const int answer = CentredImage(s, image, cx, cy, found); found == nullptr) {
        return answer;
    }
    const RasterPicture& picture = found->picture;
    const bool bilinear = s.drawFilter == kFilterBilinear;
    if (scale == 1.0 && mirror == 0) {
        // Unturned: a plain copy to the pixels the picture covers.
        if (angle == 0.0) {
            const int x = CornerPixel(cx - picture.width / 2.0);
            const int y = CornerPixel(cy - picture.height / 2.0);
            BlitRaster(FrameTargetIn(s, FrameBoxAt(x, y, picture.width, picture.height)), picture, x, y,
                       transparent != 0);
            return 0;
        }
        // Small turned pictures (bullets): turned once per angle step, then copied.
        if (transparent != 0 && picture.width <= kTurnableSize && picture.height <= kTurnableSize &&
            std::fabs(angle) < 1e6) {
            DrawTurned(s, *found, cx, cy, angle, bilinear);
            return 0;
        }
    }
    // Scaled, mirrored or large and turned: counted as written anywhere.
    DrawRasterTransformed(FrameTarget(s), picture, cx, cy, scale, angle, transparent != 0, mirror != 0,
                          bilinear);
    return 0;
}

int SdlKit::DrawImageFaded(float cx, float cy, int image, int alpha) {
    SdlKitState& s = *state;
    KitImage* found = nullptr;
    if (const int answer = CentredImage(s, image, cx, cy, found); found == nullptr) {
        return answer;
    }
    const RasterPicture& picture = found->picture;
    const int x = CornerPixel(cx - picture.width / 2.0);
    const int y = CornerPixel(cy - picture.height / 2.0);
    BlitRasterFaded(FrameTargetIn(s, FrameBoxAt(x, y, picture.width, picture.height)), picture, x, y, alpha);
    return 0;
}

int SdlKit::DrawImageOutlined(float cx, float cy, int image, unsigned fill, int alpha, unsigned edge) {
    SdlKitState& s = *state;
    KitImage* found = nullptr;
    if (const int answer = CentredImage(s, image, cx, cy, found); found == nullptr) {
        return answer;
    }
    const RasterPicture& picture = found->picture;
    const int x = CornerPixel(cx - picture.width / 2.0);
    const int y = CornerPixel(cy - picture.height / 2.0);
    // The rim lies one pixel round the picture.
    const RasterTarget target =
        FrameTargetIn(s, FrameBoxAt(x - 1LL, y - 1LL, picture.width + 2, picture.height + 2));
    BlitRasterOutlined(target, picture, x, y, fill, alpha, edge);
    return 0;
}

bool SdlKit::HighContrast() const {
    return state->options.highContrast;
}

void SdlKit::SetHighContrast(bool on) {
    state->options.highContrast = on;
}

int SdlKit::SetDrawFilter(int mode) {
    // Every draw goes to the frame at once, so a new filter applies exactly to the draws after it.
    state->drawFilter = mode == kFilterBilinear ? kFilterBilinear : kFilterNearest;
    return 0;
}
