#pragma once

// The replay theatre's bar laid out so that it never writes over itself: each piece
// (the state, the speed, the time, the month, the buttons held) has a slot of its own
// as wide as the widest text it can ever show, the slots stand left to right in one
// band at the foot of the picture, and the host fills the band before it writes them.
// So a longer text never runs into the next piece, and a paused picture, whose bar is
// written again over the same frame, never shows the old text through the new.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shell/theatre.h"

enum class BarSlot : int { State, Speed, Time, Month, Buttons };
constexpr int kBarSlots = 5;

// The texts of the bar now, one per slot ("" for a month outside a year).
std::array<std::string, kBarSlots> TheatreBarPieces(const Theatre& theatre, unsigned keys, unsigned pad);

// Every text a slot can show in a run of `totalPasses` passes: the slot is as wide as
// the widest of them.
std::vector<std::string> BarSlotTexts(BarSlot slot, long long totalPasses);

struct BarLayout {
    int bandX = 0;  // the band the host fills first (picture pixels)
    int bandY = 0;
    int bandWidth = 0;
    int bandHeight = 0;
    std::array<int, kBarSlots> x = {};       // each slot's left edge
    std::array<int, kBarSlots> width = {};   // and its width
    std::array<bool, kBarSlots> shown = {};  // false for a slot the band has no room for
};

// The layout for a run of `totalPasses` passes, with `measure` giving a text's width
// in the bar's font (picture pixels). Slots that do not fit go, the last first.
BarLayout LayOutTheatreBar(long long totalPasses, const std::function<int(const std::string&)>& measure);
