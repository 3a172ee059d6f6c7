/*
 * Turns a face name into a font file, opens that file with SDL_ttf and renders UTF-8 strings into
 * raster pictures. The path and face index from FindFontFile go to OpenTextFont, which opens them
 * for the body and, when an outline is wanted, a second time for the edge; RenderText then lays
 * the body over the edge. Lookups share one fontconfig list, loaded by the first of them and kept
 * until ReleaseFontLookup. SDL_ttf has to be running while a font is opened, used or closed.
 */
#include "platform/sdl/sdl_text.h"

#include <cstdio>

#include "platform/system/file_access.h"

// Windows looks fonts up through DirectWrite instead (sdl_font_windows.cpp), and a
// browser build uses the face shipped in its data (sdl_font_web.cpp).
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#define PORUKATON_FONTCONFIG 1
#include <fontconfig/fontconfig.h>
#endif

namespace {

#ifdef PORUKATON_FONTCONFIG

// Fontconfig's list of the installed faces: a configuration of our own rather
// than fontconfig's global one, so that releasing it leaves nothing behind.
FcConfig* fontConfig = nullptr;

// A face counts as Japanese-capable when it has hiragana, katakana and kanji.
bool HasJapanese(FcPattern* font) {
    // Points into the pattern, which keeps ownership, so it is not freed here.
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) {
        return false;
    }
    // One sample character stands for each script: U+3042 あ, U+30DD ポ and U+5358 単.
    return FcCharSetHasChar(chars, 0x3042) && FcCharSetHasChar(chars, 0x30DD) &&
           FcCharSetHasChar(chars, 0x5358);
}

// The best installed face for the family (null for any) with Japanese asked for.
FcPattern* MatchFace(FcConfig* config, const char* family) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return nullptr;
    }
    if (family != nullptr && family[0] != '\0') {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    }
    // The language is a preference, not a filter: the match can still lack Japanese, hence the
    // HasJapanese checks in FindFontFile. The caller destroys the returned pattern.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    // Both substitutions complete the pattern and have to come before FcFontMatch.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

FontFile FileOfFace(FcPattern* font) {
    FontFile file;
    FcChar8* path = nullptr;
    // The string belongs to the pattern; the copy in `file` outlives it.
    if (FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
        file.path = reinterpret_cast<const char*>(path);
    }
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) {
        file.index = index;
    }
    return file;
}
#endif

SDL_Surface* RenderLine(TTF_Font* font, const char* text, uint32_t color, bool antialiased) {
    // The casts keep the low byte: 0x123456 gives 0x12, 0x34, 0x56.
    const SDL_Color c{static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                      static_cast<Uint8>(color), 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text, c);
    if (rendered == nullptr) {
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (argb != nullptr && !antialiased) {
        // Hard edges: every pixel either fully drawn or not at all.
        for (int y = 0; y < argb->h; ++y) {
            // The pitch counts bytes and may exceed the row's width, so rows are stepped on a byte
            // pointer.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x) {
                // Alpha 128 becomes 255 and keeps its colour; alpha 127 becomes 0.
                row[x] = (row[x] >> 24) >= 128 ? (row[x] | 0xFF000000u) : 0;
            }
        }
    }
    return argb;
}

// Expects an ARGB8888 surface: at four bytes a pixel, pitch / 4 is the row length in pixels.
RasterPicture PictureOfSurface(SDL_Surface* surface) {
    return MakeRasterPicture(static_cast<const uint32_t*>(surface->pixels), surface->w, surface->h,
                             surface->pitch / 4, false);
}

}  // namespace

#ifdef PORUKATON_FONTCONFIG
FontFile FindFontFile(const char* face) {
    FontFile file;
    if (fontConfig == nullptr) {
        fontConfig = FcInitLoadConfigAndFonts();
        if (fontConfig == nullptr) {
            return file;
        }
    }
    FcPattern* match = MatchFace(fontConfig, face);
    // The named face lacks Japanese, so the search runs again without a family.
    if (match != nullptr && !HasJapanese(match)) {
        FcPatternDestroy(match);
        match = MatchFace(fontConfig, nullptr);
    }
    if (match == nullptr || !HasJapanese(match)) {
        ReportNoJapaneseFont();
    }
    // A face without Japanese is still returned after the report; with no match at all the path
    // stays empty, which OpenTextFont refuses.
    if (match != nullptr) {
        file = FileOfFace(match);
        FcPatternDestroy(match);
    }
    return file;
}
#endif

void ReportNoJapaneseFont() {
    static bool said = false;
    if (said) {
        return;
    }
    said = true;
#if defined(_WIN32)
    std::fputs(
        "porukaton: no font with Japanese characters was found, so the game's words show as boxes; "
        "keep the 'fonts' folder next to porukaton.exe\n",
        stderr);
#elif defined(__EMSCRIPTEN__)
    std::fputs(
        "porukaton: the page's data has no font with Japanese characters, so the game's words show "
        "as boxes; build the page again (scripts/build-web.sh)\n",
        stderr);
#else
    std::fputs(
        "porukaton: no installed font has Japanese characters, so the game's words show as boxes; "
        "install one (on Debian: sudo apt install fonts-vlgothic)\n",
        stderr);
#endif
}

void ReleaseFontLookup() {
#ifdef PORUKATON_FONTCONFIG
    if (fontConfig != nullptr) {
        FcConfigDestroy(fontConfig);
        fontConfig = nullptr;
    }
#endif
}

bool OpenTextFont(TextFont& font, const FontFile& file, int size, int fontType, int edgeSize) {
    // Frees what the font held and resets edgeSize to 0, which the outline test below relies on.
    CloseTextFont(font);
    if (file.path.empty()) {
        return false;
    }
    const std::string reason = CheckRegularFile(file.path, kFontFileLimit);
    if (!reason.empty()) {
        TTF_SetError("%s: %s", file.path.c_str(), reason.c_str());
        return false;
    }
    const int pixels = size > 0 ? size : 16;
    font.body = TTF_OpenFontIndex(file.path.c_str(), pixels, file.index);
    if (font.body == nullptr) {
        return false;
    }
    font.antialiased = (fontType & 2) != 0;
    // Type 1 with edgeSize -1 gives a one-pixel outline; with edgeSize 0 no edge font is opened.
    if ((fontType & 1) != 0) {
        font.edgeSize = edgeSize >= 0 ? edgeSize : 1;
    }
    if (font.edgeSize > 0) {
        // The outline is a setting of the font handle, so the edge needs a handle of its own.
        font.edge = TTF_OpenFontIndex(file.path.c_str(), pixels, file.index);
        if (font.edge == nullptr) {
            // The text goes on without an outline; a size left here would make DrawTextWithFont
            // shift it for an edge that isn't there.
            font.edgeSize = 0;
        } else {
            TTF_SetFontOutline(font.edge, font.edgeSize);
        }
    }
    return true;
}

void CloseTextFont(TextFont& font) {
    if (font.edge != nullptr) {
        TTF_CloseFont(font.edge);
    }
    if (font.body != nullptr) {
        TTF_CloseFont(font.body);
    }
    // Clears the pointers, so closing twice is harmless.
    font = TextFont{};
}

RasterPicture RenderText(const TextFont& font, const char* text, uint32_t color, uint32_t edgeColor) {
    RasterPicture picture;
    if (font.body == nullptr || text == nullptr || text[0] == '\0') {
        return picture;
    }
    SDL_Surface* body = RenderLine(font.body, text, color, font.antialiased);
    if (body == nullptr) {
        return picture;
    }
    SDL_Surface* edge =
        font.edge != nullptr ? RenderLine(font.edge, text, edgeColor, font.antialiased) : nullptr;
    if (edge == nullptr) {
        picture = PictureOfSurface(body);
    } else {
        picture = PictureOfSurface(edge);
        const RasterPicture bodyPicture = PictureOfSurface(body);
        const RasterTarget target{picture.blend.data(), picture.width, picture.height};
        // The outline adds edgeSize pixels on each side, so with 2 the body goes in at (2, 2).
        BlitRaster(target, bodyPicture, font.edgeSize, font.edgeSize, true);
        // The spans were made from the edge alone, before the body was blended in.
        UpdateRasterSpans(picture);
        SDL_FreeSurface(edge);
    }
    SDL_FreeSurface(body);
    // Text is only ever drawn with its alpha.
    picture.opaque.clear();
    // clear() keeps the capacity; this asks for the memory back, as the kit caches many such
    // pictures.
    picture.opaque.shrink_to_fit();
    return picture;
}
