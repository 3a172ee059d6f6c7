#include "platform/sdl/sdl_messages.h"

#include <SDL.h>

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/system/utf16.h"

namespace {

std::string logPath;  // "" while standard error is the program's own

#ifdef _WIN32
std::wstring logWide;

std::FILE* OpenLog() {
    return _wfopen(logWide.c_str(), L"rb");
}

#endif

#ifndef _WIN32
std::FILE* OpenLog() {
    return std::fopen(logPath.c_str(), "rb");
}
#endif

// The log's last lines, at most `bytes` of them.
std::string LogTail(size_t bytes) {
    std::FILE* log = OpenLog();
    if (log == nullptr) {
        return "";
    }
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, log)) > 0) {
        text.append(buffer, got);
        if (text.size() > 2 * bytes) {
            text.erase(0, text.size() - bytes);
        }
    }
    std::fclose(log);
    if (text.size() > bytes) {
        text.erase(0, text.size() - bytes);
        text.erase(0, text.find('\n') + 1);  // from a whole line on
    }
    return text;
}

// A video driver with no screen (the dummy and offscreen ones, used headless and in
// tests) has nowhere to show a box; asking for one there still tries every desktop's
// helper program, which can wait for a display that never answers.
bool DriverHasScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr || (SDL_strcmp(driver, "dummy") != 0 && SDL_strcmp(driver, "offscreen") != 0);
}

}  // namespace

std::string SendMessagesToLog() {
#ifdef _WIN32
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error != nullptr && error != INVALID_HANDLE_VALUE) {
        return "";  // started from a console or with its output caught: that is where lines go
    }
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) {
        return "";
    }
    const std::wstring path = std::wstring(folder) + L"porukaton.log";
    if (_wfreopen(path.c_str(), L"w", stderr) == nullptr) {
        return "";
    }
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    logWide = path;
    logPath = Utf8FromWide(path);
#endif
    return logPath;
}

void ShowEndingMessage(const std::string& text) {
    if (logPath.empty()) {
        return;
    }
    std::fflush(stderr);
    const std::string shown = text + "\n\n" + LogTail(1500) + "\n(Every message is in " + logPath + ")";
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "ポルカトン！！", shown.c_str(), nullptr);
}

void ShowPlayerMessage(const std::string& text, SDL_Window* window) {
    std::fflush(stderr);
    if (!DriverHasScreen()) {
        return;
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "ポルカトン！！", text.c_str(), window);
}
