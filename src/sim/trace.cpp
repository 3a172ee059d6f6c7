/*
 * Turns the state after one loop pass into one line of JSON at the end of the caller's string.
 * AppendTraceLine opens an object, and the helpers add keys to it through the same JsonWriter, so
 * the order of their calls is the order of the keys. Sounds, texts and the draw count come from
 * the kit's records, the rest from the program. Both are only read, so tracing a pass leaves the
 * game's state as it was.
 */
#include "sim/trace.h"

#include "app/program.h"
#include "platform/headless/headless_kit.h"
#include "sim/json_writer.h"

namespace {

// The sounds started and stopped in the pass: ["play", path, type] or ["stop", path].
void WriteSounds(JsonWriter& json, const HeadlessKit& kit) {
    json.Key("sounds");
    json.BeginArray();
    for (const SoundRecord& s : kit.sounds) {
        json.BeginArray();
        json.String(s.play ? "play" : "stop");
        json.String(kit.PathOf(s.sound));
        if (s.play) {
            json.Int(s.playType);
        }
        json.EndArray();
    }
    json.EndArray();
}

// The texts drawn in the pass: [x, y, text].
void WriteTexts(JsonWriter& json, const HeadlessKit& kit) {
    json.Key("texts");
    json.BeginArray();
    for (const TextRecord& t : kit.texts) {
        json.BeginArray();
        json.Int(t.x);
        json.Int(t.y);
        json.String(t.text);
        json.EndArray();
    }
    json.EndArray();
}

void WriteCounters(JsonWriter& json, const PlayState& p) {
    json.Key("frameCount");
    json.Int(GetFrameCount(p));
    json.Key("yearPhase");
    json.Int(GetYearPhase(p));
    json.Key("monthIndex");
    json.Int(GetMonthIndex(p));
    json.Key("credits");
    json.Int(GetCreditCount(p));
    json.Key("creditTens");
    json.Int(GetCreditTens(p));
    json.Key("creditUnits");
    json.Int(GetCreditUnits(p));
}

void WritePlayer(JsonWriter& json, const PlayState& p) {
    const Player& player = GetPlayer(p);
    json.Key("player");
    json.BeginArray();
    json.Int(player.PlayerX);
    json.Int(player.PlayerY);
    json.EndArray();
    json.Key("cell");
    json.Int(player.AnimationCell);
    json.Key("hitState");
    json.Int(GetHitState(p));
    json.Key("hitTimer");
    json.Int(GetHitTimer(p));
    int liveShots = 0;
    // The top bounds the scan but does not count live shots: slots below it may be idle, so each
    // one's state is checked.
    for (int s = 0; s < GetShotTop(p); s++) {
        liveShots += GetPlayerShot(p, s).state == ShotFlying ? 1 : 0;
    }
    json.Key("shots");
    json.Int(liveShots);
}

// The falling credits: [slot, x, y].
void WriteItems(JsonWriter& json, const PlayState& p) {
    json.Key("items");
    json.BeginArray();
    for (int i = 0; i < GetItemTop(p); i++) {
        const CreditItem& item = GetCreditItem(p, i);
        // Idle slots are left out rather than written as blanks, which is why each entry starts
        // with its slot number: if only slots 0 and 3 are falling, the array has two entries,
        // starting with 0 and 3.
        if (item.state != ItemFalling) {
            continue;
        }
        json.BeginArray();
        json.Int(i);
        json.Double(item.x);
        json.Double(item.y);
        json.EndArray();
    }
    json.EndArray();
}

// The enemies: [slot, x, y, age, hit points, facing, cell].
void WriteEnemies(JsonWriter& json, const PlayState& p) {
    json.Key("enemies");
    json.BeginArray();
    for (int i = 0; i < GetEnemyTop(p); i++) {
        const Enemy& e = GetEnemy(p, i);
        if (e.state != EnemyAlive) {
            continue;
        }
        json.BeginArray();
        json.Int(i);
        json.Double(e.x);
        json.Double(e.y);
        json.Int(e.age);
        json.Int(e.hitPoints);
        json.Int(e.facing);
        json.Int(e.cell);
        json.EndArray();
    }
    json.EndArray();
}

// The open volleys, [group, state, frame, live bullets], and all their live bullets.
void WriteGroups(JsonWriter& json, const PlayState& p) {
    json.Key("groups");
    json.BeginArray();
    long long liveBullets = 0;
    for (int g = 0; g < GetShotGroupTop(p); g++) {
        const ShotGroup& group = GetShotGroup(p, g);
        // A free group is skipped before its bullets are looked at, so they count neither here nor
        // in the total.
        if (group.state == GroupFree) {
            continue;
        }
        int live = 0;
        for (int b = 0; b < group.bulletTop; b++) {
            live += group.bullets[b].state == BulletFlying ? 1 : 0;
        }
        // Adds the group's count to the total written after the array: open groups with 3 and 5
        // flying bullets give "bullets" 8.
        liveBullets += live;
        json.BeginArray();
        json.Int(g);
        json.Int(group.state);
        json.Int(group.frame);
        json.Int(live);
        json.EndArray();
    }
    json.EndArray();
    json.Key("bullets");
    json.Int(liveBullets);
}

}  // namespace

void AppendTraceLine(const Program& p, const HeadlessKit& kit, long long pass, std::string& out) {
    JsonWriter json(out);
    json.BeginObject();
    json.Key("pass");
    json.Int(pass);
    json.Key("scene");
    json.Int(static_cast<int>(GetCurrentScene(p.core)));
    json.Key("pending");
    json.Int(static_cast<int>(GetPendingScene(p.core)));
    json.Key("exit");
    json.Int(GetExitRequested(p.core));
    WriteSounds(json, kit);
    WriteTexts(json, kit);
    json.Key("draws");
    // Only the number of draws is written. With recordDraws off the kit keeps no draw or text
    // records, so this is 0 and "texts" is empty.
    json.Int(static_cast<long long>(kit.draws.size()));
    // The play state, as it stands after the pass's update.
    WriteCounters(json, p.play);
    // Written in every scene, so lines from the title or an end screen carry these keys too.
    WritePlayer(json, p.play);
    WriteItems(json, p.play);
    WriteEnemies(json, p.play);
    WriteGroups(json, p.play);
    json.EndObject();
    // Goes straight to the string after the object is closed, so the next call starts on a new
    // line.
    out += '\n';
}
