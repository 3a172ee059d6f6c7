#include "main/launch.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/program.h"
#include "platform/sdl_kit.h"

namespace {

const char* const kUsage =
    "usage: porukaton [--help] [--version]\n"
    "A vertical shoot-'em-up: collect exactly 48 credits within the school year.\n"
    "Run it in the folder that holds the game's 'イラスト' and 'サウンド' folders.\n"
    "Controls: arrow keys move, Z shoots and confirms, X quits on the title screen.\n";

}  // namespace

int RunGame(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("porukaton %s\n", PORUKATON_VERSION);
            return 0;
        }
        std::fprintf(stderr, "porukaton: unknown option '%s'\n%s", argv[i], kUsage);
        return 2;
    }
    SdlKit kit{SdlKitOptions{}};
    const auto program = std::make_unique<Program>(kit);
    return RunProgram(*program);
}
