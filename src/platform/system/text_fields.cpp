/*
 * Cuts text into views and reads numbers from it. The views point into the caller's text, which
 * must outlive them. The int parser goes through the long long one, and that through the unsigned
 * one, which checks the digits; each writes its output only once its checks have passed.
 */
#include "platform/system/text_fields.h"

namespace {

constexpr size_t kMostDigits = 20;  // the digits of the largest 64-bit number

}  // namespace

std::string_view Trim(std::string_view text, std::string_view blanks) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        // An empty view at the end of `text`, still pointing into it.
        return text.substr(text.size());
    }
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char by) {
    std::vector<std::string_view> pieces;
    size_t at = 0;
    for (;;) {
        const size_t next = text.find(by, at);
        pieces.push_back(
            text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) {
            return pieces;
        }
        // After a separator at the very end, `at` equals the size, and the next round adds the
        // last, empty piece: "a," gives "a" and "".
        at = next + 1;
    }
}

bool ParseDecimal(std::string_view text, uint64_t high, uint64_t& value) {
    if (text.empty() || text.size() > kMostDigits) {
        return false;
    }
    uint64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        const auto digit = static_cast<uint64_t>(c - '0');
        // Asks whether number * 10 + digit would pass `high` without computing it, so nothing
        // overflows. With `high` 25 and number 2, a 5 passes as 2 <= 20 / 10, and a 6 fails as 2 >
        // 19 / 10. The first test keeps high - digit from wrapping.
        if (digit > high || number > (high - digit) / 10) {
            return false;
        }
        number = number * 10 + digit;
    }
    value = number;
    return true;
}

bool ParseDecimal(std::string_view text, long long low, long long high, long long& value) {
    if (low > high) {
        return false;
    }
    const bool negative = !text.empty() && text[0] == '-';
    // So "-0" is refused where `low` is 0.
    if (negative && low >= 0) {
        return false;
    }
    // The size of the number as the digits give it: how far below 0, or above.
    const uint64_t most =
        negative ? uint64_t{0} - static_cast<uint64_t>(low) : static_cast<uint64_t>(high < 0 ? 0 : high);
    uint64_t size = 0;
    if (!ParseDecimal(negative ? text.substr(1) : text, most, size)) {
        return false;
    }
    // Negated while unsigned, so that the lowest long long, whose size has no positive
    // counterpart, comes out right.
    const long long number =
        negative ? static_cast<long long>(uint64_t{0} - size) : static_cast<long long>(size);
    // The size was bounded on one side only: for 5 to 9, "3" gets this far and is refused here.
    if (number < low || number > high) {
        return false;
    }
    value = number;
    return true;
}

bool ParseDecimal(std::string_view text, int low, int high, int& value) {
    long long number = 0;
    if (!ParseDecimal(text, static_cast<long long>(low), static_cast<long long>(high), number)) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}
