#include "app/scene_manager.h"

#include "app/program.h"
#include "play/play_scene.h"
#include "screens/ending_screen.h"
#include "screens/game_over_screen.h"
#include "screens/title_screen.h"

void RequestScene(Program& p, int id) {
    p.scenes.PendingScene = id;
}

void UpdateScene(Program& p) {
    SceneManager& s = p.scenes;
    if (s.PendingScene != SceneNone) {
        LeaveScene(p, s.CurrentScene);
        s.CurrentScene = s.PendingScene;
        s.PendingScene = SceneNone;
        EnterScene(p, s.CurrentScene);
    }
    switch (s.CurrentScene) {
    case SceneTitle: UpdateTitleScene(p); break;
    case ScenePlay: UpdatePlayScene(p); break;
    case SceneEnding: UpdateEndingScene(p); break;
    case SceneGameOver: UpdateGameOverScene(p); break;
    default: break;
    }
}

void DrawScene(Program& p) {
    switch (p.scenes.CurrentScene) {
    case SceneTitle: DrawTitleScene(p); break;
    case ScenePlay: DrawPlayScene(p); break;
    case SceneEnding: DrawEndingScene(p); break;
    case SceneGameOver: DrawGameOverScene(p); break;
    default: break;
    }
}

void EnterScene(Program& p, int id) {
    switch (id) {
    case SceneTitle: EnterTitleScene(p); break;
    case ScenePlay: EnterPlayScene(p); break;
    case SceneEnding: EnterEndingScene(p); break;
    case SceneGameOver: EnterGameOverScene(p); break;
    default: break;
    }
}

void LeaveScene(Program& p, int id) {
    switch (id) {
    case SceneTitle: LeaveTitleScene(p); break;
    case ScenePlay: LeavePlayScene(p); break;
    case SceneEnding: LeaveEndingScene(p); break;
    case SceneGameOver: LeaveGameOverScene(p); break;
    default: break;
    }
}
