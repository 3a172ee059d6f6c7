/*
 * Builds the theatre bar as separate texts and works out a fixed place for each. TheatreBarPieces
 * gives the texts of the current pass, while LayOutTheatreBar measures the lists from BarSlotTexts
 * to set the widths. The layout depends on the run's length and the font but not on the current
 * pass, so one layout serves a whole run. A new text for a piece must also join its slot's list,
 * or it may outgrow the slot.
 */
#include "shell/theatre_bar.h"

#include <algorithm>

#include "platform/kit.h"
#include "replay/replay.h"

namespace {

constexpr int kBandHeight = 20;
constexpr int kEdge = 8;  // from the band's ends to the first and last slot
constexpr int kGap = 12;  // between two slots
constexpr const char* kSpeedNames[kTheatreSpeeds] = {"1/4x", "1/2x", "1x", "2x", "4x", "8x"};
constexpr const char* kButtonNames[6] = {"↓", "←", "→", "↑", "Z", "X"};
constexpr const char* kButtonUp = "・";
constexpr int kSchoolMonths[12] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3};

std::string Clock(long long seconds) {
    return std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
}

std::string Buttons(unsigned held) {
    std::string text = "[";
    for (int b = 0; b < 6; ++b) {
        text += (held >> b) & 1u ? kButtonNames[b] : kButtonUp;
    }
    return text + "]";
}

}  // namespace

std::array<std::string, kBarSlots> TheatreBarPieces(const Theatre& theatre, unsigned keys, unsigned pad) {
    std::array<std::string, kBarSlots> pieces;
    pieces[static_cast<int>(BarSlot::State)] = theatre.paused ? "||" : ">";
    pieces[static_cast<int>(BarSlot::Speed)] = kSpeedNames[std::clamp(theatre.speed, 0, kTheatreSpeeds - 1)];
    pieces[static_cast<int>(BarSlot::Time)] = Clock(theatre.pass / kPassesPerTheatreSecond) + " / " +
                                              Clock(theatre.total / kPassesPerTheatreSecond);
    // Outside a year the piece stays empty but its slot keeps its width, so the buttons do not
    // shift.
    if (theatre.yearFrame > 0) {
        const int month = std::min(theatre.yearFrame / kPassesPerTheatreMonth, 11);
        pieces[static_cast<int>(BarSlot::Month)] = std::to_string(kSchoolMonths[month]) + "月";
    }
    pieces[static_cast<int>(BarSlot::Buttons)] = Buttons((keys | pad) & kReplayButtonMask);
    return pieces;
}

std::vector<std::string> BarSlotTexts(BarSlot slot, long long totalPasses) {
    std::vector<std::string> texts;
    switch (slot) {
    case BarSlot::State: texts = {">", "||"}; break;
    case BarSlot::Speed: texts.assign(std::begin(kSpeedNames), std::end(kSpeedNames)); break;
    case BarSlot::Time: {
        // Every digit in every place, as many minute digits as the run's length has.
        const std::string minutes = std::to_string(std::max(0ll, totalPasses) / kPassesPerTheatreSecond / 60);
        // A run of 36000 passes lasts 10 minutes, so the texts go from 00:00 / 00:00 to 99:99 /
        // 99:99. Repeating one digit finds the widest even in a font whose digits differ in width.
        for (char digit = '0'; digit <= '9'; ++digit) {
            const std::string clock = std::string(minutes.size(), digit) + ":" + std::string(2, digit);
            texts.push_back(clock + " / " + clock);
        }
        break;
    }
    case BarSlot::Month:
        for (const int month : kSchoolMonths) {
            texts.push_back(std::to_string(month) + "月");
        }
        break;
    case BarSlot::Buttons:
        // Six buttons, each up or down, make 64 combinations.
        for (unsigned held = 0; held < 64; ++held) {
            texts.push_back(Buttons(held));
        }
        break;
    }
    return texts;
}

BarLayout LayOutTheatreBar(long long totalPasses, const std::function<int(const std::string&)>& measure) {
    BarLayout layout;
    layout.bandX = 0;
    layout.bandY = kScreenHeight - kBandHeight;
    layout.bandWidth = kScreenWidth;
    layout.bandHeight = kBandHeight;
    int x = layout.bandX + kEdge;
    bool room = true;
    for (int slot = 0; slot < kBarSlots; ++slot) {
        int widest = 0;
        for (const std::string& text : BarSlotTexts(static_cast<BarSlot>(slot), totalPasses)) {
            widest = std::max(widest, measure(text));
        }
        layout.x[slot] = x;
        layout.width[slot] = widest;
        // Once one slot does not fit, room stays false and the later slots are hidden too, even
        // narrow ones. In a band 640 wide a slot has to end by 632.
        room = room && x + widest <= layout.bandX + layout.bandWidth - kEdge;
        layout.shown[slot] = room;
        x += widest + kGap;
    }
    return layout;
}
