#include "sim/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

// Each value goes onto the string in one append, its comma with it: a trace line is
// hundreds of small values, and each append is a call and a check of the room left.

void JsonWriter::Separate() {
    if (afterValue_) {
        out_ += ',';
    }
}

void JsonWriter::BeginObject() {
    out_.append(afterValue_ ? ",{" : "{", afterValue_ ? 2 : 1);
    afterValue_ = false;
}

void JsonWriter::EndObject() {
    out_ += '}';
    afterValue_ = true;
}

void JsonWriter::BeginArray() {
    out_.append(afterValue_ ? ",[" : "[", afterValue_ ? 2 : 1);
    afterValue_ = false;
}

void JsonWriter::EndArray() {
    out_ += ']';
    afterValue_ = true;
}

void JsonWriter::Key(std::string_view key) {
    char buffer[64];
    if (key.size() + 4 > sizeof buffer) {
        Separate();
        out_ += '"';
        out_ += key;
        out_ += "\":";
    } else {
        char* at = buffer;
        if (afterValue_) {
            *at++ = ',';
        }
        *at++ = '"';
        at = std::copy(key.begin(), key.end(), at);
        *at++ = '"';
        *at++ = ':';
        out_.append(buffer, static_cast<size_t>(at - buffer));
    }
    afterValue_ = false;
}

void JsonWriter::Int(long long value) {
    char buffer[24];
    char* at = buffer;
    if (afterValue_) {
        *at++ = ',';
    }
    at = std::to_chars(at, buffer + sizeof buffer, value).ptr;
    out_.append(buffer, static_cast<size_t>(at - buffer));
    afterValue_ = true;
}

// 17 significant digits, as printf's "%.17g" writes them: the text reads back as the
// same double.
void JsonWriter::Double(double value) {
    char buffer[40];
    char* at = buffer;
    if (afterValue_) {
        *at++ = ',';
    }
    char* const end = buffer + sizeof buffer;
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        // A whole number of at most 15 digits: "%.17g" writes its digits and no point
        // (and "-0" for minus zero), as an integer is written.
        if (value == 0 && std::signbit(value)) {
            *at++ = '-';
        }
        at = std::to_chars(at, end, static_cast<long long>(value)).ptr;
    } else {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        // Without the locale and the format string's parsing.
        at = std::to_chars(at, end, value, std::chars_format::general, 17).ptr;
#else
        // A standard library without floating-point to_chars (the browser build's):
        // printf's own (the program never changes the C locale).
        const int length = std::snprintf(at, static_cast<size_t>(end - at), "%.17g", value);
        at += length > 0 ? length : 0;
#endif
    }
    out_.append(buffer, static_cast<size_t>(at - buffer));
    afterValue_ = true;
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text` (a byte of 0x80
// or more begins one), or 0 when it is not one: a stray continuation byte, a cut sequence,
// an overlong form, a surrogate or a code point past U+10FFFF.
size_t Utf8SequenceLength(std::string_view text) {
    const auto byteAt = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(0);
    size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byteAt(1) < low || byteAt(1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; i++) {
        if (byteAt(i) < 0x80 || byteAt(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

void JsonWriter::String(std::string_view text) {
    Separate();
    out_ += '"';
    // Runs of bytes kept as they are (printable ASCII, well-formed UTF-8) go on whole.
    size_t kept = 0;  // the first byte of the run not written yet
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x80 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        if (u >= 0x80) {
            const size_t length = Utf8SequenceLength(text.substr(i));
            if (length != 0) {
                i += length;
                continue;
            }
        }
        out_.append(text.data() + kept, i - kept);
        if (u >= 0x80) {
            out_ += "\\ufffd";  // a byte that is not UTF-8
        } else if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += c;
        } else if (c == '\n') {
            out_ += "\\n";
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
            out_ += buffer;
        }
        ++i;
        kept = i;
    }
    out_.append(text.data() + kept, text.size() - kept);
    out_ += '"';
    afterValue_ = true;
}
