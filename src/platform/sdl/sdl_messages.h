#pragma once

// Where the game's messages reach the player. On Linux the game is started from a
// terminal or a launcher that keeps its standard error, and nothing changes here. On
// Windows the game is a GUI program with no standard error: its lines go to a log
// file in the user's temporary folder (%TEMP%\porukaton.log), and a message that
// ends the program is also shown in a message box.

#include <string>

struct SDL_Window;

// Sends standard error to the log file when the program has none of its own (Windows
// only). Returns the log file's path, "" when standard error stays as it is.
std::string SendMessagesToLog();

// Shows `text` and the last lines of the log in a message box when standard error
// goes to the log (call it once the message is on standard error); does nothing otherwise.
void ShowEndingMessage(const std::string& text);

// Shows `text` in a message box over the window, where the player sees it whatever
// became of standard error (call it once the line is on standard error); the game goes
// on when the player closes it. Nothing where no box can be shown (no screen: the
// dummy and offscreen video drivers).
void ShowPlayerMessage(const std::string& text, SDL_Window* window);
