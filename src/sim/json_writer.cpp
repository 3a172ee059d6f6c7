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

void JsonWriter::String(std::string_view text) {
    Separate();
    out_ += '"';
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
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
