#pragma once

#include <string>
#include <vector>

#include "platform/headless_kit.h"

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

struct InputScript {
    std::vector<ScriptLine> lines;
};

// Parses a script. On failure returns false and sets `error` to "NAME:LINE: reason".
bool ParseInputScript(const std::string& text, const std::string& name, InputScript& script,
                      std::string& error);

// The input of one loop pass (1-based).
FrameInput InputForPass(const InputScript& script, long long pass);
