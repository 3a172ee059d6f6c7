#pragma once

#include "app/input.h"
#include "app/main_loop.h"
#include "app/scene_manager.h"
#include "app/shared_resources.h"
#include "platform/kit.h"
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
#include "screens/ending_screen.h"
#include "screens/game_over_screen.h"
#include "screens/title_screen.h"

// Everything one run of the game holds, from start-up to shutdown. A freshly made
// Program is a fresh run. It is large (the bullet pools alone are 1.4 MB): make it
// on the heap.
struct Program {
    explicit Program(Kit& kitToUse) : kit(kitToUse) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Kit& kit;

    MainLoop loop;
    InputState input;
    SceneManager scenes;
    SharedResources shared;

    TitleScreen title;
    EndingScreen ending;
    GameOverScreen gameOver;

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
