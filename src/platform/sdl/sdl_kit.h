#pragma once

// The real kit: a window, sound and input through SDL2 and its image, mixer
// and ttf libraries. Pictures are drawn by the kit's own rasteriser into a
// 640 x 480 frame in memory (platform/raster/raster.h), which FlipScreen hands to
// SDL's renderer and then holds to 60 frames per second.

#include "platform/device_events.h"
#include "platform/frame_input.h"
#include "platform/kit.h"
#include "platform/raster/letterbox.h"
#include "platform/raster/raster.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// How loud the music and the effects play: each `music` or `effects` out of `full`.
struct SoundVolumes {
    int music = 1;
    int effects = 1;
    int full = 1;
};

// What the kit hands up, as it happens, to whoever runs it (the host), as plain data;
// any of them may be null. The kit knows nothing of what they do.
struct SdlKitHooks {
    void* context = nullptr;
    // Each device event as it is taken from the queue (ProcessMessages, TakeEvents); true
    // when the host took it: the window does nothing with it.
    bool (*event)(void* context, const DeviceEvent& event) = nullptr;
    // The pass's input for the game, whole, from the device's (the keyboard's keys and
    // the pad's bits, with the presses latched since the last read): ReadAllKeys gives
    // its keys, and the ReadPadButtons after it its bits. Null: the device's.
    void (*input)(void* context, const FrameInput& device, FrameInput& game) = nullptr;
    // The kit is ready (InitKit, once the window and the sound are open), and it ends (EndKit).
    void (*ready)(void* context) = nullptr;
    void (*ended)(void* context) = nullptr;
};

struct SdlKitOptions {
    int scale = 1;  // 1 to 8: the window is scale times 640 x 480, the picture enlarged without smoothing
    bool fullscreen = false;  // start on the whole screen, the picture enlarged by whole numbers and centred
    bool paced = true;        // false: FlipScreen never waits (benchmarks and tests)
    // Seconds from one pass to the next; presenting may wait for the display's retrace
    // only at full speed (60 passes a second).
    double passSeconds = 1.0 / 60.0;
    bool fullSpeed = true;
    bool highContrast = false;  // pictures are drawn with their high-contrast seconds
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

    // What the kit hands up as it happens (the host's hooks).
    void SetHooks(const SdlKitHooks& hooks);
    // Takes the events queued so far, as ProcessMessages does (for the frame loop's
    // held-still question, platform/frame_loop.h); never waits.
    void TakeEvents();
    // Since InitKit and until EndKit.
    bool Ready() const;
    // The window stands still: minimised or without the focus (a window that has never
    // had the focus, with no window manager, runs), or its page hidden.
    bool StandsStill() const;
    bool Minimised() const;
    // The window was closed (or the run is to end as by its closing: RequestClose);
    // ProcessMessages then fails. Reopen takes that back, for a next run in this window.
    bool Closed() const;
    void RequestClose();
    void Reopen();
    // The pace starts afresh from now (after the game stood still).
    void RestartPace();
    // Shows the frame drawn so far at once: a browser shows its canvas when the
    // page's callback returns, so the newest picture goes there without waiting
    // for the next FlipScreen.
    void ShowLatestFrame();
    // Reads the files that were on their way and have arrived since, and starts
    // the sounds played before their data was there. True while a picture the game
    // has loaded is still on its way: the host then runs no pass, and the frame
    // drawn without the picture is never shown.
    bool WaitsForFiles();

    // The device as it is now, for the host: the keyboard's keys (1 down), the pad's
    // bits, and forgetting the presses latched since the last read.
    void ReadDeviceKeys(char keys[256]) const;
    int ReadDevicePad() const;
    void ForgetPresses();
    // The direction bits of the joypad's left stick now.
    int StickBits() const;

    // The sound: the volumes, and every sound paused or going on.
    void SetVolumes(const SoundVolumes& volumes);
    void PauseSounds(bool paused);
    // The window's size in frames (out of the whole screen), the largest the screen
    // holds, and the whole screen on or off (false when the system refused).
    int WindowScale() const;
    int LargestWindowScale() const;
    void SetWindowScale(int scale);
    bool SetFullscreen(bool on);
    // The pace: seconds from one pass to the next, the retrace only at full speed.
    void SetPassSeconds(double seconds, bool fullSpeed);
    // Pictures drawn with their high-contrast seconds (found below high-contrast/).
    void SetHighContrast(bool on);
    bool HighContrast() const;

    // What the host's own pictures are drawn with (the pause menu's): the frame in
    // memory as the game drew it (640 x 480, 0xAARRGGBB), a picture of that size shown
    // in the window at once, and text: a face opened at a size (its number, -1 when no
    // face opens) and a string drawn with it into a picture.
    const std::vector<uint32_t>& Frame();
    void ShowPicture(const uint32_t* pixels);
    int OpenTextFace(const char* face, int size);
    RasterPicture DrawTextPicture(int face, const std::string& text, uint32_t color) const;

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
