#pragma once

// The live game racing a ghost: the ghost starts its year in the pass the live year
// starts and is stepped once for each pass of it; the split compares their credits as
// they go, and when the live year ends the result says by how many passes (and
// seconds) one beat the other. It reads only what any observer of the live program sees
// after a pass (shell/game_watch.h's PassView) and never changes the live game.

#include <string>

#include "ghost/ghost.h"
#include "replay/replay.h"
#include "shell/game_watch.h"

// Where the live player stands against the ghost.
enum class Standing { Level, Ahead, Behind };

// A new standing is shown once it has held this many passes, so that credits taken a
// moment apart do not make the split flicker.
constexpr int kSplitCalmPasses = 30;

struct Split {
    int liveCredits = 0;
    int ghostCredits = 0;
    Standing shown = Standing::Level;  // the calm standing
    Standing held = Standing::Level;   // the standing of the figures now
    int heldPasses = 0;                // how long `held` has held
};

// The figures of one pass.
void UpdateSplit(Split& split, int liveCredits, int ghostCredits);
// The live credits less the ghost's.
int SplitDifference(const Split& split);

// How the two years ended.
struct YearResult {
    GameRecord live;
    GameRecord ghost;
};

// Both years were cleared: the difference means who was faster.
bool BothCleared(const YearResult& result);
// The live year's passes less the ghost's (negative: the live year was faster).
long long PassDifference(const YearResult& result);
double SecondsOfPasses(long long passes);

struct GhostRace {
    Ghost ghost;
    bool racing = false;  // a live year runs with the ghost beside it
    bool rearm = false;   // the ghost has raced: it starts afresh before the next live year
    GameWatch liveWatch;  // the live year, from its first pass (its passes count from there)
    Split split;
    bool resultKnown = false;  // a live year with the ghost has ended
    YearResult result;         // that year's
    std::string error;         // why the ghost could not be started again ("" when it could)
};

// After each pass of the live game, with what that pass shows.
void FollowLivePass(GhostRace& race, const PassView& live);

// The ghost is to be drawn: a live year runs beside it.
bool GhostShown(const GhostRace& race);

// The ghost's student is hidden while its centre is closer than this to the live
// student's (play-field pixels), where the two would blur into one.
constexpr int kGhostHideDistance = 20;
bool GhostHiddenByLive(const GhostView& ghost, int liveX, int liveY);

// How the ghost's student is drawn over the field: see-through in its own colours, or,
// with the high-contrast assist, as a see-through silhouette of one colour with a solid
// rim, so that it stands apart from the live student (in its own colours) and from the
// bullets (light, with white rims, on the darkened field).
struct GhostLook {
    bool outlined = false;  // the silhouette and rim, not the picture's own colours
    int alpha = 0;          // the weight of its pixels (of 256)
    unsigned fill = 0;      // the silhouette's colour, 0xRRGGBB (outlined only)
    unsigned edge = 0;      // the rim's
};
GhostLook GhostLookFor(bool highContrast);

// The split as a line: "ahead +2" (the live credits against the ghost's), "level",
// "behind -1", with the credit counts.
std::string SplitText(const Split& split);
// The result as a line: "37 passes (0.62 s) ahead of the ghost" (or behind it, or level
// with it) for two clears, else how each year ended.
std::string ResultText(const YearResult& result);
