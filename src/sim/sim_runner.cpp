/*
 * Builds a new headless kit and program for each run, starts up, repeats input, pass and
 * afterPass, then shuts down. A failed start-up returns exit code 1 without a pass or shutdown.
 * Scene numbers leave as ints, which SceneName turns into words.
 */
#include "sim/sim_runner.h"

#include <memory>

#include "app/main_loop.h"
#include "app/program.h"

SimResult RunSimulation(const SimRun& run) {
    HeadlessKit kit(run.seed, run.assetRoot);
    kit.recordDraws = run.recordDraws;
    const auto program = std::make_unique<Program>(kit);
    Program& p = *program;
    SimResult result;
    if (StartUp(p) != 0) {
        result.exitCode = 1;
        return result;
    }
    bool going = true;
    while (going && (run.maxPasses < 0 || result.passes < run.maxPasses) && !(run.stop && run.stop())) {
        result.passes += 1;
        kit.input = run.chooseInput ? run.chooseInput(p, result.passes) : FrameInput{};
        going = run.quiet ? RunQuietLoopPass(p) : RunLoopPass(p);
        if (run.afterPass) {
            run.afterPass(p, kit, result.passes);
        }
    }
    // False also when stop() ended the run; true even if the last allowed pass left the loop.
    result.programEnded = !going;
    ShutDown(p);
    result.finalScene = static_cast<int>(GetCurrentScene(p.core));
    return result;
}

const char* SceneName(int scene) {
    switch (static_cast<SceneId>(scene)) {
    case SceneId::SceneTitle: return "title";
    case SceneId::ScenePlay: return "play";
    case SceneId::SceneEnding: return "clear";
    case SceneId::SceneGameOver: return "game over";
    default: return "none";
    }
}
