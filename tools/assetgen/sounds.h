#pragma once

// Every sound of the game: short effects built from sweeps, and three songs.

#include "synth.h"

Audio MakeConfirmSound();
Audio MakeCancelSound();
Audio MakePencilShotSound();
Audio MakeEnemyShotSound();
Audio MakeEnemyDestroyedSound();
Audio MakePlayerHitSound();
bool MakeGameOverSting(Audio* out);

bool MakeTitleTheme(Audio* out);   // loops
bool MakeStageTheme(Audio* out);   // loops, a little over a minute
bool MakeEndingTheme(Audio* out);  // played once
