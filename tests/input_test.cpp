// The hold counters of keys and joypad bits, their merge into the six virtual buttons,
// and the guard of the button query.

#include "core/input.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/program.h"
#include "platform/headless/headless_kit.h"
#include "platform/key_codes.h"

namespace {

// Bit 4 has the same number as the shot button's counter, so a frame with pad 16 raises counter 4.
constexpr int kPadShot = 1 << 4;
const char* const kBadButtonMessage = "CheckStatePadに渡した値が不正です\n";

// The input part of a program, stepped frame by frame with the keys and joypad bits given.
struct InputRig {
    // The order of these members matters: the program is built from the kit, and p is bound to the
    // program, so each must be declared after what it uses.
    HeadlessKit kit{1, ""};
    std::unique_ptr<Program> program = std::make_unique<Program>(kit);
    Program& p = *program;

    // The mapping test reads the button indices before any frame has run, so the map is set on
    // construction.
    InputRig() { SetButtonMap(p.core); }

    // Each call replaces the whole input, so a key or bit left out counts as released in that
    // frame, while the hold counters live on in the program between calls.
    void Frame(const std::vector<int>& keys, int pad = 0) {
        kit.input = FrameInput{};
        for (int k : keys) {
            kit.input.keys[k] = 1;
        }
        kit.input.pad = pad;
        // A failed ASSERT here leaves only Frame; the calling test goes on with its next line.
        ASSERT_EQ(FrameStep(p), 0);
    }
};

struct HeldFrame {
    std::vector<int> keys;
    int pad;
    int shot;  // the shot button's counter expected after this frame
};

struct HoldCase {
    const char* name;
    std::vector<HeldFrame> frames;
};

// The frames pin down the merge: while the joypad bit is down the counter goes one up from its
// last value, whatever the key does; with the bit up it takes the key's own hold count. So joypad,
// joypad, both, Z alone gives 1, 2, 3 and then 2, as Z has been down for two frames.
TEST(HoldCounters, ShotButtonFollowsKeyboardAndJoypad) {
    const std::vector<int> z = {kKeyZ};
    const std::vector<int> none;
    const HoldCase cases[] = {
        {"Z pressed, held, released", {{z, 0, 1}, {z, 0, 2}, {z, 0, 3}, {none, 0, 0}}},
        {"a fresh press after a release", {{z, 0, 1}, {none, 0, 0}, {z, 0, 1}, {z, 0, 2}}},
        {"joypad button alone", {{none, kPadShot, 1}, {none, kPadShot, 2}, {none, 0, 0}}},
        {"Z and joypad button in the same frame", {{z, kPadShot, 1}, {z, kPadShot, 2}, {none, 0, 0}}},
        {"joypad held, then Z as well: no second 1",
         {{none, kPadShot, 1}, {none, kPadShot, 2}, {z, kPadShot, 3}, {z, kPadShot, 4}}},
        {"Z released while the joypad is held counts on",
         {{z, 0, 1}, {z, 0, 2}, {z, kPadShot, 3}, {none, kPadShot, 4}, {none, kPadShot, 5}, {none, 0, 0}}},
        {"joypad released while Z is held follows the key",
         {{none, kPadShot, 1}, {none, kPadShot, 2}, {z, kPadShot, 3}, {z, 0, 2}, {z, 0, 3}}},
        {"other joypad bits leave the shot button alone", {{none, 1 << 5, 0}, {none, 0xFFEF, 0}}},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case, so no hold carries over from the one before.
        InputRig rig;
        for (size_t i = 0; i < c.frames.size(); i++) {
            rig.Frame(c.frames[i].keys, c.frames[i].pad);
            EXPECT_EQ(CheckStatePad(rig.p.core, rig.p.core.input.ButtonShot), c.frames[i].shot)
                << "frame " << i + 1;
        }
    }
}

TEST(HoldCounters, EachButtonHasItsKeyAndJoypadBit) {
    struct Mapping {
        const char* name;
        int InputState::*button;
        int value;
        int key;
        int padBit;
    };
    const Mapping mappings[] = {
        {"down", &InputState::ButtonDown, 0, kKeyDown, 0},
        {"left", &InputState::ButtonLeft, 1, kKeyLeft, 1},
        {"right", &InputState::ButtonRight, 2, kKeyRight, 2},
        {"up", &InputState::ButtonUp, 3, kKeyUp, 3},
        {"shot", &InputState::ButtonShot, 4, kKeyZ, 4},
        {"cancel", &InputState::ButtonCancel, 5, kKeyX, 5},
    };
    for (const Mapping& m : mappings) {
        SCOPED_TRACE(m.name);
        for (bool fromPad : {false, true}) {
            InputRig rig;
            EXPECT_EQ(rig.p.core.input.*m.button, m.value);
            if (fromPad) {
                rig.Frame({}, 1 << m.padBit);
            } else {
                rig.Frame({m.key});
            }
            // All seven counters are checked, not just the pressed one, so an input that also
            // reached a neighbour would fail; counter 6 belongs to no button in the table and must
            // stay 0.
            for (unsigned index = 0; index < 7; index++) {
                EXPECT_EQ(CheckStatePad(rig.p.core, index), static_cast<int>(index) == m.value ? 1 : 0)
                    << "counter " << index << (fromPad ? " (joypad)" : " (key)");
            }
        }
    }
}

TEST(HoldCounters, OnlyAKeyByteOfExactlyOneCountsAsDown) {
    InputRig rig;
    // The input is filled by hand because Frame can only write key bytes of 1.
    rig.kit.input = FrameInput{};
    rig.kit.input.keys[kKeyZ] = 2;
    ASSERT_EQ(FrameStep(rig.p), 0);
    EXPECT_EQ(GetKeyHoldCount(rig.p.core, kKeyZ), 0);
    EXPECT_EQ(CheckStatePad(rig.p.core, rig.p.core.input.ButtonShot), 0);
}

TEST(HoldCounters, KeyCountsAreReadByTheLowEightBitsOfTheCode) {
    InputRig rig;
    rig.Frame({kKeyZ});
    rig.Frame({kKeyZ});
    EXPECT_EQ(GetKeyHoldCount(rig.p.core, kKeyZ), 2);
    EXPECT_EQ(GetKeyHoldCount(rig.p.core, kKeyZ + 256), 2);
    // The code may be negative here; its low eight bits are still those of Z.
    EXPECT_EQ(GetKeyHoldCount(rig.p.core, kKeyZ - 256), 2);
    EXPECT_EQ(GetKeyHoldCount(rig.p.core, kKeyX), 0);
}

TEST(HoldCounters, NoOtherKeyReachesAnyCounterTheScreensRead) {
    InputRig rig;
    std::vector<int> others;
    for (int k = 0; k < 256; k++) {
        const bool used =
            k == kKeyUp || k == kKeyDown || k == kKeyLeft || k == kKeyRight || k == kKeyZ || k == kKeyX;
        if (!used) {
            others.push_back(k);
        }
    }
    for (int frame = 1; frame <= 3; frame++) {
        rig.Frame(others);
    }
    // Escape is among the keys held, so its count of 3 shows that the zeros below don't come from
    // input that was never read.
    EXPECT_EQ(GetKeyHoldCount(rig.p.core, kKeyEscape), 3);  // the keys were read ...
    for (unsigned index = 0; index < 7; index++) {
        EXPECT_EQ(CheckStatePad(rig.p.core, index), 0) << "counter " << index;  // ... and changed nothing
    }
    EXPECT_TRUE(rig.kit.logLines.empty());
}

TEST(CheckStatePad, CounterSixIsTheJoypadBitSixAlone) {
    InputRig rig;
    // Z and X go down in the first frame only and leave this counter alone: three frames of bit 6
    // give 3.
    rig.Frame({kKeyZ, kKeyX}, 1 << 6);
    rig.Frame({}, 1 << 6);
    rig.Frame({}, 1 << 6);
    EXPECT_EQ(CheckStatePad(rig.p.core, 6), 3);
    EXPECT_TRUE(rig.kit.logLines.empty());
}

TEST(CheckStatePad, AnIndexOfSevenOrMoreLogsAndReadsAsMinusOne) {
    InputRig rig;
    rig.Frame({}, 0xFFFF);  // counters 7 to 15 count too, but cannot be asked for
    // Both sides of the 16 bits' end are tried, 15 and 16, and -1 turns into the largest unsigned
    // value, so a check made on a signed index would let it through.
    const unsigned bad[] = {7, 8, 15, 16, 255, static_cast<unsigned>(-1), UINT_MAX - 6};
    size_t lines = 0;
    for (unsigned index : bad) {
        SCOPED_TRACE(index);
        EXPECT_EQ(CheckStatePad(rig.p.core, index), -1);
        lines += 1;
        ASSERT_EQ(rig.kit.logLines.size(), lines);
        EXPECT_EQ(rig.kit.logLines.back(), kBadButtonMessage);
    }
    // The last valid index still reads its count after the refusals, and adds no log line.
    EXPECT_EQ(CheckStatePad(rig.p.core, 6), 1);
    EXPECT_EQ(rig.kit.logLines.size(), lines);
}

}  // namespace
