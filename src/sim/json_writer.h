#pragma once

#include <string>
#include <string_view>

// Writes JSON text onto the end of a string, one value at a time, placing the commas
// itself: a value after another value of the same object or array gets one. Numbers
// are written as the trace files have them (integers in full, doubles with 17
// significant digits), strings with quotes, backslashes and control characters escaped
// and every byte that is not part of well-formed UTF-8 replaced by U+FFFD, so that the
// text is valid JSON whatever bytes a string holds (a file name, say).
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the object member whose value comes next.
    void Key(std::string_view key);

    void Int(long long value);
    void Double(double value);
    void String(std::string_view text);

private:
    void Separate();

    std::string& out_;
    bool afterValue_ = false;  // a value was written since the last opening or key
};
