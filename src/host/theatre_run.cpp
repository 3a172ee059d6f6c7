#include "host/theatre_run.h"

#include "app/main_loop.h"
#include "play/credit_counter.h"
#include "play/term_clock.h"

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

bool SeekTheatre(std::unique_ptr<Program>& program, ReplayKit& replayKit, TheatreKit& theatreKit,
                 Theatre& theatre, GameWatch& watch, long long target) {
    theatre.seekTo = -1;
    theatreKit.StopSounds();
    theatreKit.SetQuiet(true);
    replayKit.Restart();
    program = std::make_unique<Program>(replayKit);
    watch = GameWatch{};
    bool started = StartUp(*program) == 0;
    PassView view;
    while (started && replayKit.Passes() < target) {
        // The last pass draws its picture, to be shown next; the ones before it are quiet
        // passes, which leave the pictures out.
        const bool last = replayKit.Passes() + 1 == target;
        theatreKit.SetQuiet(true, last);
        if (!(last ? RunLoopPass(*program) : RunQuietLoopPass(*program))) {
            break;
        }
        view = ViewOfProgram(*program);
        WatchPass(watch, view);
    }
    theatreKit.SetQuiet(false);
    theatreKit.ResumeLoops();
    NoteTheatrePass(theatre, theatreKit, replayKit, view);
    return started;
}
