#pragma once

#include <algorithm>

// A play scene on the headless kit for the enemy and combat tests: a folder of small
// readable files standing in for every picture and sound the game loads, a program
// entered into play, and helpers that put enemies, shots, bullets and items in place.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/program.h"
#include "forwarding_kit.h"
#include "platform/headless/headless_kit.h"
#include "play/play_scene.h"
#include "test_support.h"

// Every file the game loads, one byte each, in a fresh folder removed again at the end.
struct TempAssets {
    AssetFolder folder;
    const std::string& root = folder.Path();
};

// The headless kit in every respect but RandomInt, which gives `value` (at most `max`)
// and counts its calls.
class FixedRandomKit final : public ForwardingKit {
public:
    explicit FixedRandomKit(HeadlessKit& recorder) : ForwardingKit(recorder), inner(recorder) {}

    HeadlessKit& inner;
    int value = 5000;
    int calls = 0;
    int lastMax = -1;

    int RandomInt(int max) override {
        calls += 1;
        lastMax = max;
        return value < max ? value : max;
    }
};

// A program that has entered the play scene, with every module reset and loaded.
// Tests drive the modules directly and set the pools up by hand.
struct PlayRig {
    explicit PlayRig(uint64_t seed = 1)
        : kit(seed, assets.root),
          scripted(kit),
          program(std::make_unique<Program>(scripted)),
          p(program->play) {
        EnterPlayScene(p);
    }

    TempAssets assets;
    HeadlessKit kit;          // records what is drawn and played
    FixedRandomKit scripted;  // the program's kit: random numbers from `scripted.value`
    std::unique_ptr<Program> program;
    PlayState& p;

    // A live enemy that keeps still (pattern 9 with a long wait) unless told otherwise,
    // never opens a volley (shot start age 0 is never reached), with 50 hit points.
    Enemy& PutEnemy(int slot, double x, double y, int pattern = 9, int wait = 100000) {
        Enemy& e = p.enemies.EnemyPool[slot];
        e = Enemy{};
        e.state = EnemyAlive;
        e.facing = 1;
        e.motionPattern = static_cast<MotionPatternId>(pattern);
        e.x = x;
        e.y = y;
        e.wait = wait;
        e.hitPoints = 50;
        MarkEnemySlotTaken(p, slot);
        return e;
    }

    // A shot in flight that has moved once.
    PlayerShot& PutShot(int slot, double x, double y, int age = 1) {
        PlayerShot& s = p.shots.PlayerShotPool[slot];
        s = PlayerShot{ShotFlying, 10, age, x, y, -20.0};
        MarkShotSlotTaken(p, slot);
        return s;
    }

    // A bullet standing still in an open group.
    Bullet& PutBullet(int group, int bullet, double x, double y, int age = 1) {
        ShotGroup& g = p.groups.ShotGroupPool[group];
        g.bulletTop = std::max(g.bulletTop, bullet + 1);
        Bullet& b = g.bullets[bullet];
        b = Bullet{};
        b.state = BulletFlying;
        b.age = age;
        b.x = x;
        b.y = y;
        return b;
    }

    // An open group of `owner` with shot pattern `pattern`.
    ShotGroup& OpenGroup(int group, int owner, int pattern) {
        ShotGroup& g = p.groups.ShotGroupPool[group];
        g.state = GroupOpen;
        g.shotPattern = static_cast<ShotPatternId>(pattern);
        g.frame = 0;
        g.owner = owner;
        MarkShotGroupTaken(p, group);
        return g;
    }

    void PutPlayer(int x, int y) {
        p.player.PlayerX = x;
        p.player.PlayerY = y;
    }

    int LiveBullets(int group) const {
        int n = 0;
        for (const Bullet& b : p.groups.ShotGroupPool[group].bullets) {
            n += b.state == 1 ? 1 : 0;
        }
        return n;
    }

    int PlaysOf(const std::string& path) const {
        int n = 0;
        for (const SoundRecord& s : kit.sounds) {
            n += s.play && kit.PathOf(s.sound) == path ? 1 : 0;
        }
        return n;
    }

    // Draws of this frame whose image was loaded from `path`.
    int DrawsOf(const std::string& path) const {
        int n = 0;
        for (const DrawRecord& d : kit.draws) {
            n += kit.PathOf(d.image) == path ? 1 : 0;
        }
        return n;
    }
};

inline constexpr const char* kEnemyShotSound = "サウンド/敵機用/ショット2.wav";
inline constexpr const char* kDestroySound = "サウンド/システム/雑魚撃破音.wav";
inline constexpr const char* kPlayerHitSound = "サウンド/システム/自機撃墜音.wav";
inline constexpr const char* kEnemySheet0 = "イラスト/エネミー/さんかくん.png";
