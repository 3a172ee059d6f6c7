#pragma once

// Who runs the frame loop. On the desktop the game's own loop runs until the
// program ends. In a browser the page owns the loop: it calls the game once per
// display refresh, the game runs the passes that are due at 60 a second
// (platform/sdl/pass_clock.h) and must never block, and the loop goes on after the
// program's entry point has returned.

#include <string>

class SdlKit;

struct FrameLoop {
    bool (*pass)(void* context) = nullptr;   // one pass of the game; false once it is to end
    int (*finish)(void* context) = nullptr;  // after the last pass: shuts down, gives the exit code
    void* context = nullptr;
};

// Runs passes until one returns false, then `finish`. True when the program has
// ended by the time this returns (the desktop); false when the loop goes on
// without the caller (a browser): the context must then live on.
bool RunFrameLoop(SdlKit& kit, const FrameLoop& loop, int& exitCode);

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
// desktop). For SdlKitOptions::fileOnItsWay.
using FileOnItsWayCheck = bool (*)(const char* path);
FileOnItsWayCheck HostFileCheck();
