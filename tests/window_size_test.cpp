// The window's size and the whole screen: --scale and --fullscreen on the command line,
// where the 640 x 480 frame goes on screens of many sizes, and Alt+Enter / F11 in the
// real kit under SDL's invisible "dummy" video driver (whose one screen is 1024 x 768).

#include "main/game_options.h"
#include "platform/raster/letterbox.h"
#include "platform/sdl/sdl_kit.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include "test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---- Options --------------------------------------------------------------------------

TEST(WindowOptions, ScaleAndFullscreenOnTheCommandLine) {
    // An expectation that starts with "error: " marks a command line that must be refused; the
    // rest of it only has to occur somewhere in the message. Anything else is the accepted result,
    // so "3 1" means scale 3 with the whole screen on.
    struct Case {
        std::vector<std::string> args;
        const char* parsed;  // "scale fullscreen", or "error: PART"
    };
    // The last --scale wins, so 2 then 5 gives 5. --scale takes the next argument whatever it
    // looks like, which is why "--scale --fullscreen" is refused with '--fullscreen' as the bad
    // value instead of turning the whole screen on.
    const Case cases[] = {
        {{}, "1 0"},
        {{"--scale", "1"}, "1 0"},
        {{"--scale", "2"}, "2 0"},
        {{"--scale", "8"}, "8 0"},
        {{"--fullscreen"}, "1 1"},
        {{"--scale", "3", "--fullscreen"}, "3 1"},
        {{"--fullscreen", "--scale", "4", "--record", "run.replay"}, "4 1"},
        {{"--scale", "2", "--scale", "5"}, "5 0"},
        {{"--scale", "0"}, "error: --scale needs a number from 1 to 8, not '0'"},
        {{"--scale", "9"}, "error: --scale needs a number from 1 to 8, not '9'"},
        {{"--scale", "x"}, "error: not 'x'"},
        {{"--scale", "-1"}, "error: not '-1'"},
        {{"--scale", "22"}, "error: not '22'"},
        {{"--scale", "2x"}, "error: not '2x'"},
        {{"--scale", ""}, "error: not ''"},
        {{"--scale", "--fullscreen"}, "error: not '--fullscreen'"},
        {{"--fullscreen", "--scale"}, "error: --scale needs a number from 1 to 8"},
        {{"--scale=2"}, "error: unknown option '--scale=2'"},
        {{"--full-screen"}, "error: unknown option '--full-screen'"},
        {{"2"}, "error: unknown option '2'"},
    };
    for (const Case& c : cases) {
        // The pointers lead into the strings of the case itself, which outlive the call. The first
        // entry stands for the program's name, as in a real argv.
        std::vector<const char*> argv{"porukaton"};
        std::string shown;
        for (const std::string& a : c.args) {
            argv.push_back(a.c_str());
            shown += "'" + a + "' ";
        }
        SCOPED_TRACE(shown);
        // Fresh options for each case, so the empty command line shows the defaults and no case
        // inherits a setting from the one before.
        GameOptions options;
        std::string error;
        const std::string want = c.parsed;
        if (ParseGameOptions(static_cast<int>(argv.size()), argv.data(), options, error)) {
            EXPECT_EQ(std::to_string(options.scale) + " " + std::to_string(options.fullscreen), want);
        } else {
            // rfind with position 0 matches only at the start. The assertion has to end the test
            // here: an expectation such as "1 0" is shorter than 7 characters, and substr(7) below
            // would throw.
            ASSERT_EQ(want.rfind("error: ", 0), 0u) << "refused: " << error;
            EXPECT_NE(error.find(want.substr(7)), std::string::npos) << error;
        }
    }
}

// The game itself ends a bad command line with its usage on stderr and exit code 2,
// before it opens any window.
TEST(WindowOptions, BadCommandLinesEndTheGameWithItsUsage) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("window_options_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const char* const commands[] = {"--scale 0", "--scale 9", "--scale x",
                                    "--scale",   "--bigger",  "--fullscreen yes"};
    for (const char* args : commands) {
        SCOPED_TRACE(args);
        // The shell splits each entry into arguments, so "--scale 0" arrives as two. If the game
        // accepted the line and kept running, timeout would end it after 20 seconds with its own
        // exit code, 124, and the check for 2 would fail.
        const CommandOutcome r = RunCaptured(
            "cd '" + folder.string() +
                "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 20 '" PORUKATON_GAME_PATH "' " +
                args,
            folder.string());
        ASSERT_NE(r.code, -1);
        EXPECT_EQ(r.code, 2);
        const std::string& err = r.err;
        EXPECT_EQ(err.rfind("porukaton: ", 0), 0u) << err;
        EXPECT_NE(err.find("usage: porukaton"), std::string::npos) << err;
        EXPECT_NE(err.find("--scale N"), std::string::npos) << err;
        EXPECT_EQ(r.out, "");
    }
    // With an error_code, remove_all reports a failure instead of throwing, so a folder that can't
    // be deleted doesn't fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// ---- Where the frame goes -------------------------------------------------------------

TEST(PictureFit, LargestWholeScaleCentredOnEveryScreen) {
    struct Case {
        int width, height;
        PictureFit fit;
    };
    // The smaller of the two whole quotients decides: 1920 x 1080 gives 3 across and 2 down, so
    // scale 2, with (1920 - 1280) / 2 = 320 and (1080 - 960) / 2 = 60 as the corner. Scale 0 marks
    // a frame that had to shrink, with fractions dropped: 639 wide gives 639 * 3 / 4 = 479 rows. A
    // screen without area gives all zeros.
    const Case cases[] = {
        {640, 480, {1, 0, 0, 640, 480}},
        {1280, 960, {2, 0, 0, 1280, 960}},      // a 2x window
        {5120, 3840, {8, 0, 0, 5120, 3840}},    // an 8x window
        {1920, 1080, {2, 320, 60, 1280, 960}},  // x3 would need 1440 rows
        {1366, 768, {1, 363, 144, 640, 480}},
        {800, 600, {1, 80, 60, 640, 480}},
        {1024, 768, {1, 192, 144, 640, 480}},
        {1280, 1024, {2, 0, 32, 1280, 960}},
        {2560, 1440, {3, 320, 0, 1920, 1440}},
        {3840, 2160, {4, 640, 120, 2560, 1920}},  // height decides: x5 needs 2400 rows
        {1080, 1920, {1, 220, 720, 640, 480}},    // a screen turned on its side
        {1919, 1439, {2, 319, 239, 1280, 960}},   // one pixel short of x3 each way
        {1281, 961, {2, 0, 0, 1280, 960}},        // an odd pixel left over goes right and down
        {639, 480, {0, 0, 0, 639, 479}},          // smaller: shrunk to the width, 4:3 kept
        {640, 479, {0, 1, 0, 638, 479}},          // smaller: shrunk to the height
        {320, 240, {0, 0, 0, 320, 240}},
        {400, 400, {0, 0, 50, 400, 300}},
        {0, 0, {0, 0, 0, 0, 0}},
        {-5, 480, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const PictureFit got = FitPicture(c.width, c.height);
        EXPECT_EQ(got.scale, c.fit.scale);
        EXPECT_EQ(got.x, c.fit.x);
        EXPECT_EQ(got.y, c.fit.y);
        EXPECT_EQ(got.width, c.fit.width);
        EXPECT_EQ(got.height, c.fit.height);
        if (got.scale >= 1) {
            EXPECT_EQ(got.width, 640 * got.scale);
            EXPECT_EQ(got.height, 480 * got.scale);
        }
        // The limit is raised to 0 because a width of -5 yields an empty picture at 0, which would
        // otherwise count as sticking out.
        EXPECT_LE(got.x + got.width, std::max(c.width, 0));
        EXPECT_LE(got.y + got.height, std::max(c.height, 0));
    }
}

// ---- The real kit ---------------------------------------------------------------------

class KitOnDummyScreen : public ::testing::Test {
protected:
    // SDL reads these variables when its video and audio start, so they must be set before a test
    // calls InitKit. The 1 replaces a value already in the environment.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
    }

    static SdlKitOptions Options(int scale, bool fullscreen) {
        SdlKitOptions options;
        options.scale = scale;
        options.fullscreen = fullscreen;
        options.paced = false;
        return options;
    }
};

// The modifiers travel in the event alone; SDL's own record of held keys is not changed. Fields
// not set here stay zero.
SDL_Event KeyDown(SDL_Keycode key, Uint16 mod, Uint8 repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    return e;
}

// The flip comes after the messages so that ShownPicture is read once a frame has been shown in
// the new mode. No key release is ever sent; only the repeat flag tells a held key from a new
// press. A failed assertion leaves this helper, not the test that called it.
void Press(SdlKit& kit, SDL_Keycode key, Uint16 mod, Uint8 repeat = 0) {
    SDL_Event e = KeyDown(key, mod, repeat);
    SDL_PushEvent(&e);
    ASSERT_EQ(kit.ProcessMessages(), 0);
    ASSERT_EQ(kit.FlipScreen(), 0);
}

// One string per picture lets a single comparison cover all five numbers and print them together
// when it fails.
std::string Describe(const PictureFit& f) {
    return std::to_string(f.scale) + "x at " + std::to_string(f.x) + "," + std::to_string(f.y) + " " +
           std::to_string(f.width) + "x" + std::to_string(f.height);
}

TEST_F(KitOnDummyScreen, AltEnterAndF11SwitchTheWholeScreenAndNothingElse) {
    SdlKit kit(Options(1, false));
    kit.SetWindowedMode(1);  // as the game does at every start
    ASSERT_EQ(kit.InitKit(), 0);
    kit.ClearScreen();
    kit.LogText("the frame the game drew\n");  // written over the frame at every flip
    ASSERT_EQ(kit.FlipScreen(), 0);
    // Every third pixel both ways, 214 x 160 samples, is kept to compare with the frame after all
    // the switches.
    std::vector<uint32_t> frame;
    for (int y = 0; y < 480; y += 3) {
        for (int x = 0; x < 640; x += 3) {
            frame.push_back(kit.ReadPixel(x, y));
        }
    }
    // If every sample were 0, the comparison at the end would hold even for a frame that had been
    // wiped.
    ASSERT_NE(std::count(frame.begin(), frame.end(), 0u), static_cast<long>(frame.size())) << "nothing drawn";
    EXPECT_FALSE(kit.Fullscreen());
    EXPECT_EQ(Describe(kit.ShownPicture()), "1x at 0,0 640x480");

    struct Step {
        const char* name;
        SDL_Keycode key;
        Uint16 mod;
        Uint8 repeat;
        bool fullscreen;  // after the press
    };
    // The steps share one kit, so each expected state builds on the step before and the order
    // matters. "Z" expects the whole screen only because F11 turned it on, and Ctrl+Enter expects
    // the window that keypad Enter brought back.
    const Step steps[] = {
        {"Enter alone", SDLK_RETURN, KMOD_NONE, 0, false},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, 0, true},
        {"Alt+Enter held (key repeat)", SDLK_RETURN, KMOD_LALT, 1, true},
        {"Alt+Enter again", SDLK_RETURN, KMOD_RALT, 0, false},
        {"F11", SDLK_F11, KMOD_NONE, 0, true},
        {"F11 held", SDLK_F11, KMOD_NONE, 1, true},
        {"Z", SDLK_z, KMOD_NONE, 0, true},
        {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_LALT, 0, false},
        {"Ctrl+Enter", SDLK_RETURN, KMOD_LCTRL, 0, false},
        {"Alt+F11", SDLK_F11, KMOD_LALT, 0, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Press(kit, s.key, s.mod, s.repeat);
        EXPECT_EQ(kit.Fullscreen(), s.fullscreen);
        // The dummy screen is 1024 x 768: fullscreen centres the frame 1x on black.
        EXPECT_EQ(Describe(kit.ShownPicture()), s.fullscreen ? "1x at 192,144 640x480" : "1x at 0,0 640x480");
    }
    // The frame the game drew is untouched by the switches.
    std::vector<uint32_t> after;
    // The same points in the same order as before the switches, so the two lists can be compared
    // directly. The last step leaves the whole screen on, so ReadPixel must count from the frame's
    // corner, not the screen's.
    for (int y = 0; y < 480; y += 3) {
        for (int x = 0; x < 640; x += 3) {
            after.push_back(kit.ReadPixel(x, y));
        }
    }
    EXPECT_EQ(after, frame);
    kit.EndKit();
}

TEST_F(KitOnDummyScreen, StartsOnTheWholeScreenWhenAskedEvenThoughTheGameAsksForAWindow) {
    SdlKit kit(Options(1, true));
    // Asking for a window before InitKit must not override the fullscreen option; without this
    // call the test would only show that the option works by itself.
    kit.SetWindowedMode(1);
    ASSERT_EQ(kit.InitKit(), 0);
    ASSERT_EQ(kit.FlipScreen(), 0);
    EXPECT_TRUE(kit.Fullscreen());
    EXPECT_EQ(Describe(kit.ShownPicture()), "1x at 192,144 640x480");
    Press(kit, SDLK_F11, KMOD_NONE);
    EXPECT_FALSE(kit.Fullscreen());
    EXPECT_EQ(Describe(kit.ShownPicture()), "1x at 0,0 640x480");
    kit.EndKit();
}

TEST_F(KitOnDummyScreen, AWindowTooBigForTheScreenGetsTheLargestScaleThatFits) {
    // 2 x 640 x 480 does not fit 1024 x 768.
    for (int scale : {2, 8}) {
        SCOPED_TRACE(scale);
        // A new kit for each scale, ended before the next begins, so the second size doesn't
        // depend on the first.
        SdlKit kit(Options(scale, false));
        ASSERT_EQ(kit.InitKit(), 0);
        ASSERT_EQ(kit.FlipScreen(), 0);
        EXPECT_FALSE(kit.Fullscreen());
        // 1024 / 640 and 768 / 480 both give 1, so scales 2 and 8 each come down to 1. The corner
        // at 0,0 tells this from the whole screen, where the same picture sits at 192,144.
        EXPECT_EQ(Describe(kit.ShownPicture()), "1x at 0,0 640x480");
        kit.EndKit();
    }
}

}  // namespace
