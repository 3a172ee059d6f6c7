#pragma once

// The fields of the texts the game reads (replay files, the settings file, the records,
// scripts, options, a board's answers): trimmed, split and read as numbers, the same
// way wherever they are read. Nothing here allocates but Split's list.

#include <cstdint>
#include <string_view>
#include <vector>

// The blanks inside a line, and the white space around a text pasted or sent whole.
constexpr std::string_view kLineBlanks = " \t";
constexpr std::string_view kWhiteSpace = " \t\r\n";

// The text without any of `blanks` at either end.
std::string_view Trim(std::string_view text, std::string_view blanks = kLineBlanks);

// The pieces between each `by`, in order: "" is one empty piece, "a,,b" three pieces.
std::vector<std::string_view> Split(std::string_view text, char by);

// A whole number written in decimal digits only (no sign, blank or point), 1 to 20 of
// them, with a value from 0 to `high`; false for anything else, `value` then unchanged.
bool ParseDecimal(std::string_view text, uint64_t high, uint64_t& value);

// The same, with a '-' before the digits where `low` is below 0, and a value from
// `low` to `high`.
bool ParseDecimal(std::string_view text, long long low, long long high, long long& value);
bool ParseDecimal(std::string_view text, int low, int high, int& value);

// The value of a hexadecimal digit (either case), or -1.
int HexDigitValue(char c);
