/*
 * Checks a replay by playing it again. The text is read, its rules version and its length are
 * tested, and RunSimulation then plays it through a ReplayInput chooser while a GameWatch, fed
 * after each pass, collects the games. That list is compared with the header's, and the result
 * becomes a code and a JSON line. A failed test returns early through Refused, so only a replay
 * that passed them is simulated. The run's callbacks refer to locals of VerifyReplayText, which
 * must live until RunSimulation returns.
 */
#include "sim/replay_verify.h"

#include <chrono>

#include "app/program.h"
#include "play/credit_counter.h"
#include "play/term_clock.h"
#include "replay/replay_io.h"
#include "shell/game_watch.h"
#include "sim/json_writer.h"
#include "sim/replay_input.h"
#include "sim/sim_runner.h"

namespace {

// Used for the games played and for those claimed, so both arrays have the same fields and can be
// compared entry by entry.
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

// A verdict on a replay that is not played: its code, the message naming it, and the
// JSON line that says the same.
VerifyVerdict Refused(int code, const std::string& name, const std::string& why) {
    VerifyVerdict verdict;
    verdict.code = code;
    verdict.message = name + ": " + why;
    // The writer appends straight into verdict.json, so the line is complete once EndObject has
    // run.
    JsonWriter json(verdict.json);
    json.BeginObject();
    json.Key("file");
    json.String(name);
    json.Key("verdict");
    json.String(VerifyCodeName(code));
    json.Key("code");
    json.Int(code);
    json.Key("error");
    json.String(why);
    json.EndObject();
    return verdict;
}

// Passes between two looks at the clock for the time budget.
constexpr long long kPassesPerClockLook = 4096;

}  // namespace

const char* VerifyCodeName(int code) {
    switch (code) {
    case kVerifyHolds: return "holds";
    case kVerifyFalse: return "false";
    case kVerifyUnreadable: return "unreadable";
    case kVerifyOtherRules: return "other rules";
    case kVerifyNoClaim: return "no claim";
    case kVerifyOverBudget: return "over budget";
    default: return "unknown";
    }
}

// The codes are not in order of severity, hence this ranking: code 5 (over budget) ranks 3, while
// code 1 (false) ranks 5. An unknown code ranks with the worst.
int VerifySeverity(int code) {
    switch (code) {
    case kVerifyHolds: return 0;
    case kVerifyNoClaim: return 1;
    case kVerifyOtherRules: return 2;
    case kVerifyOverBudget: return 3;
    case kVerifyUnreadable: return 4;
    default: return 5;  // kVerifyFalse
    }
}

// On a tie `a` stays. For codes 5 and 2 the ranks are 3 and 4, so 2 is returned although it is the
// smaller number.
int WorseVerifyCode(int a, int b) {
    return VerifySeverity(b) > VerifySeverity(a) ? b : a;
}

VerifyVerdict VerifyReplayText(const std::string& text, const std::string& name, const std::string& assets,
                               const VerifyLimits& limits) {
    Replay replay;
    std::string error;
    const bool read = ReadReplayOrLink(text, replay, error);
    if (!read) {
        return Refused(kVerifyUnreadable, name, error);
    }
    const ReplayHeader& header = replay.header;
    // A replay without a header names no rules version, so it passes this test and is played under
    // the current rules.
    if (header.present && header.rules != kRulesVersion) {
        VerifyVerdict verdict = Refused(
            kVerifyOtherRules, name,
            "made by a game with rules version " + std::to_string(header.rules) + " (game " +
                (header.gameVersion.empty() ? "unknown" : header.gameVersion) +
                "); this one plays rules version " + std::to_string(kRulesVersion) + " and cannot check it");
        // Refused starts from a new verdict, so the header has to be copied in for the caller to
        // see what the replay claimed.
        verdict.header = header;
        return verdict;
    }
    // The budget is stated before anything is played: a replay's length is known from its text.
    if (replay.passes > limits.maxPasses) {
        VerifyVerdict verdict =
            Refused(kVerifyOverBudget, name,
                    "holds " + std::to_string(replay.passes) + " passes, more than the budget of " +
                        std::to_string(limits.maxPasses) + "; not played");
        verdict.header = header;
        return verdict;
    }
    VerifyVerdict verdict;
    verdict.header = header;

    GameWatch watch;
    SimRun run;
    run.seed = replay.seed;
    run.assetRoot = assets;
    run.chooseInput = ReplayInput(replay);
    run.quiet = true;  // nothing is shown: the draw pass's pictures are left out
    run.recordDraws = false;
    // The time budget, a second guard: the clock is read every few thousand passes.
    using Clock = std::chrono::steady_clock;
    // The steady clock is not moved by changes to the system time. The deadline is set before the
    // run, so starting the kit counts against the budget too.
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(limits.maxSeconds));
    long long passesToLook = kPassesPerClockLook;
    bool outOfTime = false;
    if (limits.maxSeconds > 0.0) {
        run.stop = [&] {
            // Counts calls down from 4096 and reads the clock only when it reaches 0. A run with
            // fewer calls than that is never stopped for time, and one over its budget goes on
            // until the next look.
            if (--passesToLook > 0) {
                return false;
            }
            passesToLook = kPassesPerClockLook;
            // Kept outside the lambda because it tells, after the run, a stop for time from a
            // normal end.
            outOfTime = Clock::now() > deadline;
            return outOfTime;
        };
    }
    run.afterPass = [&watch](const Program& p, const HeadlessKit&, long long) {
        WatchPass(watch, PassView{static_cast<int>(p.core.scenes.CurrentScene), GetYearPhase(p.play),
                                  GetFrameCount(p.play), GetCreditCount(p.play)});
    };
    const SimResult result = RunSimulation(run);
    if (result.exitCode != 0) {
        return Refused(kVerifyUnreadable, name, "the headless kit could not be started");
    }
    // Tested before any comparison: a run cut short has not reached all its games, so holding it
    // against the header could call a true claim false.
    if (outOfTime) {
        VerifyVerdict stopped = Refused(
            kVerifyOverBudget, name,
            "stopped after " + std::to_string(result.passes) + " of " + std::to_string(replay.passes) +
                " passes: over the time budget of " + std::to_string(limits.maxSeconds) + " s");
        stopped.header = header;
        stopped.passes = result.passes;
        // Marks a run that was begun, which makes VerifyReplay hand out the JSON line and not the
        // message.
        stopped.played = true;
        return stopped;
    }
    verdict.played = true;
    // Must come after the last pass and before watch.games is read, as the verdict, the clear pass
    // and the comparison all use the list as it stands after this call.
    EndWatch(watch);
    verdict.games = watch.games;
    verdict.passes = result.passes;
    // Only the last game counts: a cleared game followed by one that ended otherwise gives a
    // clearPass of 0. The empty test comes first because back() needs an element.
    const bool cleared = !watch.games.empty() && watch.games.back().end == GameEnd::Cleared;
    verdict.clearPass = cleared ? watch.games.back().endPass : 0;

    int code = kVerifyNoClaim;
    const char* claim = "none";
    if (header.present) {
        // The lists must agree in length, order and every compared record. A header with two games
        // is false when playing gives one, even if that one matches.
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
    json.Key("verdict");
    json.String(VerifyCodeName(code));
    json.Key("code");
    json.Int(code);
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
    // Without a header the line gives the rules it was played under, and below a speed of 100.
    json.Int(header.present ? header.rules : kRulesVersion);
    // The speed the run says it was played at: the replay's word, which playing it cannot prove.
    json.Key("claimedSpeed");
    json.Int(header.present ? header.speed : 100);
    json.Key("games");
    WriteGames(json, watch.games);
    // Written only for a false claim; when the claim holds, the list would equal "games".
    if (header.present && code == kVerifyFalse) {
        json.Key("claimed");
        WriteGames(json, header.games);
    }
    json.EndObject();
    return verdict;
}

VerifyVerdict VerifyReplayFile(const std::string& path, const std::string& assets,
                               const VerifyLimits& limits) {
    std::string text;
    std::string error;
    if (!ReadWholeFile(path, text, error)) {
        return Refused(kVerifyUnreadable, path, error);
    }
    return VerifyReplayText(text, path, assets, limits);
}

int VerifyReplay(const std::string& path, const std::string& assets, std::string& line) {
    const VerifyVerdict verdict = VerifyReplayFile(path, assets);
    // A run stopped for time counts as played, so its line is JSON. No limits are passed on above,
    // so the defaults of VerifyLimits apply.
    line = verdict.played ? verdict.json : verdict.message;
    return verdict.code;
}
