#include "sim/replay_verify.h"

#include "app/program.h"
#include "play/credit_counter.h"
#include "play/term_clock.h"
#include "replay/replay_file.h"
#include "replay/replay_link.h"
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

VerifyVerdict VerifyReplayText(const std::string& text, const std::string& name, const std::string& assets) {
    VerifyVerdict verdict;
    Replay replay;
    std::string error;
    const bool read =
        LooksLikeReplayLink(text) ? ReplayFromLink(text, replay, error) : ReadReplay(text, replay, error);
    if (!read) {
        verdict.message = name + ": " + error;
        verdict.code = kVerifyUnreadable;
        return verdict;
    }
    const ReplayHeader& header = replay.header;
    verdict.header = header;
    if (header.present && header.rules != kRulesVersion) {
        verdict.message = name + ": made by a game with rules version " + std::to_string(header.rules) +
                          " (game " + (header.gameVersion.empty() ? "unknown" : header.gameVersion) +
                          "); this one plays rules version " + std::to_string(kRulesVersion) +
                          " and cannot check it";
        verdict.code = kVerifyOtherRules;
        return verdict;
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
        verdict.message = name + ": the headless kit could not be started";
        verdict.code = kVerifyUnreadable;
        return verdict;
    }
    EndWatch(watch);
    verdict.games = watch.games;
    verdict.passes = result.passes;
    const bool cleared = !watch.games.empty() && watch.games.back().end == GameEnd::Cleared;
    verdict.clearPass = cleared ? watch.games.back().endPass : 0;

    int code = kVerifyNoClaim;
    const char* claim = "none";
    if (header.present) {
        const bool holds = header.games == watch.games;
        code = holds ? kVerifyHolds : kVerifyFalse;
        claim = holds ? "holds" : "false";
    }
    verdict.code = code;
    std::string& line = verdict.json;
    JsonWriter json(line);
    json.BeginObject();
    json.Key("file");
    json.String(name);
    json.Key("claim");
    json.String(claim);
    json.Key("outcome");
    json.String(watch.games.empty() ? "none" : GameEndName(watch.games.back().end));
    json.Key("clearPass");
    json.Int(verdict.clearPass);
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
    return verdict;
}

int VerifyReplay(const std::string& path, const std::string& assets, std::string& line) {
    std::string text;
    std::string error;
    if (!ReadWholeFile(path, text, error)) {
        line = path + ": " + error;
        return kVerifyUnreadable;
    }
    VerifyVerdict verdict = VerifyReplayText(text, path, assets);
    line = verdict.json.empty() ? verdict.message : verdict.json;
    return verdict.code;
}
