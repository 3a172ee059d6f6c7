/*
 * Decides whether a player's name is acceptable and turns it into NFC, so that canonically equal
 * spellings come out identical. CheckPlayerName tests the byte size and the UTF-8 first, then
 * normalises and applies the remaining rules to the normalised text. It writes normal only when
 * all of them have passed.
 */
#include "board/board_names.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace {

constexpr int kNameMaxCharacters = 16;

// Valid UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsUtf8(const std::string& text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t at = 0;
    while (at < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) {
            return false;
        }
    }
    return true;
}

bool Refused(UChar32 c) {
    switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:  // the bidirectional marks and overrides among them
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR: return true;
    default: return !u_isprint(c);
    }
}

}  // namespace

bool CheckPlayerName(const std::string& name, std::string& normal, std::string& error) {
    // A cap on the bytes that get normalised, not the length rule itself: 16 characters of 4 bytes
    // make 64, well below it.
    if (name.size() > 256) {
        error = "a name is 1 to 16 characters";
        return false;
    }
    if (!IsUtf8(name)) {
        error = "a name must be UTF-8 text";
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        error = "names cannot be checked now";
        return false;
    }
    const icu::UnicodeString text = nfc->normalize(icu::UnicodeString::fromUTF8(name), status);
    if (U_FAILURE(status)) {
        error = "names cannot be checked now";
        return false;
    }
    // Code points after composing: 'e' followed by U+0301 counts as one. The checks of the first
    // and last character below need at least one.
    const int32_t characters = text.countChar32();
    if (characters < 1 || characters > kNameMaxCharacters) {
        error = "a name is 1 to 16 characters";
        return false;
    }
    // Steps by code point, as a character above U+FFFF takes two UTF-16 units.
    for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) {
        if (Refused(text.char32At(at))) {
            error = "a name holds only printable characters (no control or bidirectional characters)";
            return false;
        }
    }
    if (u_isUWhiteSpace(text.char32At(0)) || u_isUWhiteSpace(text.char32At(text.length() - 1))) {
        error = "a name neither starts nor ends with white space";
        return false;
    }
    normal.clear();
    text.toUTF8String(normal);
    return true;
}
