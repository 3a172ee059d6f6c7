#pragma once

#include "core/core.h"
#include "play/play_state.h"
#include "screens/ending_screen.h"
#include "screens/game_over_screen.h"
#include "screens/title_screen.h"

// Everything one run of the game holds, from start-up to shutdown. A freshly made
// Program is a fresh run. It is large (the bullet pools alone are 1.4 MB): make it
// on the heap.
struct Program {
    explicit Program(Kit& kit) : core(kit), play(core) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Core core;
    PlayState play;
    TitleScreen title;
    EndingScreen ending;
    GameOverScreen gameOver;
};
