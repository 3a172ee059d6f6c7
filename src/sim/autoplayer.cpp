#include "sim/autoplayer.h"

#include "app/program.h"
#include "platform/key_codes.h"
#include "sim/autoplayer_plan.h"

// How it plays. In the play scene it holds Z (the timeout run excepted) and steers
// toward its goal: the credit item whose time to be caught runs short, or else the
// spot below the enemy it has hit most often. Every pass it tries a few short plans
// and takes the first step of the one that is safest and ends nearest the goal. An
// overshoot run at 47 credits prepares two items falling side by side and takes them
// in one step.

namespace {

// A fresh press of Z: released in one pass, held in the next.
void PressShot(const Autoplayer& a, FrameInput& in) {
    if (!a.shotHeld) {
        in.keys[kKeyZ] = 1;
    }
}

FrameInput PlayPass(Autoplayer& a, const Program& p) {
    FrameInput in;
    a.playPasses += 1;
    if (a.mode == AutoplayMode::Overshoot && a.playPasses > kOvershootPlayPasses) {
        in.close = true;
        return in;
    }
    LookAtPlay(a.sight, p.play, a.pass);
    if (a.playPasses <= a.idlePasses) {
        return in;
    }
    if (GetHitState(p.play) != HitNone) {
        in.keys[kKeyZ] = a.mode != AutoplayMode::Timeout ? 1 : 0;
        return in;  // stunned: no step is taken
    }
    const View v = FocusOnPlayer(a.sight, p.play);
    const Goal goal = ChooseGoal(a.aims, a.mode, a.sight, v, a.shotHeld);
    in.keys[kKeyZ] = goal.fire ? 1 : 0;
    const Move m = goal.forced ? Move{goal.forcedDx, goal.forcedDy} : ChooseMove(a.mode, v, goal);
    in.keys[kKeyLeft] = m.dx < 0 ? 1 : 0;
    in.keys[kKeyRight] = m.dx > 0 ? 1 : 0;
    in.keys[kKeyUp] = m.dy < 0 ? 1 : 0;
    in.keys[kKeyDown] = m.dy > 0 ? 1 : 0;
    return in;
}

// Every pass each of the six keys, and each of joypad 1's sixteen bits, changes with
// a chance of one in eight; X never goes down on the title, which it would end.
FrameInput MashButtons(Autoplayer& a, const Program& p) {
    static const int kKeys[] = {kKeyDown, kKeyLeft, kKeyRight, kKeyUp, kKeyZ, kKeyX};
    for (const int key : kKeys) {
        if (a.random.Uniform(7) == 0) {
            a.mashed.keys[key] = a.mashed.keys[key] != 0 ? 0 : 1;
        }
    }
    for (int bit = 0; bit < 16; bit++) {
        if (a.random.Uniform(7) == 0) {
            a.mashed.pad ^= 1 << bit;
        }
    }
    FrameInput in = a.mashed;
    if (GetCurrentScene(p.core) == SceneId::SceneTitle) {
        in.keys[kKeyX] = 0;
        in.pad &= ~(1 << 5);
    }
    return in;
}

}  // namespace

Autoplayer::Autoplayer(AutoplayMode playMode, uint64_t variant)
    : mode(playMode), idlePasses(static_cast<int>(variant % 60)), random(variant) {}

FrameInput ChooseAutoplayInput(Autoplayer& a, const Program& p) {
    a.pass += 1;
    if (a.mode == AutoplayMode::Random) {
        return MashButtons(a, p);
    }
    FrameInput in;
    switch (GetCurrentScene(p.core)) {
    case SceneId::ScenePlay: in = PlayPass(a, p); break;
    case SceneId::SceneTitle:
        a.playPasses = 0;
        a.aims.target = -1;
        a.aims.pair.step = PairStep::None;
        if (a.gameOvers > 0 && (a.mode != AutoplayMode::Overshoot || a.gameOvers >= kOvershootAttempts)) {
            in.keys[kKeyX] = 1;  // back on the title after a lost year: quit
        } else {
            PressShot(a, in);
        }
        break;
    case SceneId::SceneGameOver:
        if (a.playPasses > 0) {
            // An overshoot run tries the year again, starting a little later.
            a.gameOvers += 1;
            a.idlePasses = (a.idlePasses + 7) % 60;
            a.playPasses = 0;
        }
        PressShot(a, in);
        break;
    case SceneId::SceneEnding: PressShot(a, in); break;
    default: break;
    }
    a.shotHeld = in.keys[kKeyZ] != 0;
    return in;
}
