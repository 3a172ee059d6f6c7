#include "platform/system/utf16.h"

namespace {

constexpr char32_t kReplacement = 0xfffd;

bool IsSurrogate(char32_t c) {
    return c >= 0xd800 && c <= 0xdfff;
}

// The code point that starts at `at`, which moves past it: U+FFFD for the longest
// start of a sequence that cannot be finished (at least one byte).
char32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    int follow = 0;
    char32_t c = 0;
    // The range the first follow byte must lie in, which refuses overlong forms,
    // surrogates and code points past U+10FFFF at the earliest byte.
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        follow = 1;
        c = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        follow = 2;
        c = lead & 0x0fu;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        follow = 3;
        c = lead & 0x07u;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < follow; ++i) {
        if (at >= text.size()) {
            return kReplacement;
        }
        const auto next = static_cast<unsigned char>(text[at]);
        if (next < low || next > high) {
            return kReplacement;  // the byte that does not fit starts the next code point
        }
        c = (c << 6) | (next & 0x3fu);
        ++at;
        low = 0x80;
        high = 0xbf;
    }
    return c;
}

// UTF-16 units (held in char16_t or a wider type) to UTF-8.
template <typename Unit>
std::string Utf8FromUnits(std::basic_string_view<Unit> units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const auto unit = static_cast<char32_t>(units[i]);
        if (unit > 0xffff) {
            AppendUtf8(out, kReplacement);
        } else if (unit >= 0xd800 && unit <= 0xdbff && i + 1 < units.size() &&
                   static_cast<char32_t>(units[i + 1]) >= 0xdc00 &&
                   static_cast<char32_t>(units[i + 1]) <= 0xdfff) {
            const auto trail = static_cast<char32_t>(units[i + 1]);
            AppendUtf8(out, 0x10000 + ((unit - 0xd800) << 10) + (trail - 0xdc00));
            ++i;
        } else {
            AppendUtf8(out, IsSurrogate(unit) ? kReplacement : unit);
        }
    }
    return out;
}

template <typename Unit>
std::basic_string<Unit> UnitsFromUtf8(std::string_view utf8) {
    std::basic_string<Unit> out;
    out.reserve(utf8.size());
    size_t at = 0;
    while (at < utf8.size()) {
        const char32_t c = NextCodePoint(utf8, at);
        if (c >= 0x10000) {
            out += static_cast<Unit>(0xd800 + ((c - 0x10000) >> 10));
            out += static_cast<Unit>(0xdc00 + ((c - 0x10000) & 0x3ff));
        } else {
            out += static_cast<Unit>(c);
        }
    }
    return out;
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view utf8) {
    return UnitsFromUtf8<char16_t>(utf8);
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
    return Utf8FromUnits(utf16);
}

std::wstring WideFromUtf8(std::string_view utf8) {
    return UnitsFromUtf8<wchar_t>(utf8);
}

std::string Utf8FromWide(std::wstring_view wide) {
    return Utf8FromUnits(wide);
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}
