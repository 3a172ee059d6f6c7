#pragma once

struct PlayState;

// A player shot slot: free, or a pencil in flight.
enum ShotSlotState : int { ShotFree = 0, ShotFlying = 1 };

struct PlayerShot {
    ShotSlotState state;
    int power;
    int age;
    double x;
    double y;
    double speed;
};

constexpr int kShotCapacity = 200;
// A shot flies straight up the field this many pixels a pass.
constexpr double kPlayerShotSpeed = -20.0;

// A shot is removed once it leaves this box (play-field coordinates): a little wider
// than the field, and beyond its top and bottom by half a pencil.
constexpr double kShotLeftLimit = 15;
constexpr double kShotRightLimit = 380;
constexpr double kShotTopLimit = -7;
constexpr double kShotBottomLimit = 407;

// The pencils the student fires straight up the field.
struct PlayerShots {
    PlayerShot PlayerShotPool[kShotCapacity] = {};
    // Every flying shot's slot is below this mark; the loops over the pool stop there.
    int ShotTop = 0;
    int FireCounter = 0;  // frames the shot button has been held; carries across games
    int ShotImage = 0;
    int ShotSound = 0;
};

// The pencil picture and sound, loaded again at the start of every game.
void LoadPlayerShotAssets(PlayState& p);
// Empties the pool; the fire counter carries over.
void ResetPlayerShots(PlayState& p);
void UpdatePlayerShots(PlayState& p);
void MovePlayerShots(PlayState& p);
void FirePlayerShots(PlayState& p);
void SpawnPlayerShot(PlayState& p);
void DrawPlayerShots(PlayState& p);

const PlayerShot& GetPlayerShot(const PlayState& p, int shot);
// One past the highest slot that may hold a flying shot: the loops over the pool stop there.
int GetShotTop(const PlayState& p);
// Puts `slot` below the pool's top mark: for a slot made live by hand (tests, benchmarks).
void MarkShotSlotTaken(PlayState& p, int slot);
