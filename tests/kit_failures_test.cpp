// What the player sees when the machine lets the game down: a frame that cannot be
// shown ends the run with exit code 1 and a message (closing the window stays 0), and
// asset files that are not ordinary files of a sane size (a pipe, an endless device,
// a picture that asks for gigabytes) are left out at once with one line each, in the
// real kit and the headless kit alike.

#include <sys/stat.h>

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/program.h"
#include "forwarding_kit.h"
#include "platform/headless/headless_kit.h"
#include "platform/sdl/sdl_kit.h"
#include "replay/replay_text.h"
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
        "porukaton: cannot use the sound 'サウンド/タイトル/OP 用　改　ミカリオ  kari.mp3' (it is a FIFO (a "
        "named pipe), not a regular file); it is left out\n",
        "porukaton: cannot use the sound 'サウンド/メニュー画面/決定音.WAV' (it is a device, not a regular "
        "file); it is left out\n",
    };
    for (const char* line : lines) {
        EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    }
}

// The header of a WAV file of 8-bit mono samples at 8 kHz holding `bytes` of them.
std::string SlowWaveHeader(uint32_t bytes) {
    std::string header = "RIFF";
    const auto little = [&header](uint32_t v, int count) {
        for (int i = 0; i < count; i++) {
            header += static_cast<char>((v >> (8 * i)) & 0xff);
        }
    };
    little(36 + bytes, 4);
    header += "WAVEfmt ";
    little(16, 4);
    little(1, 2);     // plain samples
    little(1, 2);     // one channel
    little(8000, 4);  // a second's frames
    little(8000, 4);  // a second's bytes
    little(1, 2);     // a frame's bytes
    little(8, 2);     // a sample's bits
    header += "data";
    little(bytes, 4);
    return header;
}

// What the limits let through and what lies beyond them: the largest picture the
// header check takes, a sound of a few minutes too many, a broken picture and a broken
// MP3 file. The game leaves out what it cannot hold, with one line of its own each and
// no line of a library's, and stays within its memory bound.
TEST(BoundedAssets, TheGameHoldsWhatItTakesWithinItsMemoryAndSaysOneLineForTheRest) {
    AssetFolder assets;
    const auto in = [&assets](const std::string& name) { return assets.Path() + "/" + name; };
    // The largest picture a header may ask for, as the title's background.
    SDL_Surface* large = SDL_CreateRGBSurfaceWithFormat(0, 4096, 4096, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(large, nullptr);
    SDL_FillRect(large, nullptr, 0xff336699u);
    ASSERT_EQ(IMG_SavePNG(large, in(kTitlePicture).c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(large);
    // 60 MB of 8 kHz samples: two hours, some 1.3 GB in the mixer's format.
    const uint32_t samples = 60u << 20;
    std::ofstream(in(kConfirmSound), std::ios::binary | std::ios::trunc) << SlowWaveHeader(samples);
    fs::resize_file(in(kConfirmSound), 44 + samples);  // sparse: nothing on the disk
    // MP3 frame headers with nothing sound after them, 9.9 s of them: a track that short is
    // decoded whole while the game loads it, where the decoder's own complaints are held
    // back. (A longer one streams, and libmpg123 then prints its complaints from the audio
    // thread whenever it meets the bad frames, which the game cannot hold back.)
    std::string mp3;
    for (int i = 0; i < 380; i++) {
        mp3.append("\xff\xfb\x90\x64", 4);
        mp3.append(413, static_cast<char>(i * 37));
    }
    std::ofstream(in(kTitleMusic), std::ios::binary | std::ios::trunc) << mp3;
    WriteQuittingReplay(in("quits.replay"));

    const std::string command =
        "cd '" + assets.Path() +
        "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 '" PORUKATON_GAME_PATH
        "' --no-settings --replay quits.replay >out.txt 2>err.txt";
    const MeasuredOutcome r = RunMeasured(command);
    const std::string err = ReadFile(in("err.txt"));
    EXPECT_EQ(r.code, 0) << err;
    EXPECT_NE(err.find("porukaton: cannot use the sound 'サウンド/メニュー画面/決定音.WAV' (a sound of 7864 "
                       "seconds, longer than the 180 the game holds in memory); it is left out\n"),
              std::string::npos)
        << err;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("porukaton: ", 0), 0u) << "a line not the game's: " << line;
    }
    if (kUnderSanitizer) {
        std::printf("(peak memory not measured under AddressSanitizer)\n");
    } else {
        EXPECT_LT(r.peakBytes, 256ll << 20) << "peak " << (r.peakBytes >> 20) << " MB";
        std::printf("the game with the largest picture and a refused long sound: peak %lld MB\n",
                    r.peakBytes >> 20);
    }
    // A PNG whose header is sound and whose pixels are not: the game's line, not libpng's.
    const std::string png = ReadFile(in(kTitlePicture));
    std::ofstream(in(kTitlePicture), std::ios::binary | std::ios::trunc)
        << png.substr(0, 41) << std::string(4096, '\x5a');
    EXPECT_EQ(RunMeasured(command).code, 0);
    const std::string broken = ReadFile(in("err.txt"));
    EXPECT_NE(broken.find("porukaton: cannot use the picture '" + kTitlePicture + "' ("), std::string::npos)
        << broken;
    EXPECT_EQ(broken.find("libpng"), std::string::npos) << broken;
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
