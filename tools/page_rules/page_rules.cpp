// Writes the page's copy of the game's numbers (rules.js, read by web/*.js and the web
// checks) from src/core/game_numbers.h, so that the page never types them:
//
//   porukaton-page-rules OUT.js
//
// The browser build makes it (CMake's page-rules target) and scripts/build-web.sh puts
// it in the site beside the page's other scripts.

#include <cstdio>
#include <string>

#include "core/game_numbers.h"

namespace {

struct Number {
    const char* name;
    int value;
};

constexpr Number kNumbers[] = {
    {"sceneTitle", SceneNumber(SceneId::SceneTitle)},
    {"scenePlay", SceneNumber(SceneId::ScenePlay)},
    {"sceneEnding", SceneNumber(SceneId::SceneEnding)},
    {"sceneGameOver", SceneNumber(SceneId::SceneGameOver)},
    {"yearRunning", YearRunning},
    {"framesPerMonth", kFramesPerMonth},
    {"framesPerYear", kFramesPerYear},
    {"creditsToClear", kCreditsToClear},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: porukaton-page-rules OUT.js\n");
        return 2;
    }
    std::string text =
        "// The game's numbers, from src/core/game_numbers.h: made by porukaton-page-rules when\n"
        "// the page is built, never written by hand.\n"
        "\"use strict\";\n"
        "globalThis.porukatonRules = Object.freeze({\n";
    for (const Number& number : kNumbers) {
        text += "  " + std::string(number.name) + ": " + std::to_string(number.value) + ",\n";
    }
    text += "});\n";
    std::FILE* out = std::fopen(argv[1], "wb");
    bool written = out != nullptr && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out != nullptr) {
        written = std::fclose(out) == 0 && written;
    }
    if (!written) {
        std::fprintf(stderr, "porukaton-page-rules: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
