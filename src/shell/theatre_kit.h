#pragma once

// The kit of the replay theatre: it stands between the kit that plays the replay back
// and the real kit, and passes every call on, except that
//   - the theatre's keys (shell/theatre.h) are read in each pass and while paused;
//   - FlipScreen shows the last picture as often as the speed asks (never, once, twice
//     or four times), the bar drawn over the picture first; while the theatre is
//     paused (Holds) the host runs no game pass but a held pass (HeldPass) instead;
//   - quiet (a seek plays the run again from its start): nothing is shown, drawn or
//     heard, the window is left alone, and the pictures, sounds and fonts the new
//     game loads are the ones loaded before (the same handles for the same files);
//   - live (the player took over, or plays a new game): every call is passed on as it
//     is, but for starting a kit that is up already and, when asked, ending it.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "shell/theatre.h"

class TheatreKit final : public Kit {
public:
    // `started`: the inner kit is up already (a run before this one opened it).
    TheatreKit(Kit& inner, Theatre& theatre, bool started = false);

    // Quiet, or back to showing; `drawing`: quiet but the pass's picture is drawn (not shown).
    void SetQuiet(bool quiet, bool drawing = false);
    void SetLive();
    // EndKit leaves the inner kit up, for the run after this one.
    void KeepOpen();
    // The game's shot key is read down in the next pass (and up in the one after, as the
    // player's keys say): a new game started from the pause menu goes straight from the
    // title into play, and its replay holds that press.
    void PressShotOnce();
    // The buttons the replay holds in the pass on screen, for the bar.
    void SetHeld(unsigned keys, unsigned pad);
    // Who draws the bar over the picture (the host, in slots over a filled band); without
    // one the bar is its one line of text.
    using BarDrawer = std::function<void(const Theatre& theatre, unsigned keys, unsigned pad)>;
    void SetBarDrawer(BarDrawer drawer);
    // Stops every sound played so far (a seek begins).
    void StopSounds();
    // Starts again the looping sounds that the game has on (a seek ended).
    void ResumeLoops();
    // True while the theatre is paused and no single pass, seek or take-over is asked
    // for: the host's pass is then a held pass, not the game's.
    bool Holds() const;
    // One pass of the paused theatre: shows the last picture again, takes the window's
    // events and reads the theatre's keys. Returns at once; the inner kit's FlipScreen
    // result. A window closed meanwhile ends the run in the game's next pass.
    int HeldPass();
    // Says on the picture on screen that a seek is under way (once, as it begins).
    void ShowSeeking();
    // One pass between two slices of a seek (the kit quiet meanwhile): shows the picture
    // as it stands, takes the window's events and reads the theatre's keys. The inner
    // kit's FlipScreen result.
    int SeekingPass();
    // The window was closed (or the run asked to end) in a held or seeking pass.
    bool Closed() const;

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

private:
    bool Drawing() const;  // the pass's picture is drawn
    void ReadControls(const char keys[256]);
    void ReadPadControls(int bits);
    void DrawBar();
    int Present();     // shows the picture; the inner kit's FlipScreen result
    int TakeEvents();  // the window's events and the theatre's keys, between passes

    Kit& inner;
    Theatre& theatre;
    bool quiet = false;
    bool quietDrawing = false;
    bool live = false;
    bool started = false;  // the inner kit was started once
    bool closed = false;   // the window was closed while paused (HeldPass)
    bool keepOpen = false;
    bool shotPending = false;
    int showings = 1;  // how often the picture being drawn is to be shown
    char lastKeys[256] = {};
    int lastPad = 0;
    unsigned heldKeys = 0;
    unsigned heldPad = 0;
    int barFont = kFailureHandle;
    BarDrawer barDrawer;
    std::map<std::string, int> loaded;              // what was loaded, by its arguments
    std::map<std::string, std::vector<int>> grids;  // LoadImageGrid's handles, by its arguments
    std::set<int> played;                           // every sound played
    std::set<int> looping;                          // the looping sounds on
};
