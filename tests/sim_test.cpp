// The headless runner: its input script parser, and the porukaton-sim program run as a
// separate process (exit codes, messages, the summary line, the trace, the schedule dump).

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/portable_random.h"
#include "sim/input_script.h"
#include "test_support.h"

namespace {

using Strings = std::vector<std::string>;

// ---- Input script ------------------------------------------------------------------------

std::string Describe(const ScriptLine& line) {
    // The range always prints both ends, so "1 Z" reads back as "1-1 44 pad 0". Keys print as
    // decimal codes in the order the parser stored them, which lets a whole ScriptLine be compared
    // as one string.
    std::string out = std::to_string(line.from) + "-" + std::to_string(line.to);
    for (int key : line.keys) {
        out += " " + std::to_string(key);
    }
    out += " pad " + std::to_string(line.pad);
    out += line.close ? " close" : "";
    return out;
}

TEST(InputScript, ReadsGoodLines) {
    struct Case {
        const char* text;
        Strings lines;
    };
    // PADn sets bit n of the pad mask: "PAD4 PAD15 PAD0" is 16 + 32768 + 1 = 32785, and PAD5 alone
    // is 32. Keys must come back in the order written, so LEFT UP gives 203 then 200, not sorted.
    // Comment and blank lines add no entry to the list.
    const Case cases[] = {
        {"1 Z", {"1-1 44 pad 0"}},
        {"3-10 LEFT UP", {"3-10 203 200 pad 0"}},
        {"2-2 DOWN RIGHT X ESC", {"2-2 208 205 45 1 pad 0"}},
        {"5 PAD4 PAD15 PAD0", {"5-5 pad 32785"}},
        {"7 CLOSE", {"7-7 pad 0 close"}},
        {"  4-6\tZ   X  ", {"4-6 44 45 pad 0"}},
        {"9 X # the cancel button", {"9-9 45 pad 0"}},
        {"# a comment alone\n\n   \n", {}},
        {"1 Z\n# between\n2-3 PAD5 CLOSE\n", {"1-1 44 pad 0", "2-3 pad 32 close"}},
        {"100000-200000 UP", {"100000-200000 200 pad 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InputScript script;
        std::vector<ScriptLine> lines;
        std::string error;
        // Stops at a refused script, because comparing the lines after it would only repeat the
        // failure. The parser's own message is printed instead.
        ASSERT_TRUE(ParseInputScript(c.text, "script.txt", script, error, &lines)) << error;
        Strings got;
        for (const ScriptLine& line : lines) {
            got.push_back(Describe(line));
        }
        EXPECT_EQ(got, c.lines);
    }
}

TEST(InputScript, LinesAddUpAndUnlistedPassesHoldNothing) {
    InputScript script;
    std::string error;
    // Windows line endings read the same.
    ASSERT_TRUE(ParseInputScript("1-5 Z\r\n3 X PAD2\n4 CLOSE UP\r\n3-4 PAD3\n", "s", script, error)) << error;
    struct Case {
        long long pass;
        Strings keys;
        int pad;
        bool close;
    };
    // Pass 3 is covered by "1-5 Z", "3 X PAD2" and "3-4 PAD3", so it holds keys 44 and 45 and pad
    // 4 + 8 = 12. Pass 4 drops X and PAD2 and gains UP and the close request. Passes 6 and 1000
    // lie after every range and must hold nothing.
    const Case cases[] = {
        {1, {"44"}, 0, false},       {3, {"44", "45"}, 12, false},
        {4, {"44", "200"}, 8, true}, {5, {"44"}, 0, false},
        {6, {}, 0, false},           {1000, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass);
        const FrameInput in = InputForPass(script, c.pass);
        Strings keys;
        // Walks the whole key array, so a key set by mistake shows up as well as a missing one.
        // Keys are collected in ascending code order, so the expected lists above must be
        // ascending too.
        for (int k = 0; k < 256; k++) {
            if (in.keys[k] != 0) {
                EXPECT_EQ(in.keys[k], 1);
                keys.push_back(std::to_string(k));
            }
        }
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(in.pad, c.pad);
        EXPECT_EQ(in.close, c.close);
    }
}

TEST(InputScript, EachPassHoldsWhatEveryLineCoveringItSays) {
    // Random overlapping lines, looked up pass by pass against a plain walk over them.
    PortableRandom random(11);
    for (int round = 0; round < 20; round++) {
        SCOPED_TRACE(round);
        const char* const words[] = {"UP",  "DOWN", "LEFT", "RIGHT", "Z",    "X",
                                     "ESC", "PAD0", "PAD7", "PAD15", "CLOSE"};
        std::string text;
        const int lines = 1 + random.Uniform(30);
        for (int i = 0; i < lines; i++) {
            const int from = 1 + random.Uniform(200);
            text += std::to_string(from) + "-" + std::to_string(from + random.Uniform(60));
            // The loop still runs when w is 0, so a line gets at least one word. A range with no
            // word after it is not a case this test wants to feed the parser.
            for (int w = random.Uniform(3); w >= 0; w--) {
                text += std::string(" ") + words[random.Uniform(10)];
            }
            text += "\n";
        }
        InputScript script;
        std::vector<ScriptLine> read;
        std::string error;
        ASSERT_TRUE(ParseInputScript(text, "s", script, error, &read)) << error;
        // The starts stay near 200 and the lengths near 60 at most, so the last passes up to 300
        // lie past every range and check that nothing is held there.
        for (long long pass = 1; pass <= 300; pass++) {
            FrameInput want;
            for (const ScriptLine& line : read) {
                if (pass >= line.from && pass <= line.to) {
                    for (const int code : line.keys) {
                        want.keys[code] = 1;
                    }
                    // Overlapping lines only add: pad bits are ORed together, and one closing line
                    // is enough to close, whatever the other lines covering the pass say. This is
                    // the plain rule InputForPass has to match.
                    want.pad |= line.pad;
                    want.close = want.close || line.close;
                }
            }
            const FrameInput got = InputForPass(script, pass);
            // The explicit length of 256 matters: the array is mostly zero bytes, and a string
            // built without it would end at the first key that is not held.
            ASSERT_EQ(std::string(got.keys, 256), std::string(want.keys, 256)) << pass;
            ASSERT_EQ(got.pad, want.pad) << pass;
            ASSERT_EQ(got.close, want.close) << pass;
        }
    }
}

TEST(InputScript, BadLinesNameTheFileAndLine) {
    // Each entry breaks one rule: word order, pass 0, a reversed range, an unknown or lower-case
    // name, a pad number missing, out of range or not a number, a sign or fraction in the pass, a
    // comma as separator, or a number too large for 64 bits.
    const char* const bad[] = {
        "Z 1",     "0 Z",   "5-3 Z", "1 FOO",    "1 PAD16", "1 PAD", "1 PADx",
        "1-",      "-3 Z",  "1 z",   "1-2-3 Z",  "+1 Z",    "1 Z,X", "99999999999999999999 Z",
        "1 PAD-1", "x-2 Z", "1.5 Z", "1 ESCAPE", "5-4 Z",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        InputScript script;
        std::string error;
        const std::string text = std::string("# header\n1 Z\n\n") + line + "\n2 X\n";
        EXPECT_FALSE(ParseInputScript(text, "dir/script.txt", script, error));
        // rfind with position 0 can match only at the start, so this tests for a prefix. The next
        // check asks for some text after the prefix, as a place without a reason would not help.
        EXPECT_EQ(error.rfind("dir/script.txt:4: ", 0), 0u) << error;
        EXPECT_GT(error.size(), std::string("dir/script.txt:4: ").size());
    }
}

// ---- The program ---------------------------------------------------------------------------

void WriteFile(const std::string& path, const std::string& text) {
    // Binary mode writes the bytes as given. The stream is a temporary, so it is flushed and
    // closed at the end of this statement, before the program is started to read the file.
    std::ofstream(path, std::ios::binary) << text;
}

Strings Lines(const std::string& text) {
    Strings lines;
    std::istringstream in(text);
    std::string line;
    // getline drops the newline, and a newline at the very end adds no empty line. "a\nb\n" and
    // "a\nb" both give two entries, so size() is the number of lines printed.
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

class SimProgram : public ::testing::Test {
protected:
    // Every test gets its own fixture object and with it its own AssetFolder, so scripts and
    // traces written there belong to that test.
    AssetFolder assets;

    std::string In(const std::string& name) const { return assets.Path() + "/" + name; }

    CommandOutcome Run(const std::string& args) const {
        // Only the program's path is quoted here. The arguments go into the command as they are,
        // so a test must put quotes round each path it passes. PORUKATON_SIM_PATH has to be a
        // string literal for the pieces to join.
        return RunCaptured("'" PORUKATON_SIM_PATH "' " + args, assets.Path());
    }
    std::string Assets() const { return "--assets '" + assets.Path() + "'"; }
};

TEST_F(SimProgram, BadCommandLinesExitWithTwo) {
    struct Case {
        const char* args;
        const char* message;  // a part of what it says on stderr
    };
    // In order: an unknown option, a value that is not a number, a missing value, a negative
    // count, digits followed by a letter, and a stray word after valid options. The message must
    // name the offending option or word.
    const Case cases[] = {
        {"--bogus", "--bogus"},      {"--frames abc", "--frames"}, {"--frames", "--frames"},
        {"--frames -1", "--frames"}, {"--seed 12x", "--seed"},     {"--frames 10 extra", "extra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CommandOutcome r = Run(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Nothing may reach standard output on a refused command line, as a reader of that stream
        // would take it for a summary or a trace.
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST_F(SimProgram, UnreadableScriptsExitWithTwoNamingTheFile) {
    const std::string missing = In("no-such-script.txt");
    // A directory is a case of its own: on Linux it can often be opened for reading and fails only
    // at the first read, so a check on opening alone would miss it.
    const std::string folder = In("イラスト");
    for (const std::string& path : {missing, folder}) {
        SCOPED_TRACE(path);
        const CommandOutcome r = Run(Assets() + " --input '" + path + "' --frames 50");
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST_F(SimProgram, MalformedScriptsExitWithTwoNamingTheFileAndLine) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"1 Z\n2 JUMP\n", ":2: "},
        {"# keys\n\n1-x Z\n", ":3: "},
        {"1 Z\n2 X\n3 UP\n4 PAD99\n", ":4: "},
    };
    const std::string script = In("script.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile(script, c.text);
        const CommandOutcome r = Run(Assets() + " --input '" + script + "'");
        EXPECT_EQ(r.code, 2);
        // The script path and the line number are searched for as one joined string, so the
        // message must give them side by side as "path:line: ".
        EXPECT_NE(r.err.find(script + c.where), std::string::npos) << r.err;
    }
}

TEST_F(SimProgram, NormalRunsExitWithZeroAndOneSummaryLine) {
    struct Case {
        const char* script;
        const char* args;
        const char* passes;
        const char* scene;
    };
    // The second and third cases give no --frames, and their pass count is the pass of the
    // script's last line. The last case leaves the player idle after starting the game in pass 2
    // and runs long enough to reach the game over screen.
    const Case cases[] = {
        {"# nothing held\n", "--frames 5", "5 passes", "(title)"},
        {"3 X\n", "", "3 passes", "(title)"},
        {"2 Z\n4 CLOSE\n", "", "4 passes", "(play)"},
        {"2 Z\n", "--frames 7300", "7300 passes", "(game over)"},
    };
    const std::string script = In("script.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        WriteFile(script, c.script);
        const CommandOutcome r = Run(Assets() + " --input '" + script + "' " + c.args);
        EXPECT_EQ(r.code, 0) << r.err;
        const Strings lines = Lines(r.out);
        // Asserted, not just expected, because lines[0] is read next and would be out of range if
        // nothing was printed.
        ASSERT_EQ(lines.size(), 1u) << r.out;
        EXPECT_NE(lines[0].find(c.passes), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.scene), std::string::npos) << lines[0];
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
}

// A strict reader of one JSON value, enough to tell a well-formed trace line.
class JsonReader {
public:
    explicit JsonReader(const std::string& text) : s(text) {}

    // True if the whole text is one object; its keys, in order, go to `keys`.
    bool Object(Strings& keys) {
        Space();
        if (!ObjectValue(&keys)) {
            return false;
        }
        Space();
        // Only white space may follow the object. In {"a":1}x the object itself reads well, but
        // the x is left over and the text is refused.
        return i == s.size();
    }

private:
    // A reference, so the text must outlive the reader. JsonReader(text).Object(keys) works even
    // with a char pointer, because the temporary string lives until the end of that full
    // expression.
    const std::string& s;
    // Index of the next unread character, shared by all the methods below. It never passes
    // s.size(), and it is not put back after a failure, so each reader serves for one call of
    // Object.
    size_t i = 0;

    // False at the end of the text, which lets callers test for a character without checking the
    // length first.
    bool At(char c) const { return i < s.size() && s[i] == c; }
    void Space() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) {
            i++;
        }
    }
    bool Value() {
        Space();
        if (At('{')) {
            // Keys of nested objects are dropped, so the list Object fills holds the top-level
            // keys only.
            return ObjectValue(nullptr);
        }
        if (At('[')) {
            return Array();
        }
        if (At('"')) {
            return String(nullptr);
        }
        if (At('-') || (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))) {
            return Number();
        }
        for (const char* word : {"true", "false", "null"}) {
            // compare stops at the end of the text, so a cut-off word such as "tru" does not
            // match. Letters straight after a word are left unread, and the caller refuses them
            // because it wants a comma or a closing bracket.
            if (s.compare(i, std::string(word).size(), word) == 0) {
                i += std::string(word).size();
                return true;
            }
        }
        return false;
    }
    bool ObjectValue(Strings* keys) {
        if (!At('{')) {
            return false;
        }
        i++;
        Space();
        if (At('}')) {
            i++;
            return true;
        }
        // After a comma the loop starts over and must find another key, so a trailing comma as in
        // {"a":1,} fails in String, which meets the brace instead of a quote.
        for (;;) {
            Space();
            std::string key;
            if (!String(&key)) {
                return false;
            }
            if (keys != nullptr) {
                keys->push_back(key);
            }
            Space();
            if (!At(':')) {
                return false;
            }
            i++;
            if (!Value()) {
                return false;
            }
            Space();
            if (At(',')) {
                i++;
                continue;
            }
            if (At('}')) {
                i++;
                return true;
            }
            return false;
        }
    }
    bool Array() {
        // Skips the opening bracket without a test, so call this only when At('[') is true, as
        // Value does.
        i++;
        Space();
        if (At(']')) {
            i++;
            return true;
        }
        for (;;) {
            if (!Value()) {
                return false;
            }
            Space();
            if (At(',')) {
                i++;
                continue;
            }
            if (At(']')) {
                i++;
                return true;
            }
            return false;
        }
    }
    bool String(std::string* out) {
        if (!At('"')) {
            return false;
        }
        i++;
        while (i < s.size() && s[i] != '"') {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            // Control characters must be escaped inside JSON strings. The unsigned type matters:
            // UTF-8 bytes are 0x80 and above, and as a signed char they would be negative and be
            // refused here.
            if (c < 0x20) {
                return false;
            }
            if (c == '\\') {
                i++;
                if (i >= s.size() || std::string("\"\\/bfnrtu").find(s[i]) == std::string::npos) {
                    return false;
                }
                if (s[i] == 'u') {
                    for (int k = 1; k <= 4; k++) {
                        // All four hex digits must be inside the text. This also keeps i in bounds
                        // after the jump of four below and the single step at the end of the loop.
                        if (i + k >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + k]))) {
                            return false;
                        }
                    }
                    i += 4;
                }
            }
            if (out != nullptr) {
                *out += s[i];
            }
            i++;
        }
        // The loop also ends when the text runs out, so this tells a closed string from an
        // unfinished one.
        if (!At('"')) {
            return false;
        }
        i++;
        return true;
    }
    bool Digits() {
        const size_t start = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            i++;
        }
        return i > start;
    }
    bool Number() {
        if (At('-')) {
            i++;
        }
        // A leading zero stands alone. In 01 only the 0 is taken, and the 1 left over makes the
        // caller fail. A lone minus sign fails in Digits, which needs at least one digit.
        if (At('0')) {
            i++;
        } else if (!Digits()) {
            return false;
        }
        if (At('.')) {
            i++;
            if (!Digits()) {
                return false;
            }
        }
        if (At('e') || At('E')) {
            i++;
            if (At('+') || At('-')) {
                i++;
            }
            if (!Digits()) {
                return false;
            }
        }
        return true;
    }
};

TEST(JsonReader, TellsWellFormedObjects) {
    const char* const good[] = {"{}", "{\"a\":[1,-2.5e3,\"x\\\"y\"],\"b\":{\"c\":null}}", " {\"k\":[[]]} "};
    const char* const bad[] = {"{",          "{\"a\":}",   "{\"a\":1,}",
                               "[1]",        "{\"a\":01}", "{\"a\":\"\x01\"}",
                               "{\"a\":1}x", "{a:1}",      "{\"a\":[1 2]}"};
    for (const char* text : good) {
        Strings keys;
        EXPECT_TRUE(JsonReader(text).Object(keys)) << text;
    }
    for (const char* text : bad) {
        Strings keys;
        EXPECT_FALSE(JsonReader(text).Object(keys)) << text;
    }
}

// The keys a reader of the trace may count on. The test looks for each of them in every line but
// allows further keys beside them.
const Strings kStableKeys = {"pass",        "scene",      "pending",   "exit",       "sounds",  "texts",
                             "draws",       "frameCount", "yearPhase", "monthIndex", "credits", "creditTens",
                             "creditUnits", "player",     "cell",      "hitState",   "shots",   "items"};

TEST_F(SimProgram, TraceHasOneWellFormedLinePerPassWithTheStableKeys) {
    const std::string script = In("script.txt");
    const std::string trace = In("trace.jsonl");
    WriteFile(script, "2 Z\n5-8 RIGHT\n9 X\n");
    const CommandOutcome r = Run(Assets() + " --input '" + script + "' --trace '" + trace + "' --frames 12");
    ASSERT_EQ(r.code, 0) << r.err;
    const Strings lines = Lines(ReadFile(trace));
    ASSERT_EQ(lines.size(), 12u);
    for (size_t n = 0; n < lines.size(); n++) {
        SCOPED_TRACE(lines[n]);
        Strings keys;
        ASSERT_TRUE(JsonReader(lines[n]).Object(keys));
        // JsonReader accepts a repeated key, so uniqueness is checked apart: a set drops repeats
        // and would come out smaller than the list.
        EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size()) << "a key twice";
        for (const std::string& key : kStableKeys) {
            EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
        }
        // The pass number is the first key and counts from 1, while the lines are indexed from 0.
        EXPECT_EQ(lines[n].rfind("{\"pass\":" + std::to_string(n + 1) + ",", 0), 0u);
    }
    // Takes a pass number as the trace writes it, from 1. The parts searched for are raw text, so
    // they also fix the order and spacing of neighbouring fields; moving a field in the trace
    // breaks these checks.
    auto has = [&](size_t pass, const std::string& part) {
        return lines[pass - 1].find(part) != std::string::npos;
    };
    EXPECT_TRUE(has(1, "\"scene\":0,\"pending\":11,\"exit\":0,"));
    EXPECT_TRUE(has(1, "\"sounds\":[[\"play\",\"" + kTitleMusic + "\",3]]"));
    EXPECT_TRUE(has(1, "\"texts\":[[90,280,\"Zキーでスタート！！\"]],\"draws\":1,"));
    EXPECT_TRUE(has(2, "\"pending\":2,"));
    EXPECT_TRUE(has(2, "\"sounds\":[[\"play\",\"" + kConfirmSound + "\",1]]"));
    // A scene change takes effect one pass later: Z in pass 2 leaves 2 in "pending", and pass 3 is
    // the first with scene 2 and "pending" back at 11. The title music stops in that same pass,
    // before the stage track plays.
    EXPECT_TRUE(has(3, "\"scene\":2,\"pending\":11,"));
    EXPECT_TRUE(
        has(3, "\"sounds\":[[\"stop\",\"" + kTitleMusic + "\"],[\"play\",\"" + kStageTrack + "\",3]]"));
    EXPECT_TRUE(has(3, "\"draws\":7,\"frameCount\":2,\"yearPhase\":1,\"monthIndex\":4,\"credits\":0,"));
    EXPECT_TRUE(has(3, "\"player\":[192,336],\"cell\":0,"));
    EXPECT_TRUE(has(3, "[410,120,\"0\"]"));
    // RIGHT is held in passes 5 to 8, and 192 + 4 * 3 = 204. The frame count runs one behind the
    // pass number, here as in passes 3 and 12.
    EXPECT_TRUE(has(8, "\"player\":[204,336],\"cell\":5,"));  // four steps right; FrameCount 7
    EXPECT_TRUE(has(9, "\"exit\":0,"));                       // X is read nowhere in play
    EXPECT_TRUE(has(12, "\"frameCount\":11,"));
    EXPECT_TRUE(has(12, "\"items\":[]"));
}

TEST_F(SimProgram, TraceToStandardOutputMovesTheSummaryToStandardError) {
    const CommandOutcome r = Run(Assets() + " --trace - --frames 3");
    ASSERT_EQ(r.code, 0) << r.err;
    const Strings lines = Lines(r.out);
    // Three passes give three lines and nothing more. A summary line among them would break a
    // program that reads each line as JSON.
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        Strings keys;
        EXPECT_TRUE(JsonReader(line).Object(keys)) << line;
    }
    EXPECT_EQ(Lines(r.err).size(), 1u);
    EXPECT_NE(r.err.find("3 passes"), std::string::npos) << r.err;
}

TEST_F(SimProgram, FailedLoadsShowAsAnEmptyPathInTheTrace) {
    const CommandOutcome r = Run("--assets '" + In("no-such-folder") + "' --trace - --frames 1");
    // A missing asset folder is not an error: the run goes on and ends with 0, and the failed
    // loads show only in the trace. The title pass then counts 0 draws, where the trace test above
    // has 1.
    ASSERT_EQ(r.code, 0) << r.err;
    const Strings lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"sounds\":[[\"play\",\"\",3]],"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"draws\":0,"), std::string::npos) << lines[0];
}

TEST_F(SimProgram, DumpScheduleGivesTheHeaderAndEveryRow) {
    const CommandOutcome r = Run("--dump-schedule");
    ASSERT_EQ(r.code, 0) << r.err;
    const Strings lines = Lines(r.out);
    // The header and 999 rows.
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines[0].rfind("row,frame,", 0), 0u) << lines[0];
    // A line with n commas has n + 1 fields. Every row must have as many as the header, so a
    // column added to only one of them fails.
    const size_t fields = static_cast<size_t>(std::count(lines[0].begin(), lines[0].end(), ',')) + 1;
    EXPECT_GE(fields, 3u);
    for (size_t row = 1; row < lines.size(); row++) {
        ASSERT_EQ(static_cast<size_t>(std::count(lines[row].begin(), lines[row].end(), ',')) + 1, fields)
            << lines[row];
        ASSERT_EQ(lines[row].rfind(std::to_string(row - 1) + ",", 0), 0u) << lines[row];
    }
}

}  // namespace
