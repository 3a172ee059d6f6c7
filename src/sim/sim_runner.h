#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/headless/headless_kit.h"

struct Program;

// Chooses the input of loop pass `pass` (1-based) from what the program shows before it.
using InputChooser = std::function<FrameInput(const Program& p, long long pass)>;

struct SimRun {
    uint64_t seed = 1;
    long long maxPasses = -1;  // -1: until the program ends
    std::string assetRoot;
    // Quiet passes: the draw pass without its pictures (RunQuietLoopPass), for a run that
    // nothing shows, such as a verification. The game, its sounds and its state are the same.
    bool quiet = false;
    // Whether the kit keeps each frame's draw and text records (the trace reads them).
    bool recordDraws = true;
    InputChooser chooseInput;
    // Asked before every pass; true ends the run there, as maxPasses would.
    std::function<bool()> stop;
    // Called after every pass that ran, with the program and the kit's records of that pass.
    std::function<void(const Program& p, const HeadlessKit& kit, long long pass)> afterPass;
};

struct SimResult {
    int exitCode = 0;  // as the real game's process would end
    long long passes = 0;
    int finalScene = 0;
    bool programEnded = false;  // the loop was left (false: stopped by maxPasses)
};

// Runs start-up, at most `maxPasses` loop passes and shutdown on the headless kit.
SimResult RunSimulation(const SimRun& run);

const char* SceneName(int scene);
