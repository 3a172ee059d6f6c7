// What the player sees when the machine lets the game down: a frame that cannot be
// shown ends the run with exit code 1 and a message (closing the window stays 0), and
// asset files that are not ordinary files of a sane size (a pipe, an endless device,
// a picture that asks for gigabytes) are left out at once with one line each, in the
// real kit and the headless kit alike.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/program.h"
#include "forwarding_kit.h"
#include "platform/headless/headless_kit.h"
#include "platform/sdl/sdl_kit.h"
#include "replay/replay_file.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// The headless kit, but presenting or clearing fails from pass `failAt` on, or the
// window is closed then.
class FailingKit final : public ForwardingKit {
public:
    enum class Failure { Present, Clear, Close };
    FailingKit(HeadlessKit& headless, Failure what, int at)
        : ForwardingKit(headless), failure(what), failAt(at) {}

    int FlipScreen() override { return Failing(Failure::Present) ? -1 : ForwardingKit::FlipScreen(); }
    int ProcessMessages() override {
        passes += 1;
        return Failing(Failure::Close) ? -1 : ForwardingKit::ProcessMessages();
    }
    int ClearScreen() override { return Failing(Failure::Clear) ? -1 : ForwardingKit::ClearScreen(); }

    int passes = 0;

private:
    bool Failing(Failure what) const { return failure == what && passes >= failAt; }

    Failure failure;
    int failAt;
};

TEST(KitFailures, AFrameThatCannotBeShownOrClearedEndsTheRunWithOne) {
    struct Case {
        const char* name;
        FailingKit::Failure failure;
        int code;
    };
    const Case cases[] = {
        {"present", FailingKit::Failure::Present, 1},
        {"clear", FailingKit::Failure::Clear, 1},
        {"window closed", FailingKit::Failure::Close, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessKit headless(1, "");
        FailingKit kit(headless, c.failure, 30);
        const auto program = std::make_unique<Program>(kit);
        EXPECT_EQ(RunProgram(*program), c.code);
        EXPECT_GE(kit.passes, 30);
        EXPECT_LE(kit.passes, 31);
    }
}

TEST(KitFailures, TheRealKitSaysWhyAFrameCannotBeShown) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    SdlKit kit;
    testing::internal::CaptureStderr();
    EXPECT_NE(kit.InitKit(), 0);
    EXPECT_NE(kit.FlipScreen(), 0);
    EXPECT_NE(kit.ClearScreen(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(said.find("porukaton: cannot show the frame (the game window is not open); the game ends\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("porukaton: cannot clear the frame (the game window is not open); the game ends\n"),
              std::string::npos)
        << said;
}

// The first bytes of a PNG file that asks for a picture of the given size.
std::string PngAsking(uint32_t width, uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((v >> shift) & 0xff);
        }
    }
    return bytes + std::string("\x08\x06\0\0\0", 5) + std::string(2 << 20, '\0');
}

// Every file of the pack is a stand-in, and three are hostile.
class HostileAssets : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(In(kTitlePicture), std::ios::binary | std::ios::trunc) << PngAsking(23171, 23171);
        fs::remove(In(kTitleMusic));
        ASSERT_EQ(mkfifo(In(kTitleMusic).c_str(), 0600), 0);
        fs::remove(In(kConfirmSound));
        fs::create_symlink("/dev/zero", In(kConfirmSound));
    }
    std::string In(const std::string& name) const { return assets.Path() + "/" + name; }

    AssetFolder assets;
};

TEST_F(HostileAssets, TheHeadlessKitRefusesThemAtOnce) {
    HeadlessKit kit(1, assets.Path());
    EXPECT_EQ(kit.LoadSound(kTitleMusic.c_str(), 3, -1), kFailureHandle);
    EXPECT_EQ(kit.LoadSound(kConfirmSound.c_str(), 3, -1), kFailureHandle);
    EXPECT_NE(kit.LoadSound(kCancelSound.c_str(), 3, -1), kFailureHandle);
    // It decodes nothing: a picture's header is the real kit's business.
    EXPECT_NE(kit.LoadImage(kTitlePicture.c_str(), 0), kFailureHandle);
}

// A replay in which X on the title in pass 3 ends the game.
void WriteQuittingReplay(const std::string& path) {
    Replay quits;
    quits.seed = 1;
    for (const ReplayFrame f : {ReplayFrame{0, 0}, ReplayFrame{0, 0}, ReplayFrame{kReplayCancel, 0}}) {
        AppendReplayFrame(quits, f);
    }
    std::ofstream(path, std::ios::binary) << WriteReplay(quits);
}

TEST_F(HostileAssets, TheRealGameLeavesThemOutAtOnceAndWithoutGigabytes) {
    WriteQuittingReplay(In("quits.replay"));
#if defined(__SANITIZE_ADDRESS__)
    const std::string memory = "";  // the sanitizer's shadow memory needs the whole address space
#else
    const std::string memory = "ulimit -v 1500000 && ";  // 1.5 GB for the whole process
#endif
    const CommandOutcome r = RunCaptured("cd '" + assets.Path() + "' && " + memory +
                                             "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 30 '" +
                                             PORUKATON_GAME_PATH + "' --replay quits.replay",
                                         assets.Path());
    EXPECT_EQ(r.code, 0) << r.err;
    const char* const lines[] = {
        "porukaton: cannot use the picture 'イラスト/タイトル画面/背景.png' (a picture of 23171 x 23171 "
        "pixels, "
        "larger than the game takes); it is left out\n",
        "porukaton: cannot use the sound 'サウンド/タイトル/OP 用　改　ミカリオ  kari.mp3' (it is not a "
        "regular "
        "file); it is left out\n",
        "porukaton: cannot use the sound 'サウンド/メニュー画面/決定音.WAV' (it is not a regular file); it "
        "is "
        "left out\n",
    };
    for (const char* line : lines) {
        EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    }
}

TEST(MissingFont, WithNoJapaneseFontTheGameSaysWhatToInstall) {
    AssetFolder folder;
    WriteQuittingReplay(folder.Path() + "/quits.replay");
    // A font configuration that lists no fonts at all.
    std::ofstream(folder.Path() + "/fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>"
                                                 << folder.Path() << "/cache</cachedir></fontconfig>\n";
    const CommandOutcome r =
        RunCaptured("cd '" + folder.Path() + "' && FONTCONFIG_FILE='" + folder.Path() +
                        "/fonts.conf' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 30 '" +
                        PORUKATON_GAME_PATH + "' --replay quits.replay",
                    folder.Path());
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string line =
        "porukaton: no installed font has Japanese characters, so the game's words show as boxes; install "
        "one "
        "(on Debian: sudo apt install fonts-vlgothic)\n";
    const size_t first = r.err.find(line);
    EXPECT_NE(first, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(line, first + 1), std::string::npos) << "said more than once: " << r.err;
}

}  // namespace
