/*
 * Turns an enemy's shot pattern into bullets, then moves, draws and sounds them, all within the
 * fixed pool in p.groups. StartShotGroup opens a group for an enemy slot; from then on
 * UpdateShotGroups looks up the volley function, lets it fire through FireBullet, moves the
 * bullets and counts the frame on. The volleys keep no state of their own and work from the
 * group's frame and savedAngle. A group outlives its enemy until its last bullet is gone.
 * LoadBulletAssets has to run before DrawBullets, which uses its handles.
 */
#include "play/shot_groups.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "play/enemies.h"
#include "play/play_field.h"
#include "play/play_state.h"
#include "play/player.h"
#include "play/pool.h"

namespace {

constexpr double kBulletRotation = 1.0;  // added to the flight angle when drawing
constexpr double kSlowSpeed = 1.5;
constexpr double kSlowStep = 0.04;

ShotGroup& GroupAt(PlayState& p, int group) {
    return p.groups.ShotGroupPool[group];
}

// Aims anew on every call, so a stream built on this follows the player as they move.
void FireAimed(PlayState& p, int group, double speed, double spread) {
    FireBullet(p, group, AimAtPlayer(p, group), speed, spread);
}

// Bullets of the slowing patterns lose speed every pass until they are down to 1.5.
void SlowBullets(PlayState& p, int group) {
    ShotGroup& g = GroupAt(p, group);
    for (int i = 0; i < g.bulletTop; i++) {
        Bullet& b = g.bullets[i];
        // The test comes before the subtraction, so the last step can end just under the limit: a
        // bullet fired at 4.0 reaches 1.48 after 63 passes and then keeps that speed.
        if (b.state == BulletFlying && b.speed > kSlowSpeed) {
            b.speed -= kSlowStep;
        }
    }
}

void VolleySingleAimed(PlayState& p, int g) {
    if (GroupAt(p, g).frame == 0) {
        FireAimed(p, g, 3.0, 0.0);
    }
}

void VolleyAimedStream(PlayState& p, int g) {
    const int f = GroupAt(p, g).frame;
    // Fires at frames 0, 10, ... 90, which makes ten shots.
    if (f < 100 && f % 10 == 0) {
        FireAimed(p, g, 3.0, 0.0);
    }
}

// A line of ten bullets along the direction taken at the first shot.
void VolleyLineAlongFirstAim(PlayState& p, int g) {
    ShotGroup& group = GroupAt(p, g);
    // Must come before the firing test, because frame 0 also fires and needs the angle already
    // stored.
    if (group.frame == 0) {
        group.savedAngle = AimAtPlayer(p, g);
    }
    if (group.frame < 100 && group.frame % 10 == 0) {
        FireBullet(p, g, group.savedAngle, 3.0, 0.0);
    }
}

void VolleyAimedStreamSpeedingUp(PlayState& p, int g) {
    const int f = GroupAt(p, g).frame;
    if (f < 100 && f % 10 == 0) {
        // The speed grows by 0.5 a shot, from 1.0 at frame 0 to 5.5 at frame 90.
        FireAimed(p, g, 1.0 + 0.05 * f, 0.0);
    }
}

// Six volleys of twenty bullets stacked on one another.
void VolleyStackedBursts(PlayState& p, int g) {
    const int f = GroupAt(p, g).frame;
    if (f < 120 && f % 20 == 0) {
        // One aim serves the whole burst. With equal start, angle and speed the twenty bullets fly
        // as one, yet they take twenty slots.
        const double angle = AimAtPlayer(p, g);
        for (int i = 0; i < 20; i++) {
            FireBullet(p, g, angle, 4.0, 0.0);
            p.groups.EnemySoundRequests[kEnemyShotSoundSlot] = 1;
        }
    }
}

void VolleyAimedSpray(PlayState& p, int g) {
    const int f = GroupAt(p, g).frame;
    if (f < 120 && f % 10 == 0) {
        FireAimed(p, g, 3.0, 1.5);
    }
}

void VolleySlowingSpray(PlayState& p, int g) {
    const int f = GroupAt(p, g).frame;
    if (f < 120 && f % 10 == 0) {
        FireAimed(p, g, 4.0, 2.0);
    }
    // Runs after the shot, so a new bullet loses its first 0.04 before it has moved.
    SlowBullets(p, g);
}

void VolleyEndlessAimedStream(PlayState& p, int g) {
    // No frame limit here: the stream ends when FireBullet starts refusing because the owner is
    // gone.
    if (GroupAt(p, g).frame % 10 == 0) {
        FireAimed(p, g, 3.0, 0.0);
    }
}

void VolleyRapidSlowingSpray(PlayState& p, int g) {
    const int f = GroupAt(p, g).frame;
    if (f < 120 && f % 4 == 0) {
        FireAimed(p, g, 4.0, 2.0);
    }
    SlowBullets(p, g);
}

void VolleyEndlessSlowingSpray(PlayState& p, int g) {
    if (GroupAt(p, g).frame % 10 == 0) {
        FireAimed(p, g, 4.0, 2.0);
    }
    SlowBullets(p, g);
}

// Gives the table a real function to hold, since UpdateShotGroups calls the entry without a null
// check.
void VolleyNoShots(PlayState&, int) {}

const char* const kBulletSheetPaths[2] = {
    "イラスト/エネミーバレット/真イレイザー.png",
    "イラスト/エネミーバレット/裏イレイザー.png",
};

// The id serves the compile-time check below; look-ups go by position alone.
struct ShotPatternRow {
    ShotPatternId id;
    ShotPattern volley;
};

// One row per ShotPatternId, in the order of their numbers.
constexpr ShotPatternRow kShotPatternTable[] = {
    {ShotPatternId::SingleAimed, VolleySingleAimed},
    {ShotPatternId::AimedStream, VolleyAimedStream},
    {ShotPatternId::LineAlongFirstAim, VolleyLineAlongFirstAim},
    {ShotPatternId::AimedStreamSpeedingUp, VolleyAimedStreamSpeedingUp},
    {ShotPatternId::StackedBursts, VolleyStackedBursts},
    {ShotPatternId::AimedSpray, VolleyAimedSpray},
    {ShotPatternId::SlowingSpray, VolleySlowingSpray},
    {ShotPatternId::EndlessAimedStream, VolleyEndlessAimedStream},
    {ShotPatternId::RapidSlowingSpray, VolleyRapidSlowingSpray},
    {ShotPatternId::EndlessSlowingSpray, VolleyEndlessSlowingSpray},
    {ShotPatternId::NoShots, VolleyNoShots},
};

constexpr bool RowsStandAtTheirNumbers() {
    for (int i = 0; i < kShotPatterns; i++) {
        if (static_cast<int>(kShotPatternTable[i].id) != i) {
            return false;
        }
    }
    return true;
}

static_assert(std::size(kShotPatternTable) == kShotPatterns, "one volley for every ShotPatternId");
static_assert(RowsStandAtTheirNumbers(), "every volley stands at its ShotPatternId's number");

}  // namespace

ShotPattern ShotPatternOf(ShotPatternId id) {
    // The id is used as an index without a range check, so it must be one of the enum's values.
    return kShotPatternTable[static_cast<int>(id)].volley;
}

// Frees the groups for a new game but leaves the image and sound handles and BulletAssetsPending
// alone, so nothing is loaded twice.
void ResetShotGroups(PlayState& p) {
    p.groups.GroupTop = 0;
    for (ShotGroup& group : p.groups.ShotGroupPool) {
        // The bullets at and above the group's top mark are zero already (StartShotGroup).
        std::fill(group.bullets, group.bullets + group.bulletTop, Bullet{});
        group.state = GroupFree;
        group.shotPattern = ShotPatternId{};
        group.frame = 0;
        group.owner = 0;
        group.savedAngle = 0.0;
        group.bulletTop = 0;
    }
}

void LoadBulletAssets(PlayState& p) {
    ShotGroups& s = p.groups;
    if (s.BulletAssetsPending == 1) {
        for (int sheet = 0; sheet < 2; sheet++) {
            p.core.kit.LoadImageGrid(kBulletSheetPaths[sheet], 10, 10, 1, 17, 19, s.BulletSheets[sheet], 0);
        }
        s.EnemySoundSlots[kEnemyShotSoundSlot] = p.core.kit.LoadSound("サウンド/敵機用/ショット2.wav", 3, -1);
        s.BulletAssetsPending = 0;
    }
}

void StartShotGroup(PlayState& p, int slot) {
    const int g = FindFreeSlotBelowTop(p.groups.ShotGroupPool, p.groups.GroupTop);
    // Without a free group the enemy simply gets no volley.
    if (g != -1) {
        RaiseTop(p.groups.GroupTop, g);
        ShotGroup& group = GroupAt(p, g);
        // The whole group starts zeroed. Bullets at and above its top mark have not flown
        // since it was last zeroed, so zeroing those below the mark zeroes them all.
        std::fill(group.bullets, group.bullets + group.bulletTop, Bullet{});
        group.bulletTop = 0;
        group.savedAngle = 0.0;
        group.state = GroupOpen;
        group.shotPattern = GetEnemy(p, slot).shotPattern;
        // The owner is kept as a slot number, so aiming and firing read the enemy's current
        // position.
        group.owner = slot;
        group.frame = 0;
    }
}

void UpdateShotGroups(PlayState& p) {
    // Groups freed at the top of the pool since the last pass lower the mark.
    LowerTop(p.groups.ShotGroupPool, p.groups.GroupTop);
    for (int g = 0; g < p.groups.GroupTop; g++) {
        ShotGroup& group = GroupAt(p, g);
        if (group.state == GroupFree) {
            continue;
        }
        // Firing comes before moving, so a new bullet takes its first step in the pass that made
        // it.
        ShotPatternOf(group.shotPattern)(p, g);
        MoveShotGroup(p, g);
        // Counted after the volley, which therefore sees frame 0 on its first pass.
        group.frame += 1;
    }
}

double AimAtPlayer(const PlayState& p, int group) {
    const Enemy& owner = GetEnemy(p, p.groups.ShotGroupPool[group].owner);
    // Radians from owner to player, with y growing downward: a player straight below gives
    // atan2(300, 0), about 1.57, and MoveShotGroup's sine then carries the bullet down.
    return std::atan2(GetPlayerY(p) - owner.y, GetPlayerX(p) - owner.x);
}

// Reuses a gap below the mark first, otherwise offers the slot at the mark: with bulletTop 3 and
// slot 1 free it returns 1, with no gap 3. It gives -1 once all 1000 are flying.
int FindFreeBullet(const PlayState& p, int group) {
    const ShotGroup& g = p.groups.ShotGroupPool[group];
    const int below = FindFreeSlot(g.bullets, g.bulletTop);
    if (below != -1) {
        return below;
    }
    return g.bulletTop < kBulletsPerGroup ? g.bulletTop : -1;
}

void FireBullet(PlayState& p, int group, double angle, double speed, double spread) {
    ShotGroup& g = GroupAt(p, group);
    if (g.state == GroupOwnerGone) {
        return;
    }
    const int free = FindFreeBullet(p, group);
    if (free == -1) {
        return;
    }
    const Enemy& owner = GetEnemy(p, g.owner);
    Bullet& b = g.bullets[free];
    // The look is copied into the bullet, so drawing it later doesn't depend on the owner's slot.
    b.sheet = owner.bulletSheet;
    b.cell = owner.bulletCell;
    b.x = owner.x;
    b.y = owner.y;
    b.angle = angle;
    b.speed = spread != 0.0 ? speed + RandomSpread(p, spread) : speed;
    b.age = 0;
    b.state = BulletFlying;
    // Without this the bullet would lie outside the scans and be neither moved nor drawn.
    if (free >= g.bulletTop) {
        g.bulletTop = free + 1;
    }
    // A flag, not a count: many shots before one draw still make one sound.
    p.groups.EnemySoundRequests[kEnemyShotSoundSlot] = 1;
}

void MoveShotGroup(PlayState& p, int group) {
    ShotGroup& g = GroupAt(p, group);
    const bool ownerAlive = GetEnemy(p, g.owner).state == EnemyAlive;
    if (!ownerAlive) {
        g.state = GroupOwnerGone;
    }
    bool anyLeft = false;
    for (int i = 0; i < g.bulletTop; i++) {
        Bullet& b = g.bullets[i];
        if (b.state != BulletFlying) {
            continue;
        }
        b.x += std::cos(b.angle) * b.speed;
        b.y += std::sin(b.angle) * b.speed;
        b.age += 1;
        if (BeyondFieldMargin(b.x, b.y)) {
            FreeSlot(b);
        } else {
            anyLeft = true;
        }
    }
    // Both conditions are needed: a living owner may still fire from an empty group, and bullets
    // in flight still need theirs after the owner is gone.
    if (!anyLeft && !ownerAlive) {
        g.state = GroupFree;
    }
}

void DrawBullets(PlayState& p) {
    Kit& kit = p.core.kit;
    const ShotGroups& s = p.groups;
    kit.SetDrawFilter(kFilterBilinear);
    for (int group = 0; group < s.GroupTop; group++) {
        const ShotGroup& g = s.ShotGroupPool[group];
        // Groups whose owner is gone are drawn too, as their bullets fly on.
        if (g.state != GroupOpen && g.state != GroupOwnerGone) {
            continue;
        }
        for (int i = 0; i < g.bulletTop; i++) {
            const Bullet& b = g.bullets[i];
            if (IsFreeSlot(b)) {
                continue;
            }
            // Bullet positions are relative to the field, so its corner is added to get screen
            // coordinates.
            const float cx = static_cast<float>(GetFieldLeft() + b.x);
            const float cy = static_cast<float>(GetFieldTop() + b.y);
            kit.DrawImageRotatedF(cx, cy, 1.0, b.angle + kBulletRotation, s.BulletSheets[b.sheet][b.cell], 1,
                                  0);
        }
    }
    kit.SetDrawFilter(kFilterNearest);
    // The volleys' shot sound is played here in the draw, after the bullets it goes with.
    PlayEnemySoundRequests(p);
}

void PlayEnemySoundRequests(PlayState& p) {
    ShotGroups& s = p.groups;
    for (int k = 0; k < kSoundSlots; k++) {
        if (s.EnemySoundRequests[k] == 1) {
            p.core.kit.PlaySound(s.EnemySoundSlots[k], kPlayOnce, 1);
        }
    }
    // Cleared after playing, or the same sounds would start again at the next draw.
    for (int& request : s.EnemySoundRequests) {
        request = 0;
    }
}

const ShotGroup& GetShotGroup(const PlayState& p, int group) {
    return p.groups.ShotGroupPool[group];
}

int GetShotGroupTop(const PlayState& p) {
    return p.groups.GroupTop;
}

// Moves the mark and nothing else; while the group's state is GroupFree, updating and drawing
// still skip it.
void MarkShotGroupTaken(PlayState& p, int group) {
    RaiseTop(p.groups.GroupTop, group);
}
