/*
 * Sets a line of UTF-8 text in one fixed typeface, as a canvas with the letters in a single
 * colour. OpenTypeface must succeed first: it finds the font file through fontconfig and starts
 * SDL2_ttf. TypesetLine then opens each pixel size on first use and keeps it in a shared list
 * until CloseTypeface. The stored path doubles as the sign that the library is running; while it
 * is empty, TypesetLine returns a default Canvas.
 */
#include "typeset.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kFamily = "VL Gothic";

struct OpenFace {
    int pixels;
    TTF_Font* font;
};

std::string g_facePath;
std::vector<OpenFace> g_faces;

// The file of the face, "" when fontconfig has no such family.
std::string FindFaceFile() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return "";
    }
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFamily));
    // Both substitutions have to come before the match, which expects a pattern completed with the
    // configured rules and defaults.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match != nullptr) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        // fontconfig offers its nearest face for any name: only the face itself will do.
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(family)) == kFamily) {
            // Copied into the string now, because the text belongs to match and goes away with it.
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

TTF_Font* FaceAt(int pixels) {
    for (const OpenFace& face : g_faces) {
        if (face.pixels == pixels) {
            return face.font;
        }
    }
    TTF_Font* font = TTF_OpenFont(g_facePath.c_str(), pixels);
    if (font == nullptr) {
        std::fprintf(stderr, "assetgen: cannot open %s at %d pixels: %s\n", g_facePath.c_str(), pixels,
                     TTF_GetError());
        return nullptr;
    }
    // Hinting for one-bit output suits the solid rendering in TypesetLine, which has no grey
    // edges. It is set once, as the cached font keeps it.
    TTF_SetFontHinting(font, TTF_HINTING_MONO);
    g_faces.push_back(OpenFace{pixels, font});
    return font;
}

}  // namespace

bool OpenTypeface() {
    g_facePath = FindFaceFile();
    if (g_facePath.empty()) {
        std::fprintf(stderr, "assetgen: the %s font is missing (Debian package fonts-vlgothic)\n", kFamily);
        return false;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "assetgen: cannot start SDL2_ttf: %s\n", TTF_GetError());
        // Keeps CloseTypeface from calling TTF_Quit for a start that failed.
        g_facePath.clear();
        return false;
    }
    return true;
}

void CloseTypeface() {
    // Fonts have to be closed while SDL2_ttf is still running, so this precedes TTF_Quit.
    for (const OpenFace& face : g_faces) {
        TTF_CloseFont(face.font);
    }
    g_faces.clear();
    if (!g_facePath.empty()) {
        TTF_Quit();
        g_facePath.clear();
    }
}

Canvas TypesetLine(const char* text, int pixels, Rgba colour) {
    TTF_Font* font = g_facePath.empty() ? nullptr : FaceAt(pixels);
    if (font == nullptr) {
        return Canvas{};
    }
    // Solid rendering: an 8-bit surface whose index 0 is the ground and 1 the ink.
    SDL_Surface* surface = TTF_RenderUTF8_Solid(font, text, SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        std::fprintf(stderr, "assetgen: cannot set \"%s\": %s\n", text, TTF_GetError());
        return Canvas{};
    }
    Canvas c = MakeCanvas(surface->w, surface->h, kClear);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; y++) {
        // Rows are pitch bytes apart, which can be more than the width because of padding.
        const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; x++) {
            if (row[x] != 0) {
                PutPixel(c, x, y, colour);
            }
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return c;
}
