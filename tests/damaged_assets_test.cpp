// The real game on the real kit (SDL's dummy video and audio drivers) with a broken
// asset pack: no pack at all, or every file empty, cut short, or random bytes. The
// run goes through the title, a game, both outcome screens and back without a crash;
// whatever cannot be decoded is simply not drawn or played.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/program.h"
#include "platform/portable_random.h"
#include "platform/sdl/sdl_kit.h"
#include "replay/replay.h"
#include "replay/replay_kit.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

enum class Damage { Missing, Empty, Truncated, RandomBytes };

struct DamageCase {
    const char* name;
    Damage damage;
};

std::vector<char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::vector<char>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every file of the generated pack, damaged the same way, in `folder`.
void MakeDamagedPack(const fs::path& folder, Damage damage) {
    PortableRandom random(7);
    for (const char* file : kGameFiles) {
        const std::vector<char> good = ReadBytes(fs::path(PORUKATON_ASSET_DIR) / file);
        ASSERT_FALSE(good.empty()) << "the generated pack lacks " << file;
        std::vector<char> bytes;
        switch (damage) {
        case Damage::Missing: continue;
        case Damage::Empty: break;
        case Damage::Truncated: bytes.assign(good.begin(), good.begin() + good.size() / 2); break;
        case Damage::RandomBytes:
            bytes.resize(good.size());
            for (char& b : bytes) {
                b = static_cast<char>(random.Uniform(255));
            }
            break;
        }
        WriteBytes(folder / file, bytes);
    }
}

class DamagedAssets : public testing::TestWithParam<DamageCase> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder = fs::path(assets.Path());
        fs::remove_all(folder);
        fs::create_directories(folder);
        MakeDamagedPack(folder, GetParam().damage);
        previous = fs::current_path();
        fs::current_path(folder);  // the game reads its files from its working folder
    }
    void TearDown() override { fs::current_path(previous); }

    AssetFolder assets{false};
    fs::path folder;
    fs::path previous;
};

// Runs `count` passes with Z held or not; false once the loop has been left.
bool Passes(Program& p, Replay& replay, int count, bool shot) {
    bool going = true;
    for (int i = 0; i < count && going; i++) {
        AppendReplayFrame(replay, ReplayFrame{shot ? kReplayShot : 0u, 0u});
        going = RunLoopPass(p);
    }
    return going;
}

}  // namespace

TEST_P(DamagedAssets, TheWholeRunGoesOnWithoutTheBrokenFiles) {
    SdlKitOptions options;
    options.paced = false;
    SdlKit sdl(options);
    // The dummy video driver has no keyboard: the buttons come from a replay that the
    // test writes one pass ahead of the game.
    Replay replay;
    ReplayKit kit(sdl, replay, ReplayKit::Mode::Play);
    const auto program = std::make_unique<Program>(kit);
    Program& p = *program;
    ASSERT_EQ(StartUp(p), 0);

    Passes(p, replay, 1, false);
    Passes(p, replay, 1, true);  // title -> play
    Passes(p, replay, 1, false);
    ASSERT_EQ(p.core.scenes.CurrentScene, SceneId::ScenePlay);
    Passes(p, replay, 120, true);  // shoot at the first enemies

    // The year runs out: the game-over screen, then back to the title.
    p.play.clock.FrameCount = 7190;
    Passes(p, replay, 20, false);
    ASSERT_EQ(p.core.scenes.CurrentScene, SceneId::SceneGameOver);
    Passes(p, replay, 1, true);
    Passes(p, replay, 1, false);
    ASSERT_EQ(p.core.scenes.CurrentScene, SceneId::SceneTitle);

    // A second game cleared with 48 credits held: the clear screen, then Z ends the run.
    Passes(p, replay, 1, true);
    Passes(p, replay, 1, false);
    ASSERT_EQ(p.core.scenes.CurrentScene, SceneId::ScenePlay);
    p.play.credits.CreditCount = 48;
    Passes(p, replay, 5, false);
    ASSERT_EQ(p.core.scenes.CurrentScene, SceneId::SceneEnding);
    EXPECT_FALSE(Passes(p, replay, 1, true));
    EXPECT_EQ(p.core.scenes.ExitRequested, 1);
    ShutDown(p);
}

INSTANTIATE_TEST_SUITE_P(Packs, DamagedAssets,
                         testing::Values(DamageCase{"Missing", Damage::Missing},
                                         DamageCase{"Empty", Damage::Empty},
                                         DamageCase{"Truncated", Damage::Truncated},
                                         DamageCase{"RandomBytes", Damage::RandomBytes}),
                         [](const testing::TestParamInfo<DamageCase>& param) { return param.param.name; });
