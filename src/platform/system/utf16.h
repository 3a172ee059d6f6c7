#pragma once

// Text as UTF-8, the game's own, and as UTF-16, the wide strings Windows' functions
// take (file names, the font's family, the log's folder). Written without any system's
// functions, so that every build and its tests convert alike. What is not well formed
// becomes U+FFFD, one for each maximal part of a sequence that cannot go on (as the
// Unicode standard recommends): a stray byte, an overlong form, a surrogate written
// in UTF-8, a code point past U+10FFFF, a lone surrogate in UTF-16.

#include <string>
#include <string_view>

std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view utf16);

// The same for a wchar_t string holding UTF-16 units, as Windows' wide strings do (a
// unit above 0xFFFF, which UTF-16 has none of, becomes U+FFFD).
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// Appends the code point `c` (at most U+10FFFF, no surrogate) written in UTF-8.
void AppendUtf8(std::string& out, char32_t c);
