#include "play/play_scene.h"

#include "play/collisions.h"
#include "play/credit_items.h"
#include "play/enemies.h"
#include "play/field_and_board.h"
#include "play/motion_patterns.h"
#include "play/play_state.h"
#include "play/player.h"
#include "play/player_shots.h"
#include "play/shot_groups.h"
#include "play/stage_music.h"
#include "play/term_clock.h"

namespace {

// The files of the play scene, in the order they have always been asked for: the
// stage track at start-up (LoadPlayStartUpFiles), the rest on entering the scene.
// Most are loaded in the first game of a run only; the pencil's picture and sound
// are loaded again in every game.
void LoadPlayAssets(PlayState& p) {
    LoadCollisionSounds(p);
    LoadPlayerShotAssets(p);
    LoadBoardImages(p);
    LoadPlayerImages(p);
    LoadEnemySheets(p);
    LoadFieldBackground(p);
    LoadBulletAssets(p);
    LoadCreditItemImage(p);
}

// What a new game starts from: no credits, the student at the start and unhurt, empty
// pools, the year's first frame in April. Carried over from the game before: the
// fire counter (a shot button held at the start goes on counting from where the last
// game left it) and the stage track's state (it is heard in the first game only).
void NewGame(PlayState& p) {
    ResetCreditDigits(p);
    ResetHitState(p);
    ResetCreditCount(p);
    ResetPlayerShots(p);
    ResetPlayer(p);
    ResetEnemies(p);
    StartTermClock(p);
    ResetShotGroups(p);
    ResetCreditItems(p);
}

}  // namespace

void LoadPlayStartUpFiles(PlayState& p) {
    LoadStageMusic(p);
}

void EnterPlayScene(PlayState& p) {
    LoadPlayAssets(p);
    NewGame(p);
}

void UpdatePlayScene(PlayState& p) {
    TickTermClock(p);
    const YearPhaseValue phase = GetYearPhase(p);
    if (phase == YearRunning) {
        UpdatePlayer(p);
        UpdatePlayerShots(p);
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
    StartStageMusic(p);  // the draw of a game's first pass starts the stage track (first game only)
    DrawFieldBackground(p);
    DrawBullets(p);  // then plays the enemy shot sound its volleys asked for in this pass's update
    DrawPlayerShots(p);
    DrawPlayer(p);
    DrawEnemies(p);
    DrawCreditItems(p);
    DrawStatusBoard(p);
}

void SoundPlayScene(PlayState& p) {
    if (GetYearPhase(p) != YearRunning) {
        return;
    }
    StartStageMusic(p);
    PlayEnemySoundRequests(p);
}

void LeavePlayScene(PlayState& p) {
    ResetTermClock(p);
    StopStageMusic(p);
}
