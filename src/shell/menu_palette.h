#pragma once

// The pause menu's colours (0xRRGGBB): a green board in a wooden frame, written on in
// chalk. Which chalk each text is written in, and what lies under it, stand here so
// that a test can hold every text to a contrast of 4.5:1 or more against the board
// (platform/sdl/sdl_pause_picture.cpp draws with them).

#include <cstdint>

constexpr uint32_t kMenuBoard = 0x2C4A3E;
constexpr uint32_t kMenuWoodLight = 0xA06C40;
constexpr uint32_t kMenuWoodDark = 0x8A5A33;
constexpr uint32_t kMenuChalkLine = 0xB4C0B8;
// Added to the board: a speck of chalk dust, and the band of rubbed chalk under the
// chosen row (each channel, never past 255).
constexpr uint32_t kMenuDust = 0x080A09;
constexpr uint32_t kMenuBand = 0x121612;

// The menu's texts.
enum class MenuText {
    Title,         // the page's name
    TitleCaption,  // its English beside it
    Label,         // a row's name
    Caption,       // a row's English beside it
    Value,         // a row's value, at its right
    Hint,          // the keys, at the bottom
};
constexpr MenuText kMenuTexts[] = {MenuText::Title,   MenuText::TitleCaption, MenuText::Label,
                                   MenuText::Caption, MenuText::Value,        MenuText::Hint};

// The chalk a text is written in, on a chosen row or not (only rows are ever chosen).
uint32_t MenuTextColor(MenuText text, bool chosen);

// What lies under a text at its lightest: the board with its dust, and the band too
// on the chosen row.
uint32_t LightestUnderText(bool chosen);

// Each channel of `color` raised by `by`'s, never past 255.
uint32_t AddToColor(uint32_t color, uint32_t by);

// The contrast ratio of two colours as the web's accessibility guidelines define it,
// from 1 (the same) to 21 (black and white).
double ContrastRatio(uint32_t a, uint32_t b);
