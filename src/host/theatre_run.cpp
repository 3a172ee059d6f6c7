#include "host/theatre_run.h"

#include "app/main_loop.h"
#include "play/credit_counter.h"
#include "play/term_clock.h"
#include "replay/replay_io.h"

namespace {

// A host slice: about half of a 60th of a second, leaving the rest of the frame to the
// picture and the window's events; the passes are a second guard.
constexpr auto kHostSliceTime = std::chrono::milliseconds(8);
constexpr long long kHostSlicePasses = 100000;

// The seek has ended: the theatre shows and sounds again from the pass it reached.
void EndSeek(TheatreSeek& seek, TheatreParts parts) {
    seek.target = -1;
    parts.theatreKit.SetQuiet(false);
    parts.theatreKit.ResumeLoops();
    NoteTheatrePass(parts.theatre, parts.theatreKit, parts.replayKit, seek.view);
}

}  // namespace

PassView ViewOfProgram(const Program& p) {
    return PassView{static_cast<int>(p.core.scenes.CurrentScene), GetYearPhase(p.play), GetFrameCount(p.play),
                    GetCreditCount(p.play)};
}

void NoteTheatrePass(Theatre& theatre, TheatreKit& theatreKit, const ReplayKit& replayKit,
                     const PassView& view) {
    theatre.pass = replayKit.Passes();
    const bool yearRuns = view.scene == kWatchScenePlay && view.yearPhase == 1;
    theatre.yearFrame = yearRuns ? view.frameCount : 0;
    const ReplayFrame frame = replayKit.LastFrame();
    theatreKit.SetHeld(frame.keys, frame.pad);
}

SeekSlice HostSeekSlice() {
    return SeekSlice{kHostSlicePasses, std::chrono::steady_clock::now() + kHostSliceTime};
}

bool BeginTheatreSeek(TheatreSeek& seek, TheatreParts parts, long long target) {
    parts.theatre.seekTo = -1;
    parts.theatreKit.StopSounds();
    parts.theatreKit.SetQuiet(true);
    parts.replayKit.Restart();
    parts.program = std::make_unique<Program>(parts.replayKit);
    parts.watch = GameWatch{};
    seek.target = target;
    seek.view = PassView{};
    if (StartUp(*parts.program) != 0) {
        EndSeek(seek, parts);
        return false;
    }
    // Until it lands, the theatre stands at the target: a seek asked for meanwhile
    // counts from there.
    parts.theatre.pass = target;
    parts.theatre.yearFrame = 0;
    return true;
}

bool ContinueTheatreSeek(TheatreSeek& seek, TheatreParts parts, const SeekSlice& slice) {
    long long played = 0;
    while (parts.replayKit.Passes() < seek.target) {
        if (played > 0 && (played >= slice.passes || std::chrono::steady_clock::now() >= slice.until)) {
            return false;
        }
        // The last pass draws its picture, to be shown next; the ones before it are quiet
        // passes, which leave the pictures out.
        const bool last = parts.replayKit.Passes() + 1 == seek.target;
        parts.theatreKit.SetQuiet(true, last);
        if (!(last ? RunLoopPass(*parts.program) : RunQuietLoopPass(*parts.program))) {
            break;
        }
        ++played;
        seek.view = ViewOfProgram(*parts.program);
        WatchPass(parts.watch, seek.view);
    }
    EndSeek(seek, parts);
    return true;
}

bool RetargetTheatreSeek(TheatreSeek& seek, TheatreParts parts) {
    const long long target = parts.theatre.seekTo;
    parts.theatre.seekTo = -1;
    if (target > parts.replayKit.Passes()) {
        seek.target = target;
        parts.theatre.pass = target;
        return true;
    }
    return BeginTheatreSeek(seek, parts, target);
}

bool SeekTheatre(std::unique_ptr<Program>& program, ReplayKit& replayKit, TheatreKit& theatreKit,
                 Theatre& theatre, GameWatch& watch, long long target) {
    const TheatreParts parts{program, replayKit, theatreKit, theatre, watch};
    TheatreSeek seek;
    if (!BeginTheatreSeek(seek, parts, target)) {
        return false;
    }
    ContinueTheatreSeek(seek, parts, SeekSlice{});
    return true;
}

ReplayOpening OpenReplayToPlay(const std::string& path, bool chosen, Replay& replay, std::string& message) {
    std::string error;
    if (LoadReplayFile(path, replay, error)) {
        return ReplayOpening::Read;
    }
    replay = Replay{};
    if (!chosen) {
        message = error;
        return ReplayOpening::Refused;
    }
    message = "The replay chosen can no longer be played (deleted or changed since): " + error +
              "; a new game starts instead";
    return ReplayOpening::Dropped;
}
