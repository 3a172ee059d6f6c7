// The trace's JSON writer on what the game's own texts and numbers never show:
// quotes, backslashes and control characters in strings, the commas of nested and
// empty arrays, and numbers at their extremes.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "sim/json_writer.h"

namespace {

std::string Written(void (*write)(JsonWriter&)) {
    std::string out;
    JsonWriter json(out);
    write(json);
    return out;
}

}  // namespace

TEST(JsonWriter, EscapesWhatAStringCannotHoldAndKeepsTheRest) {
    struct Case {
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"say \"hi\"", R"("say \"hi\"")"},
        {"a\\b", R"("a\\b")"},
        {"line\nnext", R"("line\nnext")"},
        {"tab\there\r", R"("tab\u0009here\u000d")"},
        {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
        {std::string("nul\0end", 7), R"("nul\u0000end")"},
        {"単位 / \x7f", "\"単位 / \x7f\""},
        {"", R"("")"},
        // Bytes that are not UTF-8 become U+FFFD, one for each, and the text stays valid JSON.
        {"name\xff\xfe.replay", R"("name\ufffd\ufffd.replay")"},
        {"\xc3(", R"("\ufffd(")"},                              // a lead byte without its continuation
        {"\xc0\xaf", R"("\ufffd\ufffd")"},                      // an overlong '/'
        {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},            // a surrogate
        {"\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},  // past U+10FFFF
        {"\xe5\x8d", R"("\ufffd\ufffd")"},                      // cut at the end
        {"\x80"
         "a",
         R"("\ufffda")"},                                                // a stray continuation byte
        {"\xf0\x9f\x8e\xae \xc3\xa9", "\"\xf0\x9f\x8e\xae \xc3\xa9\""},  // four and two bytes, kept
    };
    for (const Case& c : cases) {
        std::string out;
        JsonWriter json(out);
        json.String(c.text);
        EXPECT_EQ(out, c.json) << c.json;
    }
}

TEST(JsonWriter, PutsCommasBetweenValuesOnly) {
    const std::string out = Written([](JsonWriter& json) {
        json.BeginObject();
        json.Key("empty");
        json.BeginArray();
        json.EndArray();
        json.Key("rows");
        json.BeginArray();
        json.BeginArray();
        json.Int(1);
        json.String("x");
        json.EndArray();
        json.BeginArray();
        json.EndArray();
        json.BeginObject();
        json.EndObject();
        json.EndArray();
        json.Key("last");
        json.Int(0);
        json.EndObject();
    });
    EXPECT_EQ(out, R"({"empty":[],"rows":[[1,"x"],[],{}],"last":0})");
}

TEST(JsonWriter, NumbersReadBackAsTheSameValue) {
    EXPECT_EQ(Written([](JsonWriter& json) { json.Int(LLONG_MIN); }), "-9223372036854775808");
    EXPECT_EQ(Written([](JsonWriter& json) { json.Int(LLONG_MAX); }), "9223372036854775807");
    EXPECT_EQ(Written([](JsonWriter& json) { json.Double(192.0); }), "192");
    const double values[] = {0.1, 1.6 * 3, -123.45678901234567, 1e-300, 1.7976931348623157e308};
    for (const double value : values) {
        std::string out;
        JsonWriter json(out);
        json.Double(value);
        EXPECT_EQ(std::strtod(out.c_str(), nullptr), value) << out;
    }
}

// Every double is written as printf's "%.17g" writes it, byte for byte (the traces
// were first written that way): whole numbers up to and past the integers' fast path,
// minus zero, fractions, the tiny and the huge, and the values a trace shows.
TEST(JsonWriter, DoublesAreWrittenAsPrintfWritesThem) {
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             192.0,
                             -300.0,
                             999999999999999.0,
                             -999999999999999.0,
                             1e15,
                             -1e15,
                             1e16,
                             12345678901234567.0,
                             1e17,
                             1e22,
                             9007199254740993.0,
                             0.5,
                             -0.25,
                             206.89999999999887,
                             297.20000000000005,
                             48.800000000000011,
                             0.1,
                             1.6 * 3,
                             -123.45678901234567,
                             1e-300,
                             5e-324,
                             1.7976931348623157e308,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (const double value : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.17g", value);
        std::string out;
        JsonWriter json(out);
        json.BeginArray();
        json.Int(7);
        json.Double(value);
        json.EndArray();
        EXPECT_EQ(out, std::string("[7,") + expected + "]") << expected;
    }
}
