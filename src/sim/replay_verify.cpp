#include "sim/replay_verify.h"

#include "app/program.h"
#include "play/credit_counter.h"
#include "play/term_clock.h"
#include "replay/replay_file.h"
#include "shell/game_watch.h"
#include "sim/json_writer.h"
#include "sim/replay_input.h"
#include "sim/sim_runner.h"

namespace {

void WriteGames(JsonWriter& json, const std::vector<GameRecord>& games) {
    json.BeginArray();
    for (const GameRecord& game : games) {
        json.BeginObject();
        json.Key("outcome");
        json.String(GameEndName(game.end));
        json.Key("yearPasses");
        json.Int(game.yearPasses);
        json.Key("pass");
        json.Int(game.endPass);
        json.Key("credits");
        json.Int(game.credits);
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace

int VerifyReplay(const std::string& path, const std::string& assets, std::string& line) {
    Replay replay;
    std::string error;
    if (!LoadReplayFile(path, replay, error)) {
        line = error;
        return kVerifyUnreadable;
    }
    const ReplayHeader& header = replay.header;
    if (header.present && header.rules != kRulesVersion) {
        line = path + ": made by a game with rules version " + std::to_string(header.rules) + " (game " +
               (header.gameVersion.empty() ? "unknown" : header.gameVersion) +
               "); this one plays rules version " + std::to_string(kRulesVersion) + " and cannot check it";
        return kVerifyOtherRules;
    }

    GameWatch watch;
    SimRun run;
    run.seed = replay.seed;
    run.assetRoot = assets;
    run.chooseInput = ReplayInput(replay);
    run.afterPass = [&watch](const Program& p, const HeadlessKit&, long long) {
        WatchPass(watch, PassView{static_cast<int>(p.core.scenes.CurrentScene), GetYearPhase(p.play),
                                  GetFrameCount(p.play), GetCreditCount(p.play)});
    };
    const SimResult result = RunSimulation(run);
    if (result.exitCode != 0) {
        line = path + ": the headless kit could not be started";
        return kVerifyUnreadable;
    }
    EndWatch(watch);

    int code = kVerifyNoClaim;
    const char* claim = "none";
    if (header.present) {
        const bool holds = header.games == watch.games;
        code = holds ? kVerifyHolds : kVerifyFalse;
        claim = holds ? "holds" : "false";
    }
    line.clear();
    JsonWriter json(line);
    json.BeginObject();
    json.Key("file");
    json.String(path);
    json.Key("claim");
    json.String(claim);
    json.Key("outcome");
    json.String(watch.games.empty() ? "none" : GameEndName(watch.games.back().end));
    json.Key("clearPass");
    json.Int(!watch.games.empty() && watch.games.back().end == GameEnd::Cleared ? watch.games.back().endPass
                                                                                : 0);
    json.Key("credits");
    json.Int(watch.games.empty() ? 0 : watch.games.back().credits);
    json.Key("passes");
    json.Int(result.passes);
    json.Key("gameVersion");
    json.String(header.gameVersion);
    json.Key("rules");
    json.Int(header.present ? header.rules : kRulesVersion);
    json.Key("games");
    WriteGames(json, watch.games);
    if (header.present && code == kVerifyFalse) {
        json.Key("claimed");
        WriteGames(json, header.games);
    }
    json.EndObject();
    return code;
}
