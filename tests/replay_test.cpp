// Replays: the file format, the kit that records and plays them back, the game's
// options, and the real game's handling of replay files it cannot use.

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "main/game_options.h"
#include "platform/headless/headless_kit.h"
#include "platform/key_codes.h"
#include "platform/portable_random.h"
#include "replay/replay_kit.h"
#include "replay/replay_text.h"
#include "test_support.h"

namespace {

using Strings = std::vector<std::string>;

// Turns a replay into one line of decimal text, so that a failed comparison shows both runs whole.
// A span prints as count, x, key bits, slash, pad bits: two passes with bit 16 held on the
// keyboard give "2x16/0".
std::string Describe(const Replay& r) {
    std::string out = "seed " + std::to_string(r.seed) + " passes " + std::to_string(r.passes) + ":";
    for (const ReplaySpan& span : r.spans) {
        out += " " + std::to_string(span.count) + "x" + std::to_string(span.frame.keys) + "/" +
               std::to_string(span.frame.pad);
    }
    return out;
}

// Shared input for the file and playback tests. Their expected texts and pass counts are tied to
// these seven frames, so a change here has to be carried into them.
Replay SampleReplay() {
    Replay r;
    // The largest 64-bit unsigned value, so the seed has to survive printing and parsing without
    // losing a bit; one more is refused as a bad seed in the damaged-text test.
    r.seed = 18446744073709551615ull;
    // The two idle frames side by side must merge into one span, while the idle frame at the end
    // must stay separate because other frames lie between. Seven frames therefore give six spans.
    // Keyboard and pad bits differ in several frames, so mixing the two up would show.
    const ReplayFrame frames[] = {{kReplayShot, 0},
                                  {0, 0},
                                  {0, 0},
                                  {kReplayLeft | kReplayUp, kReplayShot},
                                  {0, kReplayCancel},
                                  {kReplayButtonMask, kReplayButtonMask},
                                  {0, 0}};
    for (const ReplayFrame f : frames) {
        AppendReplayFrame(r, f);
    }
    return r;
}

// ---- The file format --------------------------------------------------------------------

TEST(ReplayFile, EqualFramesInARowShareOneSpan) {
    EXPECT_EQ(Describe(SampleReplay()),
              "seed 18446744073709551615 passes 7: 1x16/0 2x0/0 1x10/16 1x0/32 1x63/63 1x0/0");
}

TEST(ReplayFile, WhatIsWrittenReadsBackFrameForFrame) {
    const Replay written = SampleReplay();
    const std::string text = WriteReplay(written);
    // Searching backwards from position 0 can match at the very start and nowhere else, so a
    // result of 0 means the text begins with this header.
    EXPECT_EQ(text.rfind("porukaton-replay 1\nseed 18446744073709551615\npasses 7\n", 0), 0u) << text;
    Replay read;
    std::string error;
    ASSERT_TRUE(ReadReplay(text, read, error)) << error;
    EXPECT_EQ(Describe(read), Describe(written));

    // Each replay is walked with its own cursor, which starts at the first pass when
    // default-constructed.
    ReplayCursor a;
    ReplayCursor b;
    ReplayFrame fa;
    ReplayFrame fb;
    int passes = 0;
    while (NextReplayFrame(written, a, fa)) {
        // The written replay drives the loop. This assertion catches a read replay that is too
        // short, and the check after the loop catches one that is too long.
        ASSERT_TRUE(NextReplayFrame(read, b, fb));
        EXPECT_EQ(fa.keys, fb.keys);
        EXPECT_EQ(fa.pad, fb.pad);
        passes += 1;
    }
    EXPECT_FALSE(NextReplayFrame(read, b, fb));
    EXPECT_EQ(passes, 7);
    // The refused read past the end must not move the cursor: it still counts the seven passes
    // handed out.
    EXPECT_EQ(b.pass, 7);
}

TEST(ReplayFile, CommentsAndWindowsLineEndsReadTheSame) {
    std::string text = WriteReplay(SampleReplay());
    std::string crlf;
    for (const char c : text) {
        // Each line feed becomes a carriage return and a line feed, as an editor on Windows might
        // save the file. The check sum line is left as it was, so the reader has to accept it for
        // both forms.
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    for (const std::string& variant : {text, crlf}) {
        Replay read;
        std::string error;
        ASSERT_TRUE(ReadReplay(variant, read, error)) << error;
        EXPECT_EQ(Describe(read), Describe(SampleReplay()));
    }
    EXPECT_NE(text.find("\n#"), std::string::npos);  // the writer's own comment line was read over
}

TEST(ReplayFile, TheSixButtonsMapToTheirKeysAndPadBits) {
    struct Case {
        int key;
        unsigned bit;
    };
    const Case cases[] = {{kKeyDown, kReplayDown}, {kKeyLeft, kReplayLeft}, {kKeyRight, kReplayRight},
                          {kKeyUp, kReplayUp},     {kKeyZ, kReplayShot},    {kKeyX, kReplayCancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The key array is indexed by key code, with a non-zero byte for a key held down.
        char keys[256] = {};
        keys[c.key] = 1;
        keys[kKeyEscape] = 1;  // no button: not kept
        keys[kKeySpace] = 1;
        // The mask 0xffc0 sets bits 6 to 15 on top of the one button bit. With bit 16 the pad
        // value is 0xffd0, and 16 has to come back.
        const ReplayFrame frame = FrameFromInput(keys, static_cast<int>(c.bit) | 0xffc0);
        EXPECT_EQ(frame.keys, c.bit);
        EXPECT_EQ(frame.pad, c.bit);  // joypad bits 6 and up are not kept

        char back[256];
        // 7 is neither up nor down, so after the call a byte still holding 7 was not written. With
        // zeros here, a key wrongly cleared would go unnoticed.
        for (char& k : back) {
            k = 7;
        }
        EXPECT_EQ(InputFromFrame(frame, back), static_cast<int>(c.bit));
        for (int k = 0; k < 256; k++) {
            const bool button =
                k == kKeyDown || k == kKeyLeft || k == kKeyRight || k == kKeyUp || k == kKeyZ || k == kKeyX;
            // The six button keys must be written, 1 for the one held and 0 for the other five.
            // The remaining 250 bytes must keep their 7.
            EXPECT_EQ(back[k], button ? (k == c.key ? 1 : 0) : 7) << k;
        }
    }
}

// A valid file with its check sum worked out again after a change, so that the
// change itself is what the reader meets.
std::string Resealed(const std::string& body) {
    // This is 32-bit FNV-1a: xor in a byte, then multiply, with the product wrapping at 32 bits.
    // It has to stay in step with the check sum of the replay format; the last check of the
    // damaged-text test fails if the two drift apart.
    uint32_t hash = 2166136261u;
    std::istringstream in(body);
    std::string line;
    std::string out;
    // getline drops the line feed and the loop puts one back, for the hash and the output alike. A
    // body whose last line lacks its line feed therefore gains one.
    while (std::getline(in, line)) {
        for (const char c : line + "\n") {
            // Without the cast, a byte of 0x80 or more could be sign-extended where char is
            // signed, and would then flip the upper 24 bits of the hash too.
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
        out += line + "\n";
    }
    char end[32];
    // Eight hex digits with leading zeros: 4 + 8 + 1 characters and the terminator take 14 of the
    // 32 bytes.
    std::snprintf(end, sizeof end, "end %08x\n", static_cast<unsigned>(hash));
    return out + end;
}

TEST(ReplayFile, DamagedOrForeignTextIsRefusedWithTheReason) {
    const std::string good = WriteReplay(SampleReplay());
    // Everything up to the check sum line, including the line feed before it, so that cases can
    // append span lines directly.
    const std::string body = good.substr(0, good.rfind("end "));
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // Cases built with Resealed carry a matching sum and so reach the check meant for them. The
    // changed button is edited after sealing, hence "check sum". The changed count makes 8 passes
    // against a header of 7 and is reported as such before the sum matters. Pad or key value 40 is
    // hex for 64, one bit above the mask of 63. Texts with zero bytes are given a length, since a
    // plain literal would end at the first one.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not a replay file"},
        {"a key script", "2 Z\n10-20 LEFT\n", "not a replay file"},
        {"version 4", Resealed("porukaton-replay 4\nseed 1\npasses 0\n"), "version 4 is not supported"},
        {"version 0", "porukaton-replay 0\n", "version 0 is not supported"},
        {"cut in a run", good.substr(0, good.size() - 20), "damaged"},
        {"cut at a line end", body, "cut short"},
        {"cut before the check sum", body + "end ", "damaged"},
        {"a changed button", Resealed(body).replace(body.find(" 0a 10"), 6, " 0b 10"), "check sum"},
        {"a changed count", Resealed(body).replace(body.find("\n2 00"), 5, "\n3 00"), "more passes"},
        {"runs short of the header", Resealed(body.substr(0, body.rfind("\n1 00 00")) + "\n"), "header says"},
        {"runs past the header", Resealed(body + "5 00 00\n"), "more passes"},
        {"a bit past the six buttons", Resealed(body + "1 40 00\n"), "bad span line"},
        {"a zero count", Resealed(body + "0 00 00\n"), "bad span line"},
        {"no seed", Resealed("porukaton-replay 1\npasses 0\n"), "bad pass count"},
        {"a seed too large", Resealed("porukaton-replay 1\nseed 18446744073709551616\npasses 0\n"),
         "bad seed"},
        {"too many passes", Resealed("porukaton-replay 1\nseed 1\npasses 1000000001\n"), "bad pass count"},
        {"text after the end", good + "1 00 00\n", "after the end"},
        {"a zero byte", good.substr(0, 30) + std::string(1, '\0') + good.substr(30), "zero byte"},
        {"an empty line", Resealed(body + "\n"), "empty line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay read;
        std::string error;
        EXPECT_FALSE(ReadReplay(c.text, read, error));
        // Part of the message is enough, so its wording may grow, but the reason must be the right
        // one: a file refused by some other check fails the test.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    Replay read;
    std::string error;
    EXPECT_TRUE(ReadReplay(Resealed(body), read, error)) << error;  // resealing alone changes nothing
}

// ---- The kit that records and plays back --------------------------------------------------

TEST(ReplayKit, RecordingPassesInputOnAndKeepsTheSixButtons) {
    HeadlessKit inner(1, "");
    Replay replay;
    replay.seed = 5;
    // The kit works on the caller's objects: input set on the inner kit later is seen through it,
    // and the recorded passes appear in this replay. Both have to outlive the kit.
    ReplayKit kit(inner, replay, ReplayKit::Mode::Record);
    // Escape in the second pass is no button, so that pass equals the first and the two share the
    // span 2x16/0. In the last pass pad bit 2 is kept as 4 and bit 9 is dropped, giving 1x10/4.
    const struct {
        std::vector<int> keys;
        int pad;
    } passes[] = {
        {{kKeyZ}, 0}, {{kKeyZ, kKeyEscape}, 0}, {{}, 1 << 4}, {{kKeyLeft, kKeyUp}, (1 << 2) | (1 << 9)}};
    for (const auto& pass : passes) {
        // Start from no input, or the keys of the pass before would still be held.
        inner.input = FrameInput{};
        for (const int k : pass.keys) {
            inner.input.keys[k] = 1;
        }
        inner.input.pad = pass.pad;
        char keys[256] = {};
        // One pass is a message call followed by the key and pad reads, in the order used
        // throughout these tests.
        EXPECT_EQ(kit.ProcessMessages(), 0);
        kit.ReadAllKeys(keys);
        for (const int k : pass.keys) {
            EXPECT_EQ(keys[k], 1);  // the game sees the real keys
        }
        // The caller gets the full pad value, bit 9 included; the cut to six buttons applies to
        // the recording alone.
        EXPECT_EQ(kit.ReadPadButtons(kInputPad1), pass.pad);
    }
    // No further message call follows the fourth pass, so a pass has to be in the replay by the
    // time its input has been read.
    EXPECT_EQ(Describe(replay), "seed 5 passes 4: 2x16/0 1x0/16 1x10/4");
    EXPECT_EQ(kit.Passes(), 4);
}

TEST(ReplayKit, PlayingBackIgnoresTheRealInputAndClosesAfterTheLastPass) {
    HeadlessKit inner(1, "");
    Replay replay = SampleReplay();
    ReplayKit kit(inner, replay, ReplayKit::Mode::Play);
    ReplayCursor cursor;
    ReplayFrame expected;
    int passes = 0;
    // A separate cursor over the same replay supplies the expected frames, independent of the
    // kit's own position.
    while (NextReplayFrame(replay, cursor, expected)) {
        inner.input = FrameInput{};
        inner.input.keys[kKeyX] = 1;  // whatever the user holds
        inner.input.keys[kKeyDown] = 1;
        inner.input.pad = 0xffff;
        ASSERT_EQ(kit.ProcessMessages(), 0);
        // Left unset on purpose of the check below: during playback the kit has to fill the array
        // itself, including keys that the file does not hold.
        char keys[256];
        kit.ReadAllKeys(keys);
        const int pad = kit.ReadPadButtons(kInputPad1);
        // Converting the keys back to button bits shows that the held X and Down did not leak into
        // the frame.
        EXPECT_EQ(FrameFromInput(keys, pad).keys, expected.keys);
        EXPECT_EQ(static_cast<unsigned>(pad), expected.pad);
        EXPECT_EQ(keys[kKeyEscape], 0);
        passes += 1;
    }
    EXPECT_EQ(passes, 7);
    // Seven calls have returned 0, one for each pass; the eighth reports the end.
    EXPECT_NE(kit.ProcessMessages(), 0);  // the run ended here

    // Closing the window ends a replay at any time.
    Replay long_ = SampleReplay();
    ReplayKit early(inner, long_, ReplayKit::Mode::Play);
    inner.input = FrameInput{};
    EXPECT_EQ(early.ProcessMessages(), 0);
    // One of the seven passes has been played, so a non-zero result here comes from the close
    // request and not from running out of passes.
    inner.input.close = true;
    EXPECT_NE(early.ProcessMessages(), 0);
}

TEST(ReplayKit, RandomNumbersComeFromTheReplaysSeedAsInTheHeadlessKit) {
    for (const uint64_t seed : {0ull, 7ull, 123456789012345ull}) {
        SCOPED_TRACE(seed);
        HeadlessKit inner(seed + 1, "");  // its own seed plays no part
        Replay replay;
        replay.seed = seed;
        ReplayKit kit(inner, replay, ReplayKit::Mode::Play);
        HeadlessKit headless(seed, "");
        PortableRandom random(seed);
        bool differsFromInner = false;
        // A twin of the inner kit, with the same seed, shows which numbers would come out if the
        // calls were passed on to it.
        HeadlessKit other(seed + 1, "");
        for (int i = 0; i < 200; i++) {
            // The limit cycles through 10000, 0 and -5. Mixing in the odd limits matters for the
            // draws after them: if one generator used up a number there and another did not, the
            // next results for 10000 would drift apart.
            const int max = i % 3 == 0 ? 10000 : i % 3 == 1 ? 0 : -5;
            const int got = kit.RandomInt(max);
            EXPECT_EQ(got, headless.RandomInt(max));
            EXPECT_EQ(got, random.RandomInt(max));
            differsFromInner = differsFromInner || got != other.RandomInt(max);
        }
        // Guards the test itself: if both seeds gave the same numbers, the equalities above could
        // not tell whose generator was used.
        EXPECT_TRUE(differsFromInner);
    }
}

TEST(ReplayKit, EverythingElseReachesTheKitInside) {
    HeadlessKit inner(1, "");
    Replay replay;
    ReplayKit kit(inner, replay, ReplayKit::Mode::Record);
    kit.SetWindowTitle("a title");
    EXPECT_EQ(inner.windowTitle, "a title");
    EXPECT_EQ(kit.InitKit(), 0);
    EXPECT_TRUE(inner.started);
    const int font = kit.CreateFontToHandle("face", 50, 3, 3, -1, -1, 0, -1);
    // The colour made through the outer kit must mean the same to the inner one: 255 for each part
    // arrives as 0xffffff.
    EXPECT_EQ(kit.DrawTextWithFont(1, 2, "text", kit.MakeColor(255, 255, 255), font, 0, 0), 0);
    ASSERT_EQ(inner.texts.size(), 1u);
    EXPECT_EQ(inner.texts[0].color, 0xffffffu);
    // A failure inside has to come back out as the same handle value, which callers compare
    // against.
    EXPECT_EQ(kit.LoadImage("missing.png", 0), kFailureHandle);
    kit.SetDrawFilter(kFilterBilinear);
    EXPECT_EQ(inner.filter, kFilterBilinear);
    kit.LogText("line");
    EXPECT_EQ(inner.logLines, Strings{"line"});
    kit.FlipScreen();
    EXPECT_EQ(inner.flips, 1);
    kit.EndKit();
    EXPECT_TRUE(inner.ended);
}

// ---- The game's options -------------------------------------------------------------------

TEST(GameOptions, CommandLines) {
    struct Case {
        Strings args;
        const char* parsed;  // "help version record replay force[ at][ ghost G]", or "error: PART"
    };
    // After --replay, the word --force counts as a missing file name, not as a file called that.
    // Pass 0 is refused, which leaves a startPass of 0 free to mean that --at was not given. "6e2"
    // is refused whole and not read as 6.
    const Case cases[] = {
        {{}, "0 0 '' '' 0"},
        {{"--help"}, "1 0 '' '' 0"},
        {{"-h"}, "1 0 '' '' 0"},
        {{"--version"}, "0 1 '' '' 0"},
        {{"--record", "run.replay"}, "0 0 'run.replay' '' 0"},
        {{"--force", "--record", "a b"}, "0 0 'a b' '' 1"},
        {{"--replay", "--force"}, "error: --replay needs a file name"},
        {{"--replay", "x.replay"}, "0 0 '' 'x.replay' 0"},
        {{"--record"}, "error: --record needs a file name"},
        {{"--replay", ""}, "error: --replay needs a file name"},
        {{"--record", "a", "--replay", "b"}, "error: cannot be used together"},
        {{"--record", "a", "--record", "b"}, "error: twice"},
        {{"--force"}, "error: --force only goes with --record"},
        {{"--scale"}, "error: --scale needs a number from 1 to 8"},
        {{"replay.txt"}, "error: unknown option 'replay.txt'"},
        {{"--replay", "x.replay", "--at", "600"}, "0 0 '' 'x.replay' 0 600"},
        {{"--at", "600"}, "error: --at only goes with --replay"},
        {{"--replay", "x", "--at", "0"}, "error: --at needs a pass of the replay, from 1, not '0'"},
        {{"--replay", "x", "--at", "6e2"}, "error: not '6e2'"},
        {{"--replay", "x", "--at"}, "error: --at needs a pass"},
        {{"--ghost", "best.replay"}, "0 0 '' '' 0 ghost best.replay"},
        {{"--record", "a", "--ghost", "b"}, "0 0 'a' '' 0 ghost b"},
        {{"--ghost"}, "error: --ghost needs a file name"},
        {{"--ghost", "a", "--ghost", "b"}, "error: --ghost is given twice"},
        {{"--replay", "a", "--ghost", "b"}, "error: it cannot go with --replay"},
    };
    for (const Case& c : cases) {
        // The first entry is the program's name, as main receives it; the options follow it.
        std::vector<const char*> argv{"porukaton"};
        std::string shown;
        for (const std::string& a : c.args) {
            // The pointers refer to strings inside the cases array, which outlives the parse.
            argv.push_back(a.c_str());
            shown += a + " ";
        }
        SCOPED_TRACE(shown);
        GameOptions options;
        std::string error;
        std::string got;
        if (ParseGameOptions(static_cast<int>(argv.size()), argv.data(), options, error)) {
            // The flags print as 0 or 1. Start pass and ghost are added just when set, so the
            // cases that do not use them stay short.
            got = std::to_string(options.help) + " " + std::to_string(options.version) + " '" +
                  options.recordPath + "' '" + options.replayPath + "' " + std::to_string(options.force) +
                  (options.startPass > 0 ? " " + std::to_string(options.startPass) : "") +
                  (options.ghostPath.empty() ? "" : " ghost " + options.ghostPath);
            // A line that parses although an error was expected fails here, since this text never
            // begins with "error: ".
            EXPECT_EQ(got, c.parsed);
        } else {
            // The first 7 characters are the marker "error: "; the rest must occur somewhere in
            // the message. The assertion also catches a refusal where a parsed result was
            // expected.
            const std::string want = c.parsed;
            ASSERT_EQ(want.rfind("error: ", 0), 0u) << error;
            EXPECT_NE(error.find(want.substr(7)), std::string::npos) << error;
        }
    }
}

// ---- The real game -----------------------------------------------------------------------

class GameProgram : public ::testing::Test {
protected:
    // Google Test builds a new fixture object for each test, so files written by one test go into
    // that test's own folder object.
    AssetFolder folder{false};

    std::string In(const std::string& name) const { return folder.Path() + "/" + name; }
    void Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the game is run. Binary mode keeps zero bytes and line ends as given.
        std::ofstream(In(name), std::ios::binary) << text;
    }

    // Runs the game in the folder with the dummy video and sound drivers.
    CommandOutcome Run(const std::string& args) const {
        // A game that does not end by itself is stopped after 30 seconds (exit code 124).
        return RunCaptured(
            "cd '" + folder.Path() +
                "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 30 '" PORUKATON_GAME_PATH
                "' --no-settings " +
                args,
            folder.Path());
    }
};

TEST_F(GameProgram, ReplayFilesItCannotUseEndItWithTwoBeforeAnyWindow) {
    const std::string good = WriteReplay(SampleReplay());
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // The literal is split after \x7f because the E of ELF is itself a hex digit and would be
    // taken into the escape. The altered case changes the case of a comment, which shows that
    // comment lines count towards the check sum as well.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"foreign",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "not a replay file"},
        {"version", "porukaton-replay 9\nseed 1\n", "version 9 is not supported"},
        {"truncated", good.substr(0, good.size() / 2), "damaged"},
        {"altered", std::string(good).replace(good.find("# COUNT"), 7, "# count"), "check sum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes a file name and goes unquoted into a shell command, so it must
        // hold no spaces or shell characters.
        const std::string name = std::string(c.name) + ".replay";
        Write(name, c.text);
        const CommandOutcome r = Run("--replay " + name);
        // 2 is the game's own refusal; a hang would show as 124 from the timeout.
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("porukaton: " + name + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
    const CommandOutcome missing = Run("--replay no-such.replay");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("no-such.replay: cannot open it"), std::string::npos) << missing.err;
    // A FIFO is not waited on, a device not read from.
    ASSERT_EQ(mkfifo(In("pipe.replay").c_str(), 0600), 0);
    // Opening the pipe for reading would block with no writer, and reading zeros would never end.
    // The link also shows that the target's type is what gets judged.
    std::filesystem::create_symlink("/dev/zero", In("zero.replay"));
    const std::pair<const char*, const char*> nodes[] = {
        {"pipe.replay", "pipe.replay: it is a FIFO (a named pipe), not a regular file"},
        {"zero.replay", "zero.replay: it is a device, not a regular file"},
    };
    for (const auto& [name, message] : nodes) {
        SCOPED_TRACE(name);
        const CommandOutcome r = Run(std::string("--replay ") + name);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(std::string("porukaton: ") + message), std::string::npos) << r.err;
    }
}

TEST_F(GameProgram, GhostFilesItCannotRaceEndItWithTwoBeforeAnythingIsWritten) {
    Replay titleOnly;
    titleOnly.seed = 5;
    // 120 idle passes make a well-formed replay, so the refusal is about what the run contains and
    // not about its format.
    for (int i = 0; i < 120; ++i) {
        AppendReplayFrame(titleOnly, ReplayFrame{});
    }
    Write("title.replay", WriteReplay(titleOnly));
    Write("foreign.replay", "not a replay\n");
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"no-such.replay", "no-such.replay: cannot open it"},
        {"foreign.replay", "foreign.replay: "},
        {"title.replay", "title.replay: the replay holds no year to race"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CommandOutcome r = Run(std::string("--record new.replay --ghost ") + c.file);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(std::string("porukaton: ") + c.reason), std::string::npos) << r.err;
        // The ghost has to be checked before the recording file is created; the other order would
        // leave a stray file behind after a refusal.
        EXPECT_FALSE(std::filesystem::exists(In("new.replay"))) << "the recording was never started";
    }
}

TEST_F(GameProgram, RecordingKeepsAnExistingFile) {
    Write("kept.replay", "precious");
    const CommandOutcome r = Run("--record kept.replay");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("kept.replay: the file exists already (add --force"), std::string::npos) << r.err;
    // The exit code alone would not show a file that was emptied before the refusal, so the
    // contents are compared too.
    EXPECT_EQ(ReadFile(In("kept.replay")), "precious");
}

TEST_F(GameProgram, HelpVersionAndBadOptions) {
    const CommandOutcome help = Run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--record FILE"), std::string::npos);
    EXPECT_NE(help.out.find("--replay FILE"), std::string::npos);
    const CommandOutcome version = Run("--version");
    EXPECT_EQ(version.code, 0);
    // Just the start is compared, so a new version number does not break the test.
    EXPECT_EQ(version.out.rfind("porukaton ", 0), 0u) << version.out;
    const CommandOutcome bad = Run("--replay");
    // Asked-for help goes to standard output with code 0, while a usage mistake goes to standard
    // error with code 2.
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("usage:"), std::string::npos);
}

TEST_F(GameProgram, AReplayPlaysInTheWindowAndEndsAsTheRecordedRunDid) {
    // X on the title in pass 4: the game ends by itself, leaving two passes unread.
    Replay quits;
    quits.seed = 3;
    const ReplayFrame passes[] = {{0, 0}, {0, 0}, {0, 0}, {kReplayCancel, 0}, {0, 0}, {0, 0}};
    for (const ReplayFrame f : passes) {
        AppendReplayFrame(quits, f);
    }
    Write("quits.replay", WriteReplay(quits));
    const CommandOutcome q = Run("--replay quits.replay");
    // Code 0 also proves that the game stopped by itself, since the timeout would have given 124.
    EXPECT_EQ(q.code, 0) << q.err;
    // A run recorded until its window was closed closes the window after its last pass.
    Replay closes;
    closes.seed = 3;
    for (int i = 0; i < 5; i++) {
        // The second pass holds the shot button and the other four are idle, so no pass asks the
        // game to quit and the end must come from the replay running out.
        AppendReplayFrame(closes, ReplayFrame{i == 1 ? kReplayShot : 0u, 0});
    }
    Write("closes.replay", WriteReplay(closes));
    const CommandOutcome c = Run("--replay closes.replay");
    EXPECT_EQ(c.code, 0) << c.err;
    // The folder holds no pictures or sounds: the game says which it leaves out, nothing else.
    std::istringstream lines(c.err);
    std::string line;
    while (std::getline(lines, line)) {
        // Any other message, such as one about the replay, fails here and is shown. An empty error
        // output passes as well.
        EXPECT_NE(line.find("; it is left out"), std::string::npos) << line;
    }
}

}  // namespace
