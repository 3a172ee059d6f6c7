#pragma once

// The window's title, written so that window tools can read it.

#include <SDL.h>

#include <string>

// Sets the title (UTF-8) through SDL and, on X11, writes it into WM_NAME as UTF-8
// too: SDL writes WM_NAME in the character set of the C library's locale, which in
// a program that never sets one is ASCII, and a Japanese title arrived garbled there,
// where tools such as `xdotool search --name` look for it.
void SetSdlWindowTitle(SDL_Window* window, const std::string& title);
