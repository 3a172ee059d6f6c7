#include "ghost/ghost.h"

#include "app/main_loop.h"
#include "play/collisions.h"
#include "play/credit_counter.h"
#include "play/player.h"
#include "play/term_clock.h"

namespace {

// One pass of a ghost's program: the one place that says how a ghost is stepped.
// The replay's next frame is the pass's input, and the quiet pass (the game's update
// without the draw pass's pictures) runs on the kit that shows nothing.
bool RunGhostPass(Ghost& ghost) {
    ghost.kit->input = NextReplayInput(*ghost.replay, ghost.cursor);
    return RunQuietLoopPass(*ghost.program);
}

// Reads the program after a pass of its year (while the play scene shows it).
void NoteGhostView(Ghost& ghost) {
    const PlayState& play = ghost.program->play;
    const Player& player = GetPlayer(play);
    GhostView& v = ghost.view;
    v.playerX = player.PlayerX;
    v.playerY = player.PlayerY;
    v.directionOffset = player.DirectionOffset;
    v.animationCell = player.AnimationCell;
    v.hitState = GetHitState(play);
    v.credits = GetCreditCount(play);
    v.yearPhase = GetYearPhase(play);
    v.frameCount = GetFrameCount(play);
}

// The watch has seen the year end, or the replay ran out: the ghost stays as it is.
void EndGhost(Ghost& ghost, const GameRecord& end) {
    ghost.ended = true;
    ghost.end = end;
    ghost.view.credits = end.credits;
}

}  // namespace

PassView ViewOfPass(const Program& p) {
    return PassView{static_cast<int>(p.core.scenes.CurrentScene), GetYearPhase(p.play), GetFrameCount(p.play),
                    GetCreditCount(p.play)};
}

bool PrimeGhost(Ghost& ghost, std::string& error) {
    ghost.program.reset();  // before the kit it plays on
    ghost.kit = std::make_unique<QuietKit>(ghost.replay->seed);
    ghost.cursor = ReplayCursor{};
    ghost.program = std::make_unique<Program>(*ghost.kit);
    ghost.watch = GameWatch{};
    ghost.view = GhostView{};
    ghost.fresh = false;
    ghost.ended = false;
    ghost.end = GameRecord{};
    if (StartUp(*ghost.program) != 0) {
        error = "the ghost's game could not start";
        return false;
    }
    const auto yearStarted = [&ghost] {
        return ghost.watch.playing && ghost.watch.games.size() == static_cast<size_t>(ghost.game);
    };
    bool going = true;
    while (going && !yearStarted() && ghost.watch.passes < kGhostPrimeLimit) {
        going = RunGhostPass(ghost);
        WatchPass(ghost.watch, ViewOfPass(*ghost.program));
    }
    if (!yearStarted()) {
        const std::string which = ghost.game == 0 ? "year" : "year " + std::to_string(ghost.game + 1);
        error = ghost.watch.passes >= kGhostPrimeLimit
                    ? "its year starts after more than " + std::to_string(kGhostPrimeLimit) + " passes"
                    : "the replay holds no " + which + " to race";
        return false;
    }
    NoteGhostView(ghost);
    ghost.view.yearPass = 1;
    ghost.fresh = true;
    return true;
}

bool LoadGhost(Ghost& ghost, const Replay& replay, int game, std::string& error) {
    ghost.replay = std::make_unique<Replay>(replay);
    ghost.game = game;
    return PrimeGhost(ghost, error);
}

void StepGhost(Ghost& ghost) {
    if (ghost.ended || ghost.program == nullptr) {
        return;
    }
    ghost.fresh = false;
    if (ghost.cursor.pass >= ghost.replay->passes) {
        // The replay has run out in the middle of the year: it ends there, as its run did.
        GameWatch closing = ghost.watch;
        EndWatch(closing);
        EndGhost(ghost, closing.games.back());
        return;
    }
    RunGhostPass(ghost);
    const PassView view = ViewOfPass(*ghost.program);
    WatchPass(ghost.watch, view);
    ghost.view.yearPass += 1;
    if (view.scene == SceneNumber(SceneId::ScenePlay)) {
        NoteGhostView(ghost);
    }
    if (ghost.watch.games.size() > static_cast<size_t>(ghost.game)) {
        EndGhost(ghost, ghost.watch.games[static_cast<size_t>(ghost.game)]);
    }
}

GameRecord FinishGhostYear(Ghost& ghost) {
    // A year runs at most kFramesPerYear passes to its game over; a count past 48 never ends it.
    for (int i = 0; i <= kFramesPerYear && !ghost.ended && ghost.view.credits <= kCreditsToClear; ++i) {
        StepGhost(ghost);
    }
    if (ghost.ended) {
        return ghost.end;
    }
    GameWatch closing = ghost.watch;
    EndWatch(closing);
    return closing.games.empty() ? GameRecord{} : closing.games.back();
}

int GhostGameOf(const ReplayHeader& header) {
    int best = -1;
    for (size_t i = 0; i < header.games.size(); ++i) {
        const GameRecord& g = header.games[i];
        if (g.end == GameEnd::Cleared &&
            (best < 0 || g.yearPasses < header.games[static_cast<size_t>(best)].yearPasses)) {
            best = static_cast<int>(i);
        }
    }
    return best < 0 ? 0 : best;
}
