#pragma once

// Who runs the frame loop. The host (src/host/) says what one pass is and when the
// run stands still; the platform decides when passes run. On the desktop the loop
// runs passes until the run ends and, while the run stands still (the pause menu
// open, the window minimised), waits for the device's next event. In a browser the
// page owns the loop: it calls the game once per display refresh, the loop runs the
// passes that are due at 60 a second (platform/pass_clock.h) and always returns to
// the page, and it goes on after the program's entry point has returned.

#include <string>

struct FrameLoop {
    bool (*pass)(void* context) = nullptr;   // one pass of the host; false once the run is to end
    int (*finish)(void* context) = nullptr;  // after the last pass: shuts down, gives the exit code
    // Takes the device's events queued so far and says whether the run stands still
    // now (no pass runs; the host shows what it shows meanwhile).
    bool (*holdsStill)(void* context) = nullptr;
    // True while a file the last pass loaded is still on its way (a browser): no pass runs.
    bool (*waitsForFiles)(void* context) = nullptr;
    // Seconds from one pass to the next at the player's speed (a browser's pass clock).
    double (*secondsPerPass)(void* context) = nullptr;
    // Shows the newest picture at once (a browser shows its canvas when the page's
    // callback returns).
    void (*showLatest)(void* context) = nullptr;
    void* context = nullptr;
};

// Runs passes until one returns false, then `finish`. True when the program has
// ended by the time this returns (the desktop); false when the loop goes on
// without the caller (a browser): the context must then live on.
bool RunFrameLoop(const FrameLoop& loop, int& exitCode);

// Tells the page that hosts the game a named number (the browser build; the
// desktop has no page and ignores it).
void PublishToHost(const char* name, int value);
// The same with a text (a share link, a replay file's text, a message).
void PublishTextToHost(const char* name, const std::string& text);

// Keeps the files written so far past the end of the run: a browser's files live
// in memory, and the settings' folder is copied to the page's storage (IndexedDB);
// the desktop's are on disk already.
void StoreWrittenFiles();

// Says whether a file the game asks for is still being downloaded by the page that
// hosts the game (the browser build fetches the play scene's files and the music
// while the title shows). Null where every file is at hand from the start (the
// desktop). For the SDL kit's options (fileOnItsWay).
using FileOnItsWayCheck = bool (*)(const char* path);
FileOnItsWayCheck HostFileCheck();
