#pragma once

struct Program;

struct PlayerShot {
    int active;
    int power;
    int age;
    double x;
    double y;
    double speed;
};

constexpr int kShotCapacity = 200;

// The pencils the student fires straight up the field.
struct PlayerShots {
    PlayerShot PlayerShotPool[kShotCapacity] = {};
    int FireCounter = 0;  // frames the shot button has been held; carries across games
    int ShotImage = 0;
    int ShotSound = 0;
};

void InitPlayerShots(Program& p);
void UpdatePlayerShots(Program& p);
void MovePlayerShots(Program& p);
void FirePlayerShots(Program& p);
void SpawnPlayerShot(Program& p);
int FindFreeShot(const Program& p);
void DrawPlayerShots(Program& p);

int GetShotCapacity();
int GetShotActive(const Program& p, int shot);
void RemoveShot(Program& p, int shot);
int GetShotX(const Program& p, int shot);
int GetShotY(const Program& p, int shot);
int GetShotAge(const Program& p, int shot);
int GetShotPower(const Program& p, int shot);
