#pragma once

#include "core/core.h"
#include "play/collisions.h"
#include "play/credit_counter.h"
#include "play/credit_items.h"
#include "play/enemies.h"
#include "play/field_and_board.h"
#include "play/player.h"
#include "play/player_shots.h"
#include "play/shot_groups.h"
#include "play/stage_music.h"
#include "play/term_clock.h"

// Everything a game in progress holds, one record per play module, beside the core
// the modules reach the kit, the buttons and the scene requests through. It lives
// for the whole run: entering the play scene resets it for a new game (NewGame in
// play_scene.cpp says what starts afresh and what carries over).
struct PlayState {
    explicit PlayState(Core& coreToUse) : core(coreToUse) {}
    PlayState(const PlayState&) = delete;
    PlayState& operator=(const PlayState&) = delete;

    Core& core;

    TermClock clock;
    CreditCounter credits;
    Player player;
    PlayerShots shots;
    Enemies enemies;
    ShotGroups groups;
    Collisions collisions;
    CreditItems items;
    FieldAndBoard board;
    StageMusic music;
};
