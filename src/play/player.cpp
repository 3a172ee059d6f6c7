#include "play/player.h"

#include "play/collisions.h"
#include "play/play_field.h"
#include "play/play_state.h"
#include "play/player_shots.h"
#include "play/term_clock.h"

namespace {

constexpr int kStep = 3;

// The student's centre is pushed back from these lines. The left and top ones are
// the field's distance from the screen's corner, so the student keeps a little further
// from the left and top edges than from the right and bottom ones.
constexpr int kPlayerLeftLimit = GetFieldLeft();
constexpr int kPlayerTopLimit = GetFieldTop();
constexpr int kPlayerRightLimit = GetFieldWidth();
constexpr int kPlayerBottomLimit = GetFieldHeight();

constexpr int kStartX = 192;
constexpr int kStartY = 336;

}  // namespace

void LoadPlayerImages(PlayState& p) {
    Player& pl = p.player;
    if (pl.PlayerImagesPending == 1) {
        p.core.kit.LoadImageGrid("イラスト/自機/ポコリナ.png", 12, 4, 3, 73, 73, pl.PlayerCells, 0);
        pl.HitImage = p.core.kit.LoadImage("イラスト/自機/停学.png", 0);
        pl.PlayerImagesPending = 0;
    }
}

void ResetPlayer(PlayState& p) {
    Player& pl = p.player;
    pl.PlayerX = kStartX;
    pl.PlayerY = kStartY;
}

void UpdatePlayer(PlayState& p) {
    if (GetHitState(p) != 0) {
        return;
    }
    MovePlayer(p);
    UpdatePlayerShots(p);
}

void MovePlayer(PlayState& p) {
    Player& pl = p.player;
    const InputState& in = p.core.input;
    pl.DirectionOffset = 0;
    if (CheckStatePad(p.core, in.ButtonUp) > 0) {
        pl.PlayerY -= kStep;
    }
    if (CheckStatePad(p.core, in.ButtonDown) > 0) {
        pl.PlayerY += kStep;
    }
    if (CheckStatePad(p.core, in.ButtonRight) > 0) {
        pl.PlayerX += kStep;
        pl.DirectionOffset = 4;
    }
    if (CheckStatePad(p.core, in.ButtonLeft) > 0) {
        pl.PlayerX -= kStep;
        pl.DirectionOffset = 8;
    }
    // Undo the step that reached a limit.
    if (pl.PlayerX >= kPlayerRightLimit) {
        pl.PlayerX -= kStep;
    }
    if (pl.PlayerX <= kPlayerLeftLimit) {
        pl.PlayerX += kStep;
    }
    if (pl.PlayerY >= kPlayerBottomLimit) {
        pl.PlayerY -= kStep;
    }
    if (pl.PlayerY <= kPlayerTopLimit) {
        pl.PlayerY += kStep;
    }
    pl.AnimationCell = (GetFrameCount(p) % 24) / 6 + pl.DirectionOffset;
}

void DrawPlayer(PlayState& p) {
    const Player& pl = p.player;
    const float cx = static_cast<float>(pl.PlayerX + GetFieldLeft());
    const float cy = static_cast<float>(pl.PlayerY + GetFieldTop());
    p.core.kit.DrawImageRotatedF(cx, cy, 1.0, 0.0, pl.PlayerCells[pl.AnimationCell], 1, 0);
    if (GetHitState(p) == HitStunned) {
        p.core.kit.DrawImageRotatedF(cx, cy, 1.0, 0.0, pl.HitImage, 1, 0);
    }
}

double GetPlayerX(const PlayState& p) {
    return static_cast<double>(p.player.PlayerX);
}

double GetPlayerY(const PlayState& p) {
    return static_cast<double>(p.player.PlayerY);
}
