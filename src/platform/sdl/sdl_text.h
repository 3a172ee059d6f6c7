#pragma once

// Text for the SDL kit: faces found through fontconfig, strings drawn by
// SDL_ttf into pictures of the kit's rasteriser.

#include "platform/raster/raster.h"

#include <SDL_ttf.h>

#include <cstdint>
#include <string>

struct FontFile {
    std::string path;  // empty when no face was found
    int index = 0;     // face index inside a collection file
};

// The face to draw `face` with: the named face when it is installed and has
// Japanese glyphs, otherwise a face that has them. (Linux: fontconfig, in
// sdl_text.cpp; Windows: DirectWrite, in sdl_font_windows.cpp.)
FontFile FindFontFile(const char* face);
// Says once per run, on stderr, that no face with Japanese glyphs is installed (the
// game's words show as boxes) and what to install.
void ReportNoJapaneseFont();
// Lets go of what the lookups hold (fontconfig's list of installed faces,
// read at the first lookup); the next lookup reads it again.
void ReleaseFontLookup();

struct TextFont {
    TTF_Font* body = nullptr;
    TTF_Font* edge = nullptr;  // the same face drawn with an outline; null without one
    int edgeSize = 0;
    bool antialiased = true;
};

// Size is the character height in pixels. Font type bit 0 asks for an outline
// of `edgeSize` pixels (1 when negative), bit 1 for anti-aliasing.
bool OpenTextFont(TextFont& font, const FontFile& file, int size, int fontType, int edgeSize);
void CloseTextFont(TextFont& font);

// The string (UTF-8) in `color` over its outline in `edgeColor` (both 0xRRGGBB).
// The body's top-left corner lies `edgeSize` pixels right of and below the
// picture's. An empty picture when nothing could be drawn.
RasterPicture RenderText(const TextFont& font, const char* text, uint32_t color, uint32_t edgeColor);
