#pragma once

struct Program;

enum SceneId : int {
    SceneTitle = 0,
    ScenePlay = 2,
    SceneEnding = 9,  // the clear screen
    SceneGameOver = 10,
    SceneNone = 11,  // no pending request; never a current scene
};

struct SceneManager {
    int CurrentScene = SceneTitle;
    int PendingScene = SceneNone;
};

// Posts a scene change, carried out at the start of the next update pass.
void RequestScene(Program& p, int id);
void UpdateScene(Program& p);
void DrawScene(Program& p);
void EnterScene(Program& p, int id);
void LeaveScene(Program& p, int id);
