/*
 * Picks the chalk for each menu text and works out the colours and contrast that show whether it
 * stays readable on the board.
 */
#include "shell/menu_palette.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kChalkWhite = 0xF0F0E4;
constexpr uint32_t kChalkYellow = 0xFAE68C;
constexpr uint32_t kChalkFaint = 0xB4C8BC;

double ChannelLight(uint32_t channel) {
    const double c = static_cast<double>(channel) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(uint32_t color) {
    return 0.2126 * ChannelLight((color >> 16) & 0xFF) + 0.7152 * ChannelLight((color >> 8) & 0xFF) +
           0.0722 * ChannelLight(color & 0xFF);
}

}  // namespace

uint32_t MenuTextColor(MenuText text, bool chosen) {
    if (chosen) {
        return kChalkYellow;
    }
    switch (text) {
    case MenuText::Title:
    case MenuText::Label:
    case MenuText::Value: return kChalkWhite;
    case MenuText::TitleCaption:
    case MenuText::Caption:
    case MenuText::Hint: return kChalkFaint;
    }
    return kChalkWhite;
}

uint32_t AddToColor(uint32_t color, uint32_t by) {
    uint32_t sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Each channel is capped before it is shifted back, so an overflow cannot carry into its
        // neighbour.
        sum |= std::min<uint32_t>(255, ((color >> shift) & 0xFF) + ((by >> shift) & 0xFF)) << shift;
    }
    return sum;
}

uint32_t LightestUnderText(bool chosen) {
    // The board 0x2C4A3E with its dust is 0x345447; the band on top makes it 0x466A59.
    const uint32_t dusted = AddToColor(kMenuBoard, kMenuDust);
    return chosen ? AddToColor(dusted, kMenuBand) : dusted;
}

double ContrastRatio(uint32_t a, uint32_t b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Lighter over darker, so the order of the arguments does not matter; the 0.05 keeps black
    // from dividing by zero and makes white on black 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
