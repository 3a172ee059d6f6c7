#pragma once

// What the game tests share: the files of test_files.h, and readable descriptions of what
// the headless kit recorded in the last pass.

#include <cstdio>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/program.h"
#include "platform/headless/headless_kit.h"
#include "test_files.h"

// Each play and stop of the last pass, in call order: "play PATH TYPE" or "stop PATH".
inline std::vector<std::string> SoundsOf(const HeadlessKit& kit) {
    std::vector<std::string> out;
    for (const SoundRecord& s : kit.sounds) {
        out.push_back(s.play ? "play " + kit.PathOf(s.sound) + " " + std::to_string(s.playType)
                             : "stop " + kit.PathOf(s.sound));
    }
    return out;
}

// Each text of the last pass, in call order: "X,Y TEXT".
inline std::vector<std::string> TextsOf(const HeadlessKit& kit) {
    std::vector<std::string> out;
    for (const TextRecord& t : kit.texts) {
        out.push_back(std::to_string(t.x) + "," + std::to_string(t.y) + " " + t.text);
    }
    return out;
}

// Each draw of the last pass, in call order: "PATH X,Y T" with T the transparency flag.
inline std::vector<std::string> DrawsOf(const HeadlessKit& kit) {
    std::vector<std::string> out;
    for (const DrawRecord& d : kit.draws) {
        char where[64];
        std::snprintf(where, sizeof where, " %g,%g %d", static_cast<double>(d.x), static_cast<double>(d.y),
                      d.transparent);
        out.push_back(kit.PathOf(d.image) + where);
    }
    return out;
}

inline int CountLoads(const HeadlessKit& kit, const std::string& path) {
    int count = 0;
    for (const HeadlessKit::LoadRecord& load : kit.loads) {
        count += load.path == path ? 1 : 0;
    }
    return count;
}
