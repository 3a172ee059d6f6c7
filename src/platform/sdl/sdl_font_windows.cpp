// Font lookup on Windows, in place of fontconfig. The face the game names is
// looked up in the system's font collection through DirectWrite, which knows a
// family by its English and its localised names alike ("Meiryo" and "メイリオ").
// When that face is missing or has no Japanese, the font shipped in the game's
// folder is used, and failing that one of the Japanese faces Windows ships.

#include "platform/sdl/sdl_text.h"
#include "platform/system/utf16.h"

#include <SDL.h>

#include <dwrite.h>
#include <windows.h>

#include <string>

namespace {

// Shipped beside porukaton.exe; relative to the working directory as a last try.
const char* const kShippedFont = "fonts/VL-Gothic-Regular.ttf";

// Japanese faces found on most Windows installations.
const char* const kWindowsJapaneseFaces[] = {"MS Gothic", "Yu Gothic", "Meiryo"};

// A face counts as Japanese-capable when it has hiragana, katakana and kanji.
bool HasJapanese(IDWriteFont* font) {
    const UINT32 probes[] = {0x3042, 0x30DD, 0x5358};
    for (const UINT32 c : probes) {
        BOOL has = FALSE;
        if (FAILED(font->HasCharacter(c, &has)) || !has) {
            return false;
        }
    }
    return true;
}

// The UTF-8 path and collection index of a face kept in a local file.
bool FileOfFont(IDWriteFont* font, FontFile& file) {
    IDWriteFontFace* face = nullptr;
    if (FAILED(font->CreateFontFace(&face))) {
        return false;
    }
    bool found = false;
    UINT32 fileCount = 1;
    IDWriteFontFile* fontFile = nullptr;
    IDWriteFontFileLoader* loader = nullptr;
    IDWriteLocalFontFileLoader* localLoader = nullptr;
    const void* key = nullptr;
    UINT32 keySize = 0;
    if (SUCCEEDED(face->GetFiles(&fileCount, &fontFile)) && fontFile != nullptr &&
        SUCCEEDED(fontFile->GetReferenceKey(&key, &keySize)) && SUCCEEDED(fontFile->GetLoader(&loader)) &&
        SUCCEEDED(loader->QueryInterface(__uuidof(IDWriteLocalFontFileLoader),
                                         reinterpret_cast<void**>(&localLoader)))) {
        UINT32 length = 0;
        if (SUCCEEDED(localLoader->GetFilePathLengthFromKey(key, keySize, &length))) {
            std::wstring path(length + 1, L'\0');
            if (SUCCEEDED(localLoader->GetFilePathFromKey(key, keySize, path.data(), length + 1))) {
                file.path = Utf8FromWide(path.c_str());
                file.index = static_cast<int>(face->GetIndex());
                found = !file.path.empty();
            }
        }
    }
    if (localLoader != nullptr) {
        localLoader->Release();
    }
    if (loader != nullptr) {
        loader->Release();
    }
    if (fontFile != nullptr) {
        fontFile->Release();
    }
    face->Release();
    return found;
}

// The regular face of an installed family, when it has Japanese glyphs.
bool FindSystemFace(IDWriteFontCollection* fonts, const char* family, FontFile& file) {
    const std::wstring name = WideFromUtf8(family);
    UINT32 index = 0;
    BOOL exists = FALSE;
    if (name.empty() || FAILED(fonts->FindFamilyName(name.c_str(), &index, &exists)) || !exists) {
        return false;
    }
    IDWriteFontFamily* fontFamily = nullptr;
    if (FAILED(fonts->GetFontFamily(index, &fontFamily))) {
        return false;
    }
    bool found = false;
    IDWriteFont* font = nullptr;
    if (SUCCEEDED(fontFamily->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                                   DWRITE_FONT_STYLE_NORMAL, &font))) {
        found = HasJapanese(font) && FileOfFont(font, file);
        font->Release();
    }
    fontFamily->Release();
    return found;
}

bool FileExists(const std::string& path) {
    SDL_RWops* probe = SDL_RWFromFile(path.c_str(), "rb");
    if (probe == nullptr) {
        return false;
    }
    SDL_RWclose(probe);
    return true;
}

bool FindShippedFont(FontFile& file) {
    std::string path = kShippedFont;
    char* const base = SDL_GetBasePath();
    if (base != nullptr) {
        path = std::string(base) + kShippedFont;
        SDL_free(base);
    }
    if (!FileExists(path)) {
        path = kShippedFont;
        if (!FileExists(path)) {
            return false;
        }
    }
    file.path = path;
    file.index = 0;
    return true;
}

}  // namespace

FontFile FindFontFile(const char* face) {
    IDWriteFactory* factory = nullptr;
    IDWriteFontCollection* fonts = nullptr;
    if (SUCCEEDED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                      reinterpret_cast<IUnknown**>(&factory)))) {
        if (FAILED(factory->GetSystemFontCollection(&fonts, FALSE))) {
            fonts = nullptr;
        }
    }

    FontFile file;
    bool found = fonts != nullptr && face != nullptr && face[0] != '\0' && FindSystemFace(fonts, face, file);
    if (!found) {
        found = FindShippedFont(file);
    }
    for (const char* const name : kWindowsJapaneseFaces) {
        if (!found && fonts != nullptr) {
            found = FindSystemFace(fonts, name, file);
        }
    }

    if (fonts != nullptr) {
        fonts->Release();
    }
    if (factory != nullptr) {
        factory->Release();
    }
    if (!found) {
        ReportNoJapaneseFont();
    }
    return found ? file : FontFile{};
}
