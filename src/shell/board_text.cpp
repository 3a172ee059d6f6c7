/*
 * Reads UTF-8 one code point at a time and builds the rest on that one reader: cleaning text for
 * drawing, cutting it to a width, judging a player's name and counting characters. NextCharacter
 * moves its index by at least one byte even on broken input, so every loop over it ends and all of
 * them agree on what one character is. Drawing drops the characters Removed lists, while the name
 * check refuses a name that holds one.
 */
#include "shell/board_text.h"

#include "platform/system/utf16.h"

namespace {

// Reads one code point at `i` and moves past it; an invalid sequence reads as U+FFFD
// and moves one byte.
char32_t NextCharacter(const std::string& text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int follow = 0;
    char32_t c = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        i += 1;
        return lead;
    }
    // C0 and C1 could only begin overlong forms of ASCII, and F5 upwards would pass U+10FFFF, so
    // those leads fall to the last branch.
    if (lead >= 0xc2 && lead <= 0xdf) {
        follow = 1;
        c = lead & 0x1f;
        lowest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        follow = 2;
        c = lead & 0x0f;
        lowest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        follow = 3;
        c = lead & 0x07;
        lowest = 0x10000;
    } else {
        i += 1;
        return 0xfffd;
    }
    // When the sequence lacks just its last byte, i + follow equals size() and passes this test;
    // text[size()] then reads as the string's terminating zero, which fails the continuation test
    // below.
    if (i + static_cast<size_t>(follow) >= text.size() + 1) {
        i += 1;
        return 0xfffd;
    }
    for (int k = 1; k <= follow; ++k) {
        const auto unit = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        if ((unit & 0xc0) != 0x80) {
            i += 1;
            return 0xfffd;
        }
        c = (c << 6) | (unit & 0x3f);
    }
    // Catches what the lead byte alone lets through: E0 80 80 decodes to 0, below 0x800, and ED A0
    // 80 to the surrogate D800.
    if (c < lowest || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) {
        i += 1;
        return 0xfffd;
    }
    i += static_cast<size_t>(follow) + 1;
    return c;
}

bool Removed(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x180e ||
           (c >= 0x200b && c <= 0x200f) || (c >= 0x2028 && c <= 0x202e) || (c >= 0x2060 && c <= 0x2069) ||
           c == 0xfeff || (c >= 0xfff9 && c <= 0xfffb) || (c >= 0xe0000 && c <= 0xe007f);
}

}  // namespace

std::string DrawableBoardText(const std::string& text, size_t characters) {
    std::string out;
    size_t kept = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char32_t c = NextCharacter(text, i);
        if (Removed(c)) {
            continue;
        }
        // Tested only once a further drawable character turns up, so with a limit of 3 "abcd"
        // gives "abc…", while "abc" and a trailing zero-width space stays "abc".
        if (kept == characters) {
            out += "…";
            break;
        }
        AppendUtf8(out, c);
        kept += 1;
    }
    return out;
}

std::string FitBoardText(const std::string& text, size_t columns) {
    const std::string plain = DrawableBoardText(text, text.size());
    constexpr size_t kEllipsisColumns = 2;
    std::string cut;  // what fits with the "…" after it
    size_t used = 0;
    size_t i = 0;
    while (i < plain.size()) {
        const size_t start = i;
        used += NextCharacter(plain, i) < 0x80 ? 1 : 2;
        if (used > columns) {
            return cut + "…";
        }
        // With 5 columns, "abcdef" stops growing `cut` at "abc" (3 + 2), and f makes 6, giving
        // "abc…"; "abcde" never passes 5 and comes back whole.
        if (used + kEllipsisColumns <= columns) {
            cut.append(plain, start, i - start);
        }
    }
    return plain;
}

std::string BoardNameProblem(const std::string& name) {
    if (name.empty()) {
        return "the name is empty";
    }
    if (name.front() == ' ' || name.back() == ' ') {
        return "the name starts or ends with a space";
    }
    size_t count = 0;
    size_t i = 0;
    while (i < name.size()) {
        const char32_t c = NextCharacter(name, i);
        if (c == 0xfffd) {
            return "the name is not UTF-8 text";
        }
        if (Removed(c)) {
            return "the name holds a control or direction character";
        }
        count += 1;
    }
    if (count > kBoardNameCharacters) {
        return "the name is longer than " + std::to_string(kBoardNameCharacters) + " characters";
    }
    return "";
}

size_t CountCharacters(const std::string& text) {
    size_t count = 0;
    size_t i = 0;
    while (i < text.size()) {
        NextCharacter(text, i);
        count += 1;
    }
    return count;
}
