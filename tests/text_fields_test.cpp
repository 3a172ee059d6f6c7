// The text fields every reader shares (platform/system/text_fields.h) and the one
// UTF-8/UTF-16 pair (platform/system/utf16.h): edge cases as tables, round trips over
// every kind of code point, and text that is not well formed.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/text_fields.h"
#include "platform/system/utf16.h"

namespace {

using Pieces = std::vector<std::string>;

// Copies the views into owned strings, so that what Split gives has the same type as a table's
// Pieces and the two compare piece by piece.
Pieces Strings(const std::vector<std::string_view>& views) {
    return Pieces(views.begin(), views.end());
}

}  // namespace

TEST(TextFields, TrimTakesBlanksOffBothEndsOnly) {
    struct Case {
        std::string_view text;
        std::string_view blanks;
        std::string_view trimmed;
    };
    const Case cases[] = {
        {"", kLineBlanks, ""},
        {"   ", kLineBlanks, ""},
        {"\t a b \t", kLineBlanks, "a b"},
        {"a", kLineBlanks, "a"},
        {" key = value ", kLineBlanks, "key = value"},
        {"line\r\n", kLineBlanks, "line\r\n"},  // a line's blanks are spaces and tabs only
        {"\r\n r1.AB \n", kWhiteSpace, "r1.AB"},
        {"\n\r\t ", kWhiteSpace, ""},
        {"x\0y", kLineBlanks, "x"},
    };
    for (const Case& c : cases) {
        // Every row fails at the same source line, so the trace puts the row's own text into the
        // failure message.
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(Trim(c.text, c.blanks), c.trimmed);
    }
    // Two spaces stand before "inside", so the trimmed view has to begin at offset 2 of the same
    // characters. The check compares addresses, not contents: a Trim that returned the right
    // letters from other storage would fail here. The call also relies on the default set of
    // blanks holding the space.
    const std::string_view text = "  inside  ";
    const std::string_view trimmed = Trim(text);
    EXPECT_EQ(trimmed.data(), text.data() + 2) << "a view into the text, not a copy";
}

TEST(TextFields, SplitKeepsEveryPieceEvenTheEmptyOnes) {
    struct Case {
        std::string_view text;
        char by;
        Pieces pieces;
    };
    // A text with n separators gives n + 1 pieces. "a  b" has two spaces and so three pieces, the
    // middle one empty, and the empty text gives one empty piece, not none. A caller can therefore
    // count fields by position without a doubled separator shifting the later ones.
    const Case cases[] = {
        {"", ' ', {""}},
        {"seed 42", ' ', {"seed", "42"}},
        {"a  b", ' ', {"a", "", "b"}},
        {" a", ' ', {"", "a"}},
        {"a ", ' ', {"a", ""}},
        {"boards/clear/around/7", '/', {"boards", "clear", "around", "7"}},
        {"k=v&&x=y", '&', {"k=v", "", "x=y"}},
        {"no separator", ',', {"no separator"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(Strings(Split(c.text, c.by)), c.pieces);
    }
}

TEST(TextFields, AnUnsignedDecimalIsDigitsOnlyUpToItsHighest) {
    struct Case {
        std::string_view text;
        uint64_t high;
        bool read;
        uint64_t value;
    };
    // The high end is inclusive, and leading zeros are fine until the text grows too long: "007"
    // reads as 7, but 21 digits are refused even though their value is 1. 18446744073709551616
    // would wrap round to 0 in 64 bits and pass a check made only on the result, so the overflow
    // has to be noticed while the digits are being added up.
    const Case cases[] = {
        {"0", 10, true, 0},
        {"10", 10, true, 10},
        {"11", 10, false, 0},
        {"007", 10, true, 7},
        {"18446744073709551615", UINT64_MAX, true, UINT64_MAX},
        {"18446744073709551616", UINT64_MAX, false, 0},  // one past 64 bits
        {"99999999999999999999", UINT64_MAX, false, 0},
        {"000000000000000000001", UINT64_MAX, false, 0},  // 21 digits
        {"", 10, false, 0},
        {"-1", 10, false, 0},
        {"+1", 10, false, 0},
        {" 1", 10, false, 0},
        {"1 ", 10, false, 0},
        {"1.0", 10, false, 0},
        {"1e3", 5000, false, 0},
        {"0x10", 100, false, 0},
        {"5", 0, false, 0},
        {"0", 0, true, 0},
        {"9", 9, true, 9},
        {"19", 18, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " up to " + std::to_string(c.high));
        // No row expects 12345, so any write made by a refused read shows up. The value column of
        // a refused row is never compared.
        uint64_t value = 12345;
        EXPECT_EQ(ParseDecimal(c.text, c.high, value), c.read);
        EXPECT_EQ(value, c.read ? c.value : 12345u) << "a refused text leaves the value as it was";
    }
}

TEST(TextFields, ASignedDecimalTakesAMinusOnlyWhereItsRangeGoesBelowZero) {
    struct Case {
        std::string_view text;
        long long low;
        long long high;
        bool read;
        long long value;
    };
    // Both ends are inclusive, and a range may lie wholly below zero, as -10..-5 does. The lowest
    // 64-bit number has a magnitude of 2^63, one more than the highest positive number, so reading
    // the digits as a positive long long and negating them afterwards would overflow on that row.
    // "-0" is read as 0 where the range reaches below zero.
    const Case cases[] = {
        {"-1", -1, 47, true, -1},
        {"-2", -1, 47, false, 0},
        {"-1", 0, 47, false, 0},
        {"-0", -1, 47, true, 0},
        {"47", -1, 47, true, 47},
        {"48", -1, 47, false, 0},
        {"0", 1, 10, false, 0},
        {"-", -5, 5, false, 0},
        {"--1", -5, 5, false, 0},
        {"1-", -5, 5, false, 0},
        {"-9223372036854775808", INT64_MIN, INT64_MAX, true, INT64_MIN},
        {"9223372036854775807", INT64_MIN, INT64_MAX, true, INT64_MAX},
        {"9223372036854775808", INT64_MIN, INT64_MAX, false, 0},
        {"-9223372036854775809", INT64_MIN, INT64_MAX, false, 0},
        {"-7", -10, -5, true, -7},
        {"-3", -10, -5, false, 0},
        {"3", -10, -5, false, 0},
        {"5", 10, 1, false, 0},  // no range at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.low) + ".." + std::to_string(c.high));
        long long value = 12345;
        EXPECT_EQ(ParseDecimal(c.text, c.low, c.high, value), c.read);
        EXPECT_EQ(value, c.read ? c.value : 12345);
        // The same row goes through the int form only when both of its ends fit an int, since the
        // casts would otherwise change the range under test. The rows with 64-bit ends run as long
        // long alone.
        if (c.low >= INT32_MIN && c.high <= INT32_MAX) {
            int small = 12345;
            EXPECT_EQ(ParseDecimal(c.text, static_cast<int>(c.low), static_cast<int>(c.high), small), c.read);
            EXPECT_EQ(small, c.read ? static_cast<int>(c.value) : 12345);
        }
    }
}

TEST(TextFields, HexDigitsInEitherCase) {
    // The place of each digit in this string is its expected value: 'a' stands at 10 and 'f' at
    // 15.
    const std::string_view digits = "0123456789abcdef";
    for (size_t i = 0; i < digits.size(); ++i) {
        EXPECT_EQ(HexDigitValue(digits[i]), static_cast<int>(i));
        // toupper is defined only for EOF and values an unsigned char can hold, hence the inner
        // cast.
        EXPECT_EQ(HexDigitValue(static_cast<char>(std::toupper(static_cast<unsigned char>(digits[i])))),
                  static_cast<int>(i));
    }
    // These include the characters right beside the accepted ranges: '/' and ':' around 0-9, '@'
    // and 'G' around A-F, '`' and 'g' around a-f. The explicit length of 9 keeps the final zero
    // byte in the view.
    for (const char c : std::string_view("gG/:@`x \0", 9)) {
        EXPECT_EQ(HexDigitValue(c), -1) << static_cast<int>(c);
    }
}

TEST(Utf16, WellFormedTextMakesTheRoundTripUnchanged) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    };
    // The rows sit on the edges where the encoded length changes and on both sides of the
    // surrogate gap. For U+1F3AE, taking away 0x10000 leaves 0xF3AE, whose upper bits give the
    // lead D83C and whose low ten bits give the trail DFAE. The zero-byte row passes its lengths
    // because a string built from a bare literal ends at the first zero.
    const Case cases[] = {
        {"empty", "", u""},
        {"ASCII", "porukaton.log", u"porukaton.log"},
        {"a zero byte", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"two bytes", "\xc3\xa9", u"\u00e9"},
        {"the last of two bytes", "\xdf\xbf", u"\u07ff"},
        {"three bytes", "\xe3\x83\x9d\xe3\x83\xab\xe3\x82\xab\xe3\x83\x88\xe3\x83\xb3", u"ポルカトン"},
        {"the last before the surrogates", "\xed\x9f\xbf", u"\ud7ff"},
        {"the first after them", "\xee\x80\x80", u"\ue000"},
        {"U+FFFF", "\xef\xbf\xbf", u"\uffff"},
        {"four bytes: a surrogate pair", "\xf0\x9f\x8e\xae", u"\U0001f3ae"},
        {"U+10000", "\xf0\x90\x80\x80", u"\U00010000"},
        {"U+10FFFF", "\xf4\x8f\xbf\xbf", u"\U0010ffff"},
        {"a path", "C:\\Users\\\xe5\xad\xa6\xe7\x94\x9f\\porukaton", u"C:\\Users\\学生\\porukaton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16);
        EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8);
        EXPECT_EQ(Utf8FromUtf16(Utf16FromUtf8(c.utf8)), c.utf8);
        const std::wstring wide = WideFromUtf8(c.utf8);
        // The wide form holds one UTF-16 unit per element, even where wchar_t has 32 bits, so a
        // surrogate pair still takes two elements. The sizes must agree before the loop uses one
        // index for both strings.
        ASSERT_EQ(wide.size(), c.utf16.size());
        for (size_t i = 0; i < wide.size(); ++i) {
            EXPECT_EQ(static_cast<uint32_t>(wide[i]), static_cast<uint32_t>(c.utf16[i])) << i;
        }
        EXPECT_EQ(Utf8FromWide(wide), c.utf8);
    }
}

TEST(Utf16, EveryCodePointMakesTheRoundTrip) {
    std::string utf8;
    std::u16string utf16;
    // Steps by one up to U+0800 and by 61 from there. As 61 shares no factor with 64, the low six
    // bits still run through all their values, and so does the last byte of the longer forms.
    for (char32_t c = 0; c <= 0x10ffff; c += c < 0x800 ? 1 : 61) {
        // Surrogates are not characters on their own: they would come back as replacement marks
        // and spoil the round trip.
        if (c >= 0xd800 && c <= 0xdfff) {
            continue;
        }
        std::u16string units;
        if (c < 0x10000) {
            units = std::u16string(1, static_cast<char16_t>(c));
        } else {
            // The offset above 0x10000 has 20 bits, ten for each half: U+10000 gives D800 DC00,
            // and U+10FFFF gives DBFF DFFF.
            units = {static_cast<char16_t>(0xd800 + ((c - 0x10000) >> 10)),
                     static_cast<char16_t>(0xdc00 + ((c - 0x10000) & 0x3ff))};
        }
        utf16 += units;
        const std::string encoded = Utf8FromUtf16(units);
        ASSERT_EQ(encoded.size(), c < 0x80      ? 1u
                                  : c < 0x800   ? 2u
                                  : c < 0x10000 ? 3u
                                                : 4u)
            << std::hex << static_cast<uint32_t>(c);
        utf8 += encoded;
    }
    // Converting everything collected as one long text also checks that each character ends
    // exactly where its neighbour starts, which the single conversions above cannot show.
    EXPECT_EQ(Utf16FromUtf8(utf8), utf16);
    EXPECT_EQ(Utf8FromUtf16(utf16), utf8);
}

TEST(Utf16, TextThatIsNotWellFormedBecomesReplacementCharacters) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    };
    // A cut sequence that was valid so far gets one mark for all its bytes, so E3 83 gives one.
    // Where the second byte can't follow the first, the first is marked alone and reading resumes
    // at the second: ED A0 80 gives three marks, while E3 E3 83 9D gives one and then a whole
    // U+30DD. The split literal keeps 'A' from being read as another hex digit of the escape
    // before it.
    const Case cases[] = {
        {"a lone follow byte", "a\x80z", u"a\ufffdz"},
        {"bytes no UTF-8 has", "\xfe\xff", u"\ufffd\ufffd"},
        {"an overlong slash", "\xc0\xaf", u"\ufffd\ufffd"},
        {"an overlong three-byte form", "\xe0\x80\xaf", u"\ufffd\ufffd\ufffd"},
        {"an overlong four-byte form", "\xf0\x80\x80\xaf", u"\ufffd\ufffd\ufffd\ufffd"},
        {"a surrogate written in UTF-8", "\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},
        {"a cut two-byte sequence", "\xc3", u"\ufffd"},
        {"a cut three-byte sequence, one mark for its start", "\xe3\x83", u"\ufffd"},
        {"a cut four-byte sequence before ASCII",
         "\xf0\x9f\x8e"
         "A",
         u"\ufffdA"},
        {"a start byte where a follow byte belongs", "\xe3\xe3\x83\x9d", u"\ufffd\u30dd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16);
    }

    struct Units {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    };
    // Each unpaired surrogate becomes EF BF BD, the UTF-8 form of U+FFFD. A lead followed by
    // another lead is replaced alone, so the second can still join the trail after it.
    const Units units[] = {
        {"a lone lead surrogate",
         u"a\xd800"
         "b",
         "a\xef\xbf\xbd"
         "b"},
        {"a lone trail surrogate", u"\xdc00", "\xef\xbf\xbd"},
        {"a lead surrogate at the end", u"x\xdbff", "x\xef\xbf\xbd"},
        {"two leads, then a pair", u"\xd83c\xd83c\xdfae", "\xef\xbf\xbd\xf0\x9f\x8e\xae"},
        {"a trail before its lead", u"\xdc00\xd800", "\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const Units& u : units) {
        SCOPED_TRACE(u.what);
        EXPECT_EQ(Utf8FromUtf16(u.utf16), u.utf8);
    }
    EXPECT_EQ(Utf8FromWide(std::wstring(1, static_cast<wchar_t>(0xd800))), "\xef\xbf\xbd");
}
