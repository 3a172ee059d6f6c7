#pragma once

#include <string>
#include <vector>

#include "platform/headless/headless_kit.h"

// A script of held keys for the headless runner. Each line is
//   FROM[-TO] KEY...
// giving the keys held during loop passes FROM to TO (1-based, inclusive). Keys:
// UP DOWN LEFT RIGHT Z X ESC, PADn for joypad bit n (0-15), CLOSE for a window
// closed during that pass. Lines add up; '#' starts a comment.
struct ScriptLine {
    long long from;
    long long to;
    std::vector<int> keys;  // key codes
    int pad;
    bool close;
};

// Passes from `from` on (up to the next span) hold the same input: `keys` has bit i
// set for the i-th of UP DOWN LEFT RIGHT Z X ESC.
struct ScriptSpan {
    long long from;
    unsigned keys;
    int pad;
    bool close;
};

struct InputScript {
    std::vector<ScriptSpan> spans;  // in order of `from`, each holding other input than the one before
};

// Parses a script into its spans, in memory that grows with the spans, not with the
// lines: lines over the same passes with the same keys are merged as they are read.
// With `lines`, every line read is also appended to it, as written (for checking the
// spans against a plain walk over the lines). On failure returns false and sets
// `error` to "NAME:LINE: reason", quoting at most a short piece of the offending word.
bool ParseInputScript(const std::string& text, const std::string& name, InputScript& script,
                      std::string& error, std::vector<ScriptLine>* lines = nullptr);

// The input of one loop pass (1-based), found in logarithmic time.
FrameInput InputForPass(const InputScript& script, long long pass);
