// The SDL kit's text: fonts, strings drawn into the frame, and the on-screen log.

#include "platform/sdl/sdl_kit_state.h"

#include <cstring>

namespace {

// At this many pictures, DrawTextWithFont empties the whole cache before adding the next, so
// strings still in use are rendered again at their next draw.
constexpr size_t kTextCacheEntries = 512;
constexpr int kLogFontSize = 16;
constexpr size_t kLogLinesKept = 40;  // more than the screen shows

// The three numbers fill a fixed 12 bytes ahead of the text, so no separator is needed and
// different combinations cannot run together. Their zero bytes are harmless, since std::string
// compares by length.
std::string TextKey(int font, uint32_t color, uint32_t edgeColor, const char* text) {
    std::string key(12, '\0');
    std::memcpy(&key[0], &font, 4);
    std::memcpy(&key[4], &color, 4);
    std::memcpy(&key[8], &edgeColor, 4);
    key += text;
    return key;
}

void OpenLogFont(SdlKitState& s) {
    if (s.logFontTried || !s.ttfReady) {
        return;
    }
    // Set before the attempt, so a font that fails to open is not searched for again at each
    // LogText. While ttfReady is false the flag stays unset and a later call still tries.
    s.logFontTried = true;
    OpenTextFont(s.logFont, FindFontFile(nullptr), kLogFontSize, kFontAntialiasedEdge, 1);
}

RasterPicture LogLinePicture(const SdlKitState& s, const std::string& line) {
    return RenderText(s.logFont, line.c_str(), 0xFFFFFF, 0x000000);
}

}  // namespace

// The newest lines that fit on the screen, over the top-left corner.
void DrawLog(SdlKitState& s) {
    if (s.logPictures.empty() && s.logLinePicture.width == 0) {
        return;
    }
    // Without a log font the nominal size stands in, which also keeps the division below from
    // having a zero divisor.
    const int lineHeight = s.logFont.body != nullptr ? TTF_FontLineSkip(s.logFont.body) + 2 : kLogFontSize;
    const int fit = kScreenHeight / lineHeight;
    const bool open = s.logLinePicture.width != 0;
    const int total = static_cast<int>(s.logPictures.size()) + (open ? 1 : 0);
    // With a line height of 16 on a 480-pixel-high screen, 30 lines fit; 40 finished lines and an
    // open one make 41, so drawing starts at index 11.
    const int first = total > fit ? total - fit : 0;
    for (int i = first; i < total; ++i) {
        const RasterPicture& line =
            i < static_cast<int>(s.logPictures.size()) ? s.logPictures[i] : s.logLinePicture;
        const int top = (i - first) * lineHeight;
        BlitRaster(FrameTargetIn(s, FrameBoxAt(0, top, line.width, line.height)), line, 0, top, true);
    }
}

// Text may arrive in pieces: characters gather in logLine across calls, and only a newline turns
// them into a finished line.
int SdlKit::LogText(const char* text) {
    SdlKitState& s = *state;
    if (text == nullptr) {
        return -1;
    }
    OpenLogFont(s);
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            if (s.logPictures.size() >= kLogLinesKept) {
                s.logPictures.erase(s.logPictures.begin());
            }
            s.logPictures.push_back(LogLinePicture(s, s.logLine));
            s.logLine.clear();
        } else {
            s.logLine += *c;
        }
    }
    // The unfinished line is rendered once per call, not once per character. An empty one gets a
    // picture of width 0, which DrawLog reads as no open line.
    s.logLinePicture = s.logLine.empty() ? RasterPicture{} : LogLinePicture(s, s.logLine);
    return 0;
}

int SdlKit::CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                               int edgeSize, int italic, int handle) {
    (void)thickness;
    (void)charSet;
    (void)handle;
    SdlKitState& s = *state;
    if (!s.ttfReady || static_cast<int>(s.fonts.size()) >= kHandleRange) {
        return kFailureHandle;
    }
    const std::string name = face != nullptr ? face : "";
    // The search result is kept per face name, so a second size of the same face skips the search.
    // A null face shares the entry of the empty name.
    auto known = s.fontFiles.find(name);
    if (known == s.fontFiles.end()) {
        known = s.fontFiles.emplace(name, FindFontFile(name.c_str())).first;
    }
    KitFont font;
    if (!OpenTextFont(font.text, known->second, size, fontType, edgeSize)) {
        ReportUnusableFile("font", name.c_str(), TTF_GetError());
        return kFailureHandle;
    }
    if (italic != 0) {
        TTF_SetFontStyle(font.text.body, TTF_STYLE_ITALIC);
        // The outline is a font of its own and must slant with the body, or the two would not line
        // up.
        if (font.text.edge != nullptr) {
            TTF_SetFontStyle(font.text.edge, TTF_STYLE_ITALIC);
        }
    }
    s.fonts.push_back(font);
    // The handle is the base plus the index in fonts; DrawTextWithFont subtracts the base again,
    // so the order of fonts must not change.
    return kFontHandleBase + static_cast<int>(s.fonts.size()) - 1;
}

// Packs 0xRRGGBB, keeping the low 8 bits of each part: 255, 128, 0 gives 0xFF8000, while 256 wraps
// to 0.
unsigned SdlKit::MakeColor(int red, int green, int blue) {
    return (static_cast<unsigned>(red & 0xFF) << 16) | (static_cast<unsigned>(green & 0xFF) << 8) |
           static_cast<unsigned>(blue & 0xFF);
}

int SdlKit::DrawTextWithFont(int x, int y, const char* text, unsigned color, int font, unsigned edgeColor,
                             int vertical) {
    (void)vertical;
    SdlKitState& s = *state;
    const int index = font - kFontHandleBase;
    if (!s.ready || text == nullptr || index < 0 || index >= static_cast<int>(s.fonts.size())) {
        return -1;
    }
    const TextFont& textFont = s.fonts[index].text;
    const std::string key = TextKey(font, color, edgeColor, text);
    auto cached = s.textCache.find(key);
    if (cached == s.textCache.end()) {
        // Emptied before the new entry goes in, so the picture reference taken below stays valid
        // through the blit.
        if (s.textCache.size() >= kTextCacheEntries) {
            s.textCache.clear();
        }
        cached = s.textCache.emplace(key, RenderText(textFont, text, color, edgeColor)).first;
    }
    const RasterPicture& picture = cached->second;
    // Moved up and left by the outline's width, so the outline does not shift the letters: x 100
    // with an edge of 2 starts at 98.
    const int left = x - textFont.edgeSize;
    const int top = y - textFont.edgeSize;
    BlitRaster(FrameTargetIn(s, FrameBoxAt(left, top, picture.width, picture.height)), picture, left, top,
               true);
    return 0;
}

// The host's faces: anti-aliased, without an outline.
int SdlKit::OpenTextFace(const char* face, int size) {
    TextFont font;
    const int antialiased = 2;
    if (!OpenTextFont(font, FindFontFile(face), size, antialiased, 0)) {
        return -1;
    }
    state->faces.push_back(font);
    // A plain index into faces, without kFontHandleBase, so it is not interchangeable with a
    // handle from CreateFontToHandle.
    return static_cast<int>(state->faces.size()) - 1;
}

RasterPicture SdlKit::DrawTextPicture(int face, const std::string& text, uint32_t color) const {
    if (face < 0 || face >= static_cast<int>(state->faces.size()) || text.empty()) {
        return RasterPicture{};
    }
    // Rendered anew at each call, bypassing textCache.
    return RenderText(state->faces[static_cast<size_t>(face)], text.c_str(), color, 0);
}
