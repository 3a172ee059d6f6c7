#include "sim/json_writer.h"

#include <charconv>
#include <cstdio>

void JsonWriter::Separate() {
    if (afterValue_) {
        out_ += ',';
    }
}

void JsonWriter::BeginObject() {
    Separate();
    out_ += '{';
    afterValue_ = false;
}

void JsonWriter::EndObject() {
    out_ += '}';
    afterValue_ = true;
}

void JsonWriter::BeginArray() {
    Separate();
    out_ += '[';
    afterValue_ = false;
}

void JsonWriter::EndArray() {
    out_ += ']';
    afterValue_ = true;
}

void JsonWriter::Key(std::string_view key) {
    Separate();
    out_ += '"';
    out_ += key;
    out_ += "\":";
    afterValue_ = false;
}

void JsonWriter::Int(long long value) {
    Separate();
    char buffer[24];
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, end.ptr);
    afterValue_ = true;
}

// 17 significant digits: the text reads back as the same double.
void JsonWriter::Double(double value) {
    Separate();
    char buffer[40];
    const int length = std::snprintf(buffer, sizeof buffer, "%.17g", value);
    out_.append(buffer, static_cast<size_t>(length));
    afterValue_ = true;
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text` (a byte of 0x80
// or more begins one), or 0 when it is not one: a stray continuation byte, a cut sequence,
// an overlong form, a surrogate or a code point past U+10FFFF.
size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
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
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; i++) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

void JsonWriter::String(std::string_view text) {
    Separate();
    out_ += '"';
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            const size_t length = Utf8SequenceLength(text.substr(i));
            if (length == 0) {
                out_ += "\\ufffd";  // a byte that is not UTF-8
            } else {
                out_.append(text.substr(i, length));
                i += length - 1;
            }
        } else if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += c;
        } else if (c == '\n') {
            out_ += "\\n";
        } else if (u < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
            out_ += buffer;
        } else {
            out_ += c;
        }
    }
    out_ += '"';
    afterValue_ = true;
}
