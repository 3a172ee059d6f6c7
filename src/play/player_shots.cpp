/*
 * Fires pencils while the shot button is held and flies them up the field, in a fixed pool with a
 * top mark. Each pass moves the shots before firing, so a new one stays at the student's position
 * until the next pass. Freeing a slot leaves the mark alone; MovePlayerShots lowers it at the
 * start of its next run, and SpawnPlayerShot raises it.
 */
#include "play/player_shots.h"

#include "play/collisions.h"
#include "play/play_field.h"
#include "play/play_state.h"
#include "play/player.h"
#include "play/pool.h"

namespace {

constexpr int kFireInterval = 6;
constexpr int kShotPower = 10;

}  // namespace

void LoadPlayerShotAssets(PlayState& p) {
    PlayerShots& s = p.shots;
    s.ShotImage = p.core.kit.LoadImage("イラスト/自機の弾/夏VER.png", 0);
    s.ShotSound = p.core.kit.LoadSound("サウンド/ポコリナ/弱ショット(鉛筆).wav", 3, -1);
}

// The mark may drop to 0 only because every slot is emptied with it; a shot left flying above the
// mark would be neither moved nor drawn.
void ResetPlayerShots(PlayState& p) {
    p.shots.ShotTop = 0;
    for (PlayerShot& shot : p.shots.PlayerShotPool) {
        shot = PlayerShot{};
    }
}

void UpdatePlayerShots(PlayState& p) {
    // While the student is stunned the pencils in flight hang still and none is fired.
    if (GetHitState(p) != HitNone) {
        return;
    }
    MovePlayerShots(p);
    FirePlayerShots(p);
}

void MovePlayerShots(PlayState& p) {
    PlayerShots& s = p.shots;
    // Shots gone at the top of the pool since the last pass lower the mark.
    LowerTop(s.PlayerShotPool, s.ShotTop);
    // Slots below the mark can be free, since gaps under a flying shot remain until a new shot
    // fills them, hence the state check.
    for (int i = 0; i < s.ShotTop; i++) {
        PlayerShot& shot = s.PlayerShotPool[i];
        if (shot.state != ShotFlying) {
            continue;
        }
        shot.y += shot.speed;
        shot.age += 1;
        // Checked after the move: a shot fired at y = 336 is at -4 after 17 passes and still
        // flies, then at -24 after 18 and is freed.
        if (shot.x < kShotLeftLimit || shot.x > kShotRightLimit || shot.y < kShotTopLimit ||
            shot.y > kShotBottomLimit) {
            FreeSlot(shot);
        }
    }
}

void FirePlayerShots(PlayState& p) {
    PlayerShots& s = p.shots;
    if (CheckStatePad(p.core, p.core.input.ButtonShot) <= 0) {
        // Letting go restarts the count, so a fresh press has to last six passes before its first
        // shot.
        s.FireCounter = 0;
        return;
    }
    s.FireCounter += 1;
    // Counting from zero, shots come on held passes 6, 12, 18 and so on.
    if (s.FireCounter % kFireInterval == 0) {
        // Played before a slot is looked for, so it sounds even when the pool is full and no shot
        // appears.
        p.core.kit.PlaySound(s.ShotSound, kPlayOnce, 1);
        SpawnPlayerShot(p);
    }
}

void SpawnPlayerShot(PlayState& p) {
    const int slot = FindFreeSlotBelowTop(p.shots.PlayerShotPool, p.shots.ShotTop);
    if (slot == -1) {
        return;
    }
    // Needed when the slot is the mark itself: with slots 0 to 2 flying and the mark at 3, the
    // shot takes slot 3 and the mark becomes 4, bringing it into the loops.
    RaiseTop(p.shots.ShotTop, slot);
    PlayerShot& shot = p.shots.PlayerShotPool[slot];
    shot.state = ShotFlying;
    shot.age = 0;
    shot.speed = kPlayerShotSpeed;
    shot.x = GetPlayerX(p);
    shot.y = GetPlayerY(p);
    shot.power = kShotPower;
}

void DrawPlayerShots(PlayState& p) {
    const PlayerShots& s = p.shots;
    for (int i = 0; i < s.ShotTop; i++) {
        const PlayerShot& shot = s.PlayerShotPool[i];
        if (shot.state == ShotFlying) {
            const double cx = GetFieldLeft() + shot.x;
            const double cy = GetFieldTop() + shot.y;
            p.core.kit.DrawImageRotatedF(static_cast<float>(cx), static_cast<float>(cy), 1.0, 0.0,
                                         s.ShotImage, 1, 0);
        }
    }
}

// The index is not checked, and the record may be a free slot with old values, so read its state
// first.
const PlayerShot& GetPlayerShot(const PlayState& p, int shot) {
    return p.shots.PlayerShotPool[shot];
}

int GetShotTop(const PlayState& p) {
    return p.shots.ShotTop;
}

void MarkShotSlotTaken(PlayState& p, int slot) {
    RaiseTop(p.shots.ShotTop, slot);
}
