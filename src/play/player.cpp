#include "play/player.h"

#include "app/input.h"
#include "app/program.h"
#include "play/collisions.h"
#include "play/play_field.h"
#include "play/player_shots.h"
#include "play/term_clock.h"

namespace {

constexpr int kStep = 3;

}  // namespace

void InitPlayer(Program& p) {
    Player& pl = p.player;
    if (pl.PlayerImagesPending == 1) {
        p.kit.LoadImageGrid("イラスト/自機/ポコリナ.png", 12, 4, 3, 73, 73, pl.PlayerCells, 0);
        pl.HitImage = p.kit.LoadImage("イラスト/自機/停学.png", 0);
        pl.PlayerImagesPending = 0;
    }
    pl.PlayerX = 192;
    pl.PlayerY = 336;
}

void UpdatePlayer(Program& p) {
    if (GetHitState(p) != 0) {
        return;
    }
    MovePlayer(p);
    UpdatePlayerShots(p);
}

void MovePlayer(Program& p) {
    Player& pl = p.player;
    const InputState& in = p.input;
    pl.DirectionOffset = 0;
    if (CheckStatePad(p, in.ButtonUp) > 0) {
        pl.PlayerY -= kStep;
    }
    if (CheckStatePad(p, in.ButtonDown) > 0) {
        pl.PlayerY += kStep;
    }
    if (CheckStatePad(p, in.ButtonRight) > 0) {
        pl.PlayerX += kStep;
        pl.DirectionOffset = 4;
    }
    if (CheckStatePad(p, in.ButtonLeft) > 0) {
        pl.PlayerX -= kStep;
        pl.DirectionOffset = 8;
    }
    // Undo the step that reached a bound.
    if (pl.PlayerX >= GetFieldWidth()) {
        pl.PlayerX -= kStep;
    }
    if (pl.PlayerX <= GetFieldLeft()) {
        pl.PlayerX += kStep;
    }
    if (pl.PlayerY >= GetFieldHeight()) {
        pl.PlayerY -= kStep;
    }
    if (pl.PlayerY <= GetFieldTop()) {
        pl.PlayerY += kStep;
    }
    pl.AnimationCell = (GetFrameCount(p) % 24) / 6 + pl.DirectionOffset;
}

void DrawPlayer(Program& p) {
    const Player& pl = p.player;
    const float cx = static_cast<float>(pl.PlayerX + GetFieldLeft());
    const float cy = static_cast<float>(pl.PlayerY + GetFieldTop());
    p.kit.DrawImageRotatedF(cx, cy, 1.0, 0.0, pl.PlayerCells[pl.AnimationCell], 1, 0);
    if (GetHitState(p) == HitStunned) {
        p.kit.DrawImageRotatedF(cx, cy, 1.0, 0.0, pl.HitImage, 1, 0);
    }
}

double GetPlayerX(const Program& p) {
    return static_cast<double>(p.player.PlayerX);
}

double GetPlayerY(const Program& p) {
    return static_cast<double>(p.player.PlayerY);
}
