#include "sim/trace.h"

#include <cstdio>

#include "app/program.h"
#include "platform/headless_kit.h"

namespace {

void AppendInt(std::string& out, long long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", value);
    out += buffer;
}

// Shortest text that reads back as the same double.
void AppendDouble(std::string& out, double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    out += buffer;
}

void Key(std::string& out, const char* key) {
    out += ",\"";
    out += key;
    out += "\":";
}

}  // namespace

void AppendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
            out += buffer;
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendTraceLine(const Program& p, const HeadlessKit& kit, long long pass, std::string& out) {
    out += "{\"pass\":";
    AppendInt(out, pass);
    Key(out, "scene");
    AppendInt(out, static_cast<int>(GetCurrentScene(p.core)));
    Key(out, "pending");
    AppendInt(out, static_cast<int>(GetPendingScene(p.core)));
    Key(out, "exit");
    AppendInt(out, GetExitRequested(p.core));

    Key(out, "sounds");
    out += '[';
    for (size_t i = 0; i < kit.sounds.size(); i++) {
        const SoundRecord& s = kit.sounds[i];
        out += i == 0 ? "[" : ",[";
        out += s.play ? "\"play\"," : "\"stop\",";
        AppendJsonString(out, kit.PathOf(s.sound));
        if (s.play) {
            out += ',';
            AppendInt(out, s.playType);
        }
        out += ']';
    }
    out += ']';

    Key(out, "texts");
    out += '[';
    for (size_t i = 0; i < kit.texts.size(); i++) {
        const TextRecord& t = kit.texts[i];
        out += i == 0 ? "[" : ",[";
        AppendInt(out, t.x);
        out += ',';
        AppendInt(out, t.y);
        out += ',';
        AppendJsonString(out, t.text);
        out += ']';
    }
    out += ']';
    Key(out, "draws");
    AppendInt(out, static_cast<long long>(kit.draws.size()));

    // The play state, as it stands after the pass's update.
    Key(out, "frameCount");
    AppendInt(out, p.play.clock.FrameCount);
    Key(out, "yearPhase");
    AppendInt(out, p.play.clock.YearPhase);
    Key(out, "monthIndex");
    AppendInt(out, p.play.clock.MonthIndex);
    Key(out, "credits");
    AppendInt(out, p.play.credits.CreditCount);
    Key(out, "creditTens");
    AppendInt(out, p.play.board.CreditTens);
    Key(out, "creditUnits");
    AppendInt(out, p.play.board.CreditUnits);
    Key(out, "player");
    out += '[';
    AppendInt(out, p.play.player.PlayerX);
    out += ',';
    AppendInt(out, p.play.player.PlayerY);
    out += ']';
    Key(out, "cell");
    AppendInt(out, p.play.player.AnimationCell);
    Key(out, "hitState");
    AppendInt(out, p.play.collisions.HitState);
    Key(out, "hitTimer");
    AppendInt(out, p.play.collisions.HitTimer);

    int liveShots = 0;
    for (const PlayerShot& s : p.play.shots.PlayerShotPool) {
        liveShots += s.active == 1 ? 1 : 0;
    }
    Key(out, "shots");
    AppendInt(out, liveShots);

    Key(out, "items");
    out += '[';
    bool first = true;
    for (int i = 0; i < kItemCapacity; i++) {
        const CreditItem& item = p.play.items.CreditItemPool[i];
        if (item.active != 1) {
            continue;
        }
        out += first ? "[" : ",[";
        first = false;
        AppendInt(out, i);
        out += ',';
        AppendDouble(out, item.x);
        out += ',';
        AppendDouble(out, item.y);
        out += ']';
    }
    out += ']';

    Key(out, "enemies");
    out += '[';
    first = true;
    for (int i = 0; i < kEnemyCapacity; i++) {
        const Enemy& e = p.play.enemies.EnemyPool[i];
        if (e.active != 1) {
            continue;
        }
        out += first ? "[" : ",[";
        first = false;
        AppendInt(out, i);
        out += ',';
        AppendDouble(out, e.x);
        out += ',';
        AppendDouble(out, e.y);
        for (const int value : {e.age, e.hitPoints, e.facing, e.cell}) {
            out += ',';
            AppendInt(out, value);
        }
        out += ']';
    }
    out += ']';

    Key(out, "groups");
    out += '[';
    first = true;
    long long liveBullets = 0;
    for (int g = 0; g < kShotGroupCapacity; g++) {
        const ShotGroup& group = p.play.groups.ShotGroupPool[g];
        if (group.state == GroupFree) {
            continue;
        }
        int live = 0;
        for (const Bullet& b : group.bullets) {
            live += b.active == 1 ? 1 : 0;
        }
        liveBullets += live;
        out += first ? "[" : ",[";
        first = false;
        for (const int value : {g, group.state, group.frame}) {
            AppendInt(out, value);
            out += ',';
        }
        AppendInt(out, live);
        out += ']';
    }
    out += ']';
    Key(out, "bullets");
    AppendInt(out, liveBullets);
    out += "}\n";
}
