#include "ghost/ghost_choice.h"

namespace {

// A kept run a ghost can be made of.
bool Raceable(const KeptReplay& run, const std::string& current) {
    return run.error.empty() && run.name != current && run.header.rules == kRulesVersion &&
           !run.header.games.empty();
}

}  // namespace

GhostPick PickBestGhost(const std::vector<KeptReplay>& kept, const std::string& current) {
    GhostPick best;
    for (const KeptReplay& run : kept) {
        if (!Raceable(run, current)) {
            continue;
        }
        // Newest first, the run's games last to first: a clear as fast as the best so far
        // was played earlier, and takes its place.
        for (size_t i = run.header.games.size(); i-- > 0;) {
            const GameRecord& game = run.header.games[i];
            if (game.end == GameEnd::Cleared && (!best.found || game.yearPasses <= best.yearPasses)) {
                best = GhostPick{true, run.path, static_cast<int>(i), game.yearPasses};
            }
        }
    }
    return best;
}

GhostPick PickLastRunGhost(const std::vector<KeptReplay>& kept, const std::string& current) {
    for (const KeptReplay& run : kept) {
        if (Raceable(run, current)) {
            const size_t last = run.header.games.size() - 1;
            return GhostPick{true, run.path, static_cast<int>(last), run.header.games[last].yearPasses};
        }
    }
    return GhostPick{};
}
