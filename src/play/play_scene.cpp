#include "play/play_scene.h"

#include "play/play_state.h"
#include "play/collisions.h"
#include "play/credit_items.h"
#include "play/enemies.h"
#include "play/field_and_board.h"
#include "play/motion_patterns.h"
#include "play/player.h"
#include "play/player_shots.h"
#include "play/shot_groups.h"
#include "play/stage_music.h"
#include "play/term_clock.h"

void EnterPlayScene(PlayState& p) {
    ResetCreditDigits(p);
    InitCollisions(p);
    InitPlayerShots(p);
    InitBoardImages(p);
    InitPlayer(p);
    InitEnemies(p);
    InitFieldBackground(p);
    InitTermClock(p);
    InitShotGroups(p);
    InitCreditItems(p);
}

void UpdatePlayScene(PlayState& p) {
    TickTermClock(p);
    const int phase = GetYearPhase(p);
    if (phase == YearRunning) {
        UpdatePlayer(p);
        UpdateEnemies(p);
        UpdateShotGroups(p);
        RunCollisionPass(p);
        UpdateCreditItems(p);
        UpdateCreditDigits(p);
    } else if (phase == YearCleared || phase == YearClearedLate) {
        RequestScene(p.core, SceneId::SceneEnding);
    }
}

void DrawPlayScene(PlayState& p) {
    if (GetYearPhase(p) != YearRunning) {
        return;
    }
    StartStageMusic(p);
    DrawFieldBackground(p);
    DrawBullets(p);
    DrawPlayerShots(p);
    DrawPlayer(p);
    DrawEnemies(p);
    DrawCreditItems(p);
    DrawStatusBoard(p);
}

void LeavePlayScene(PlayState& p) {
    ResetTermClock(p);
    StopStageMusic(p);
}
