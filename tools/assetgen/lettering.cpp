/*
 * Turns UTF-8 text into blocks of pixels using glyphs drawn as rows of '#' and '.'. FontOf picks a
 * font, and LayoutText walks the text, finds each glyph and yields the lit cells and the total
 * width. Measuring and drawing share that walk, so TextWidth agrees with what DrawText paints.
 * DrawStyledText first copies the cells into a mask, because outline and shadow depend on
 * neighbouring cells. Layout works in unscaled font cells, and scale is applied when widths are
 * returned or squares are filled.
 */
#include "lettering.h"

#include <cstring>
#include <vector>

namespace {

// Row count of the tallest font. Glyphs of shorter fonts leave the remaining row pointers null, so
// loops over rows must stop at the font's height.
constexpr int kMaxGlyphRows = 12;

// The rows of one glyph should be equally long, since GlyphWidth measures just the first.
struct Glyph {
    const char* key;  // one UTF-8 character
    const char* rows[kMaxGlyphRows];
};

struct BitmapFont {
    int height;
    const Glyph* glyphs;
    int count;
};

// clang-format off
const Glyph kLatinGlyphs[] = {
    { "A", { ".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#" } },
    { "B", { "####.", "#...#", "#...#", "####.", "#...#", "#...#", "####." } },
    { "C", { ".###.", "#...#", "#....", "#....", "#....", "#...#", ".###." } },
    { "D", { "####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####." } },
    { "E", { "#####", "#....", "#....", "####.", "#....", "#....", "#####" } },
    { "F", { "#####", "#....", "#....", "####.", "#....", "#....", "#...." } },
    { "G", { ".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####" } },
    { "H", { "#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#" } },
    { "I", { "###", ".#.", ".#.", ".#.", ".#.", ".#.", "###" } },
    { "J", { "..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.." } },
    { "K", { "#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#" } },
    { "L", { "#....", "#....", "#....", "#....", "#....", "#....", "#####" } },
    { "M", { "#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#" } },
    { "N", { "#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#" } },
    { "O", { ".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###." } },
    { "P", { "####.", "#...#", "#...#", "####.", "#....", "#....", "#...." } },
    { "Q", { ".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#" } },
    { "R", { "####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#" } },
    { "S", { ".####", "#....", "#....", ".###.", "....#", "....#", "####." } },
    { "T", { "#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.." } },
    { "U", { "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###." } },
    { "V", { "#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.." } },
    { "W", { "#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#." } },
    { "X", { "#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#" } },
    { "Y", { "#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.." } },
    { "Z", { "#####", "....#", "...#.", "..#..", ".#...", "#....", "#####" } },
    { "0", { ".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###." } },
    { "1", { ".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###" } },
    { "2", { ".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####" } },
    { "3", { "#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###." } },
    { "4", { "...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#." } },
    { "5", { "#####", "#....", "####.", "....#", "....#", "#...#", ".###." } },
    { "6", { "..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###." } },
    { "7", { "#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..." } },
    { "8", { ".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###." } },
    { "9", { ".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.." } },
    { "!", { "#", "#", "#", "#", "#", ".", "#" } },
    { "?", { ".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.." } },
    { ".", { ".", ".", ".", ".", ".", ".", "#" } },
    { ",", { "..", "..", "..", "..", "..", ".#", "#." } },
    { ":", { ".", ".", "#", ".", ".", "#", "." } },
    { "'", { "#", "#", ".", ".", ".", ".", "." } },
    { "-", { "....", "....", "....", "####", "....", "....", "...." } },
    { "/", { "....#", "....#", "...#.", "..#..", ".#...", "#....", "#...." } },
    { "=", { ".....", ".....", "#####", ".....", "#####", ".....", "....." } },
    { "+", { ".....", "..#..", "..#..", "#####", "..#..", "..#..", "....." } },
    { " ", { "..", "..", "..", "..", "..", "..", ".." } },
};

// The exclamation mark here is the full-width character, three bytes in UTF-8, so an ASCII "!" is
// not found in this font and gets skipped.
const Glyph kKanaGlyphs[] = {
    { "ポ", { "...#..#.", "...#.#.#", "......#.", "#######.", "...#....", ".#.#.#..", "#..#..#.", "..##...." } },
    { "ル", { ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#.#", "#....##." } },
    { "カ", { "..#.....", "..#.....", "#######.", "..#...#.", "..#...#.", ".#....#.", ".#....#.", "#...##.." } },
    { "ト", { "..#.....", "..#.....", "..##....", "..#.#...", "..#..#..", "..#.....", "..#.....", "..#....." } },
    { "ン", { "#.......", ".#......", "..#...#.", "......#.", ".....#..", "....#...", "..##....", "##......" } },
    { "！", { "##", "##", "##", "##", "##", "..", "##", "##" } },
    { " ", { "...", "...", "...", "...", "...", "...", "...", "..." } },
};

// Holds just the characters listed, with no space glyph, so a space in the text is skipped and
// adds no width.
const Glyph kKanjiGlyphs[] = {
    { "単", { "..#..#...#.", "...#..#.#..", ".#########.", ".#...#...#.", ".#########.", ".#...#...#.",
              ".#########.", ".....#.....", "###########", ".....#.....", ".....#.....", ".....#....." } },
    { "位", { "..#....#...", ".#.....#...", ".#..#######", "##.........", ".#...#...#.", ".#...#...#.",
              ".#....#.#..", ".#....#.#..", ".#....#.#..", ".#.........", ".#.########", ".#........." } },
    { "4", { "......#....", ".....##....", "....#.#....", "...#..#....", "..#...#....", ".#....#....",
             "#......#...", "##########.", "......#....", "......#....", "......#....", "......#...." } },
    { "8", { "..######...", ".#......#..", ".#......#..", ".#......#..", "..######...", ".#......#..",
             "#........#.", "#........#.", "#........#.", "#........#.", ".#......#..", "..######..." } },
};

// Must stay in the order of FontId, because FontOf uses the enumerator as the index. Each height
// must match the rows its glyphs define, since a larger one would reach null row pointers.
const BitmapFont kFonts[] = {
    { 7, kLatinGlyphs, int(sizeof(kLatinGlyphs) / sizeof(kLatinGlyphs[0])) },
    { 8, kKanaGlyphs, int(sizeof(kKanaGlyphs) / sizeof(kKanaGlyphs[0])) },
    { 12, kKanjiGlyphs, int(sizeof(kKanjiGlyphs) / sizeof(kKanjiGlyphs[0])) },
};
// clang-format on

const BitmapFont& FontOf(FontId id) {
    return kFonts[int(id)];
}

// Reads the byte count of a character from the high bits of its first byte: 0xE3 & 0xF0 is 0xE0,
// so 3 bytes. Whatever fits no earlier case counts as 4, so the text should be valid UTF-8 and
// start on a character boundary.
int Utf8Length(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    return 4;
}

const Glyph* FindGlyph(const BitmapFont& font, const char* text, int length) {
    for (int i = 0; i < font.count; i++) {
        const char* key = font.glyphs[i].key;
        // Comparing lengths first rules out a match on a mere prefix. strncmp stops at the
        // terminator, so a character cut short at the end of the text simply fails to match.
        if (int(std::strlen(key)) == length && std::strncmp(key, text, size_t(length)) == 0) {
            return &font.glyphs[i];
        }
    }
    return nullptr;
}

int GlyphWidth(const Glyph& glyph) {
    return int(std::strlen(glyph.rows[0]));
}

struct Cell {
    int col;
    int row;
};

// Lays the text out in font cells (one cell = one glyph pixel), collects the lit
// cells when asked, and returns the width in cells.
int LayoutText(const BitmapFont& font, const char* text, std::vector<Cell>* lit) {
    int cursor = 0;
    bool first = true;
    const int total = int(std::strlen(text));
    for (int i = 0; i < total;) {
        const int length = Utf8Length((unsigned char)text[i]);
        const Glyph* glyph = FindGlyph(font, text + i, length);
        // Moves on before the null check, so a character without a glyph is passed over whole and
        // the loop still advances.
        i += length;
        if (glyph == nullptr) {
            continue;
        }
        // The gap goes before each glyph except the first, so there is none at the end and skipped
        // characters leave none. Latin "HI" is 5 + 1 + 3 = 9 cells wide.
        if (!first) {
            cursor += 1;
        }
        first = false;
        // With no list to fill, the rows are skipped and only the cursor moves, which is all that
        // measuring needs.
        for (int row = 0; row < font.height && lit != nullptr; row++) {
            const char* line = glyph->rows[row];
            for (int col = 0; line[col] != '\0'; col++) {
                if (line[col] == '#') {
                    lit->push_back(Cell{cursor + col, row});
                }
            }
        }
        cursor += GlyphWidth(*glyph);
    }
    return cursor;
}

}  // namespace

// Given in font cells, unlike TextWidth, which already includes the scale; multiply by the scale
// to get pixels.
int FontHeight(FontId font) {
    return FontOf(font).height;
}

int TextWidth(FontId font, const char* text, int scale) {
    return LayoutText(FontOf(font), text, nullptr) * scale;
}

void DrawText(Canvas& c, FontId font, int x, int y, const char* text, int scale, Rgba colour) {
    std::vector<Cell> lit;
    LayoutText(FontOf(font), text, &lit);
    for (const Cell& cell : lit) {
        // Each lit cell becomes a square of scale by scale pixels: with x = 10 and scale 3, cell
        // column 2 covers pixels 16 to 18.
        FillRect(c, x + cell.col * scale, y + cell.row * scale, scale, scale, colour);
    }
}

// Paints the shadow first, then fill and outline, choosing at most one colour per mask cell so
// that translucent colours do not stack within the lettering. The glyphs start at (x, y), so the
// outline reaches one cell further left and up. Text without any known glyph leaves the canvas
// unchanged.
void DrawStyledText(Canvas& c, FontId font, int x, int y, const char* text, int scale,
                    const TextStyle& style) {
    const BitmapFont& f = FontOf(font);
    std::vector<Cell> cells;
    const int columns = LayoutText(f, text, &cells);
    // A mask in font cells with a border of one cell for the outline and room for the shadow.
    const int border = 1;
    // Latin "HI" with a shadow offset of 2 gives a mask of 9 + 2 + 2 = 13 by 7 + 2 + 2 = 11 cells.
    // The offset must not be negative, as that would shrink the mask below what the glyphs need.
    const int maskWidth = columns + 2 * border + style.shadowOffset;
    const int maskHeight = f.height + 2 * border + style.shadowOffset;
    std::vector<uint8_t> lit(size_t(maskWidth) * size_t(maskHeight), 0);
    for (const Cell& cell : cells) {
        lit[size_t(cell.row + border) * size_t(maskWidth) + size_t(cell.col + border)] = 1;
    }
    // Cells outside the mask count as unlit, because isShape looks one cell beyond the edge and
    // the shadow test looks further up and left.
    const auto isLit = [&](int col, int row) {
        if (col < 0 || row < 0 || col >= maskWidth || row >= maskHeight) {
            return false;
        }
        return lit[size_t(row) * size_t(maskWidth) + size_t(col)] != 0;
    };
    // True for a lit cell or any of its eight neighbours. Counting diagonals closes the outline
    // around corners.
    const auto isShape = [&](int col, int row) {
        for (int dy = -1; dy <= 1; dy++) {
            for (int dx = -1; dx <= 1; dx++) {
                if (isLit(col + dx, row + dy)) {
                    return true;
                }
            }
        }
        return false;
    };
    // Steps back by the border, so mask cell (1, 1), the first glyph cell, lands exactly on (x,
    // y).
    const int originX = x - border * scale;
    const int originY = y - border * scale;
    if (style.shadowOffset > 0) {
        for (int row = 0; row < maskHeight; row++) {
            for (int col = 0; col < maskWidth; col++) {
                const int from = style.shadowOffset;
                // A cell is in shadow when the shape lies the offset up and left of it. Cells the
                // shape itself covers are left out, so no shadow shows through a translucent fill
                // or outline.
                if (isShape(col - from, row - from) && !isShape(col, row)) {
                    FillRect(c, originX + col * scale, originY + row * scale, scale, scale, style.shadow);
                }
            }
        }
    }
    for (int row = 0; row < maskHeight; row++) {
        for (int col = 0; col < maskWidth; col++) {
            if (isLit(col, row)) {
                // Removing the border makes the first glyph row 0 and the last 1: in the Latin
                // font mask row 1 gives 0 / 6 and row 7 gives 6 / 6. Lit cells lie only in those
                // rows, so t stays in the range Mix needs.
                const float t = f.height > 1 ? float(row - border) / float(f.height - 1) : 0.0f;
                FillRect(c, originX + col * scale, originY + row * scale, scale, scale,
                         Mix(style.fillTop, style.fillBottom, t));
            } else if (isShape(col, row)) {
                FillRect(c, originX + col * scale, originY + row * scale, scale, scale, style.outline);
            }
        }
    }
}
