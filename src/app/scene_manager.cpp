/*
 * Sends each scene operation to the current scene through a table searched by id. A scene change
 * is only a request in PendingScene, carried out at the start of the next UpdateScene, so the old
 * scene still gets its draw or sound call in the pass that asked for the change.
 */
#include "app/scene_manager.h"

#include "app/program.h"
#include "play/play_scene.h"
#include "screens/ending_screen.h"
#include "screens/game_over_screen.h"
#include "screens/title_screen.h"

namespace {

// The four operations of a scene.
struct SceneOps {
    SceneId id;
    void (*enter)(Program& p);
    void (*update)(Program& p);
    void (*draw)(Program& p);
    void (*sound)(Program& p);  // the draw pass without its pictures
    void (*leave)(Program& p);
};

// Each row lists enter, update, draw, sound and leave in the order of the fields, and a swapped
// pair would still compile because the signatures match. The lambdas capture nothing, so they
// convert to plain function pointers, and they hand each scene just the part of Program it takes.
const SceneOps kScenes[] = {
    {SceneId::SceneTitle, [](Program& p) { EnterTitleScene(p.core, p.title); },
     [](Program& p) { UpdateTitleScene(p.core, p.title); },
     [](Program& p) { DrawTitleScene(p.core, p.title); },
     [](Program& p) { SoundTitleScene(p.core, p.title); },
     [](Program& p) { LeaveTitleScene(p.core, p.title); }},
    {SceneId::ScenePlay, [](Program& p) { EnterPlayScene(p.play); },
     [](Program& p) { UpdatePlayScene(p.play); }, [](Program& p) { DrawPlayScene(p.play); },
     [](Program& p) { SoundPlayScene(p.play); }, [](Program& p) { LeavePlayScene(p.play); }},
    {SceneId::SceneEnding, [](Program& p) { EnterEndingScene(p.core, p.ending); },
     [](Program& p) { UpdateEndingScene(p.core, p.ending); },
     [](Program& p) { DrawEndingScene(p.core, p.ending); },
     [](Program& p) { SoundEndingScene(p.core, p.ending); },
     [](Program& p) { LeaveEndingScene(p.core, p.ending); }},
    {SceneId::SceneGameOver, [](Program& p) { EnterGameOverScene(p.core, p.gameOver); },
     [](Program& p) { UpdateGameOverScene(p.core, p.gameOver); },
     [](Program& p) { DrawGameOverScene(p.core, p.gameOver); },
     [](Program& p) { SoundGameOverScene(p.core, p.gameOver); },
     [](Program& p) { LeaveGameOverScene(p.core, p.gameOver); }},
};

// The operations of a scene; nullptr for an id that names none.
const SceneOps* FindScene(SceneId id) {
    for (const SceneOps& scene : kScenes) {
        if (scene.id == id) {
            return &scene;
        }
    }
    // Callers treat this as nothing to do, so an id without a row is skipped silently.
    return nullptr;
}

}  // namespace

void UpdateScene(Program& p) {
    Scenes& s = p.core.scenes;
    // Asking for the scene already current still leaves and enters it, which restarts it.
    if (s.PendingScene != SceneId::SceneNone) {
        LeaveScene(p, s.CurrentScene);
        s.CurrentScene = s.PendingScene;
        // Cleared before the new scene enters, so a change requested from inside its enter
        // survives until the next pass instead of being wiped.
        s.PendingScene = SceneId::SceneNone;
        EnterScene(p, s.CurrentScene);
    }
    // Looked up after the switch, so a new scene gets its first update in the same pass it enters.
    if (const SceneOps* scene = FindScene(s.CurrentScene)) {
        scene->update(p);
    }
}

void DrawScene(Program& p) {
    if (const SceneOps* scene = FindScene(p.core.scenes.CurrentScene)) {
        scene->draw(p);
    }
}

void SoundScene(Program& p) {
    if (const SceneOps* scene = FindScene(p.core.scenes.CurrentScene)) {
        scene->sound(p);
    }
}

void EnterScene(Program& p, SceneId id) {
    if (const SceneOps* scene = FindScene(id)) {
        scene->enter(p);
    }
}

void LeaveScene(Program& p, SceneId id) {
    if (const SceneOps* scene = FindScene(id)) {
        scene->leave(p);
    }
}
