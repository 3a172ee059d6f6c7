#pragma once

// The real kit: a window, sound and input through SDL2 and its image, mixer
// and ttf libraries. Pictures are drawn by the kit's own rasteriser into a
// 640 x 480 frame in memory (platform/raster/raster.h), which FlipScreen hands to
// SDL's renderer and then holds to 60 frames per second.

#include "platform/kit.h"
#include "platform/raster/letterbox.h"
#include "shell/runs_pages.h"
#include "shell/settings_file.h"
#include "shell/touch_controls.h"

#include <cstdint>
#include <memory>
#include <string>

struct SdlKitOptions {
    int scale = 1;  // 1 to 8: the window is scale times 640 x 480, the picture enlarged without smoothing
    bool fullscreen = false;   // start on the whole screen, the picture enlarged by whole numbers and centred
    bool paced = true;         // false: FlipScreen never waits (benchmarks and tests)
    GameSettings settings;     // the settings file's: volumes, keys (the window's come from the two above)
    std::string settingsPath;  // where the pause menu writes a changed setting; empty: nowhere
    RunsPages runs;            // the pause menu's records and kept replays (their data folder)
    // false: the pace of earlier versions, kept to compare against: the input is
    // read right after the retrace, and the last stretch before a timed frame spun.
    bool lateInput = true;
    // Presenting waits for a retrace of a pretend 60 Hz display, on the kit's
    // clock, as a display's retrace would: the retrace pace where no display
    // has one (a virtual X server), for benchmarks.
    bool simulatedRetrace = false;
    // Says whether a file the game asks for is still on its way (a browser's page
    // downloads the play scene's files and the music while the title shows); null:
    // every file is at hand. Such a file gets its handle at once and is read when it
    // arrives (WaitsForFiles).
    bool (*fileOnItsWay)(const char* path) = nullptr;
};

struct SdlKitState;

class SdlKit : public Kit {
public:
    explicit SdlKit(const SdlKitOptions& options = SdlKitOptions{});
    ~SdlKit() override;
    SdlKit(const SdlKit&) = delete;
    SdlKit& operator=(const SdlKit&) = delete;

    int SetLogFileEnabled(int enabled) override;
    int SetWindowTitle(const char* title) override;
    int SetWindowedMode(int windowed) override;
    int InitKit() override;
    int SetDrawTarget(int target) override;
    int FlipScreen() override;
    int ProcessMessages() override;
    int ClearScreen() override;
    int EndKit() override;

    int ReadAllKeys(char keys[256]) override;
    int ReadPadButtons(int inputType) override;
    int LogText(const char* text) override;

    int LoadImage(const char* path, int flag) override;
    int LoadImageGrid(const char* path, int count, int across, int down, int width, int height, int* handles,
                      int flag) override;
    int DrawImage(int x, int y, int image, int transparent) override;
    int DrawImageRotatedF(float cx, float cy, double scale, double angle, int image, int transparent,
                          int mirror) override;
    int SetDrawFilter(int mode) override;

    int CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet, int edgeSize,
                           int italic, int handle) override;
    unsigned MakeColor(int red, int green, int blue) override;
    int DrawTextWithFont(int x, int y, const char* text, unsigned color, int font, unsigned edgeColor,
                         int vertical) override;

    int LoadSound(const char* path, int buffers, int shared) override;
    int PlaySound(int sound, int playType, int fromStart) override;
    int StopSound(int sound) override;

    int RandomInt(int max) override;

    // For the frame loop (platform/frame_loop.h), before each pass: takes the queued
    // events and says whether the game stands still (its window minimised or without
    // the focus, its page hidden, the pause menu open), showing the menu meanwhile.
    // ProcessMessages takes the events that come during a pass and never waits.
    bool HoldsStill();
    // Shows the frame drawn so far at once: a browser shows its canvas when the
    // page's callback returns, so the newest picture goes there without waiting
    // for the next FlipScreen.
    void ShowLatestFrame();
    // Reads the files that were on their way and have arrived since, and starts
    // the sounds played before their data was there. True while a picture the game
    // has loaded is still on its way: the host then runs no pass, and the frame
    // drawn without the picture is never shown.
    bool WaitsForFiles();

    // The assists the player has chosen (shell/game_speed.h, shell/toggled_fire.h):
    // the game's speed in per cent now, for the frame loop and for a replay to note,
    // and the slowest it has been since InitKit (a run played at full speed throughout
    // gives 100), for records that keep assisted runs apart.
    int GameSpeed() const;
    int SlowestGameSpeed() const;
    // Touch, where the host reads it (a browser's page, platform/sdl/sdl_kit_touch.cpp):
    // where the page shows the controls, each change of a touch point on the page
    // (page pixels), the loss of every touch, and a tap on the picture (picture pixels).
    void SetTouchLayout(const TouchLayout& layout);
    void TouchChanged(TouchPhase phase, int id, float x, float y);
    void ReleaseTouches();
    void TapPicture(float x, float y);
    // The records the pause menu's records page shows.
    void ShowRecords(const RunRecords& records);
    // Draws a loaded picture unturned, centred on (cx, cy), see-through: its pixels
    // weigh `alpha` (0 to 256) of what they would. For what the shell draws over the
    // game's picture (a ghost); the game itself never calls it.
    int DrawImageFaded(float cx, float cy, int image, int alpha);
    // The same picture's shape in one colour, see-through, with a solid rim
    // (platform/raster/raster.h's BlitRasterOutlined; colours 0xRRGGBB).
    int DrawImageOutlined(float cx, float cy, int image, unsigned fill, int alpha, unsigned edge);
    // A box of one colour (0xRRGGBB) over the picture, for what the shell draws over the
    // game's (a card's panel, the theatre's band); the game itself never calls it.
    int FillBox(int x, int y, int width, int height, unsigned color);
    // How wide `text` is drawn with `font` (picture pixels, with its outline); 0 for none.
    int TextWidth(const char* text, int font) const;
    // Puts `text` on the desktop's clipboard (a run's link to share). False where there is none.
    bool CopyText(const std::string& text);
    // The player's key bindings, for the shell's hints that name them.
    KeyBindings Bindings() const;
    // The player has the high-contrast assist on (the pause menu's setting).
    bool HighContrast() const;
    // The kept replay the player chose to watch in the pause menu, or the replay file
    // dropped on the window (either then ended the run as the window's closing does);
    // "" for none.
    std::string ChosenReplay() const;
    // The same, given up: the window stays open for the next run, which plays it.
    std::string TakeChosenReplay();
    // The chosen replay is to be raced as a ghost in a new game, not watched; given up
    // (ask before TakeChosenReplay).
    bool TakeRaceChosen();
    // The theatre's "race this run": the run ends as by the window's closing, and the
    // replay at `path` is raced in a new game (not in a browser, whose page runs one run).
    void ChooseRace(const std::string& path);
    // The player chose Restart in the pause menu (which then ended the run as the
    // window's closing does): a new game is to start at once.
    bool RestartChosen() const;
    // The same, given up: the window stays open for the new game.
    bool TakeRestart();
    // Shows the player a message over the window (once it is on standard error); the
    // game goes on when the box is closed.
    void ShowMessage(const std::string& text);

    // For tests and benchmarks.
    // The back buffer's pixel as 0xRRGGBB; 0 outside the screen or before InitKit.
    uint32_t ReadPixel(int x, int y) const;
    // How many plays of the sound sound now.
    int CountSoundPlays(int sound) const;
    // SDL's name of the renderer that shows the frames ("software", "opengl", ...).
    const char* RendererName() const;
    // True while presenting waits for a 60 Hz display's retrace instead of the kit's timer.
    bool PacedByRetrace() const;
    // True while the window covers the whole screen.
    bool Fullscreen() const;
    // Where the last frame went in the window, in the window's pixels.
    PictureFit ShownPicture() const;
    // When the last picture was presented (for a retrace, when it was shown), in
    // seconds of std::chrono::steady_clock.
    double LastPresentSeconds() const;

private:
    std::unique_ptr<SdlKitState> state;
};
