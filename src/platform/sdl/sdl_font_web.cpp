// Font lookup in a browser: there are no installed fonts, so every face the game
// names is drawn with the one shipped in the page's data, cut down at build time
// to the characters the game draws (web/font_subset.py).

#include "platform/sdl/sdl_text.h"

#include "platform/system/file_access.h"

namespace {

const char* const kShippedFont = "/fonts/porukaton-text.ttf";

}  // namespace

FontFile FindFontFile(const char* face) {
    (void)face;
    FontFile file;
    if (!CheckRegularFile(kShippedFont, kFontFileLimit).empty()) {
        ReportNoJapaneseFont();
        return file;
    }
    file.path = kShippedFont;
    return file;
}
