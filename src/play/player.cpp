/*
 * Steers the student from the held buttons and draws the result. UpdatePlayer lets MovePlayer run
 * only while no hit is in effect; MovePlayer steps the position and picks the animation cell,
 * which DrawPlayer then shows. The position is kept in whole field coordinates, and the field's
 * corner is added only for drawing.
 */
#include "play/player.h"

#include "play/collisions.h"
#include "play/play_field.h"
#include "play/play_state.h"
#include "play/term_clock.h"

void LoadPlayerImages(PlayState& p) {
    Player& pl = p.player;
    if (pl.PlayerImagesPending == 1) {
        p.core.kit.LoadImageGrid("イラスト/自機/ポコリナ.png", 12, 4, 3, 73, 73, pl.PlayerCells, 0);
        pl.HitImage = p.core.kit.LoadImage("イラスト/自機/停学.png", 0);
        pl.PlayerImagesPending = 0;
    }
}

// Only the position is reset; the animation cell stays until MovePlayer next sets it.
void ResetPlayer(PlayState& p) {
    Player& pl = p.player;
    pl.PlayerX = kPlayerStartX;
    pl.PlayerY = kPlayerStartY;
}

void UpdatePlayer(PlayState& p) {
    // A stunned student stands still.
    if (GetHitState(p) != HitNone) {
        return;
    }
    MovePlayer(p);
}

void MovePlayer(PlayState& p) {
    Player& pl = p.player;
    const InputState& in = p.core.input;
    pl.DirectionOffset = 0;
    int dx = 0;
    int dy = 0;
    if (CheckStatePad(p.core, in.ButtonUp) > 0) {
        dy -= 1;
    }
    if (CheckStatePad(p.core, in.ButtonDown) > 0) {
        dy += 1;
    }
    if (CheckStatePad(p.core, in.ButtonRight) > 0) {
        dx += 1;
        pl.DirectionOffset = 4;
    }
    // Tested after right, so with both held dx cancels to 0 but the left row is shown.
    if (CheckStatePad(p.core, in.ButtonLeft) > 0) {
        dx -= 1;
        pl.DirectionOffset = 8;
    }
    StepPlayerInField(pl.PlayerX, pl.PlayerY, dx, dy);
    // Each of a row's four cells lasts 6 frames. At frame 45 moving right, 45 % 24 = 21, 21 / 6 =
    // 3, plus 4 is cell 7. The highest result is 3 + 8 = 11, the last of PlayerCells.
    pl.AnimationCell = (GetFrameCount(p) % 24) / 6 + pl.DirectionOffset;
}

void DrawPlayer(PlayState& p) {
    const Player& pl = p.player;
    const float cx = static_cast<float>(pl.PlayerX + GetFieldLeft());
    const float cy = static_cast<float>(pl.PlayerY + GetFieldTop());
    p.core.kit.DrawImageRotatedF(cx, cy, 1.0, 0.0, pl.PlayerCells[pl.AnimationCell], 1, 0);
    // Drawn second at the same centre, so it lies over the student.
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

const Player& GetPlayer(const PlayState& p) {
    return p.player;
}
