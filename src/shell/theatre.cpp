/*
 * Turns key codes and joypad bits into theatre inputs and applies them to the plain Theatre state,
 * from which the number of showings and a one-line bar text are worked out. Nothing here plays or
 * draws: a seek, a takeover or a race is left in the state for the caller to act on. The caller
 * has to keep pass, total and yearFrame current, since the seeks and the bar text are computed
 * from them.
 */
#include "shell/theatre.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "replay/replay.h"

namespace {

// Counts from the pass played, not from a seek still waiting, so a second seek replaces the first.
// The clamp keeps the target off -1, which means no seek: 10 seconds back from pass 200 gives 0,
// not -400.
void SeekBy(Theatre& theatre, long long passes) {
    theatre.seekTo = std::clamp(theatre.pass + passes, 0ll, theatre.total);
}

// The month seek lands on the first pass of a month of the year on screen: the year's
// frames grow by one a pass, so that pass lies a known distance away.
void SeekMonth(Theatre& theatre, int direction) {
    // Outside a year there is no month to line up with, so the seek moves by one month's length.
    if (theatre.yearFrame <= 0) {
        SeekBy(theatre, direction * kPassesPerTheatreMonth);
        return;
    }
    // Passes since the month on screen began. Back from 90 goes to the start of the same month;
    // back from 30 goes 30 and a month more, so pressing again just after landing reaches the
    // month before.
    const int into = theatre.yearFrame % kPassesPerTheatreMonth;
    if (direction > 0) {
        SeekBy(theatre, kPassesPerTheatreMonth - into);
    } else {
        // Within the first second of a month, back to the one before.
        SeekBy(theatre, -(into < kPassesPerTheatreSecond ? into + kPassesPerTheatreMonth : into));
    }
}

}  // namespace

TheatreInput TheatreInputOfKey(int key) {
    switch (key) {
    case kKeySpace: return TheatreInput::PlayPause;
    case kKeyMinus:
    case kKeySubtract: return TheatreInput::Slower;
    case kKeyEquals:
    case kKeyAdd: return TheatreInput::Faster;
    case kKey1: return TheatreInput::Speed1;
    case kKey2: return TheatreInput::Speed2;
    case kKey3: return TheatreInput::Speed3;
    case kKey4: return TheatreInput::Speed4;
    case kKey5: return TheatreInput::Speed5;
    case kKey6: return TheatreInput::Speed6;
    case kKeyPeriod: return TheatreInput::Step;
    case kKeyPageUp: return TheatreInput::Back10;
    case kKeyPageDown: return TheatreInput::Forward10;
    case kKeyLeftBracket: return TheatreInput::MonthBack;
    case kKeyRightBracket: return TheatreInput::MonthOn;
    case kKeyHome: return TheatreInput::Start;
    case kKeyB: return TheatreInput::Bar;
    case kKeyT: return TheatreInput::TakeOver;
    case kKeyR: return TheatreInput::Race;
    // From here on the keys stand for the game's buttons by fixed code; the player's own key
    // bindings are not looked up.
    case kKeyZ: return TheatreInput::PlayPause;
    case kKeyX: return TheatreInput::TakeOver;
    case kKeyLeft: return TheatreInput::Back10;
    case kKeyRight: return TheatreInput::Forward10;
    case kKeyUp: return TheatreInput::Faster;
    case kKeyDown: return TheatreInput::Slower;
    default: return TheatreInput::None;
    }
}

TheatreInput TheatreInputOfPadBit(int bit) {
    // Indexed by the pad bit, so the order must stay down, left, right, up, shot, cancel.
    constexpr TheatreInput kOfBit[] = {TheatreInput::Slower, TheatreInput::Back10,    TheatreInput::Forward10,
                                       TheatreInput::Faster, TheatreInput::PlayPause, TheatreInput::TakeOver};
    return bit >= 0 && bit < 6 ? kOfBit[bit] : TheatreInput::None;
}

void StepTheatre(Theatre& theatre, TheatreInput input) {
    switch (input) {
    case TheatreInput::None: break;
    case TheatreInput::PlayPause: theatre.paused = !theatre.paused; break;
    // speed indexes the speed tables directly in ShowingsOfPass and TheatreBarText, so the steps
    // stop at 0 and 5.
    case TheatreInput::Slower: theatre.speed = std::max(0, theatre.speed - 1); break;
    case TheatreInput::Faster: theatre.speed = std::min(kTheatreSpeeds - 1, theatre.speed + 1); break;
    case TheatreInput::Speed1:
    case TheatreInput::Speed2:
    case TheatreInput::Speed3:
    case TheatreInput::Speed4:
    case TheatreInput::Speed5:
    case TheatreInput::Speed6:
        // Needs Speed1 to Speed6 to stay consecutive in the enum: Speed4 gives 3, which is 200 per
        // cent.
        theatre.speed = static_cast<int>(input) - static_cast<int>(TheatreInput::Speed1);
        break;
    case TheatreInput::Step:
        // Pausing as well makes a step taken from a running replay stop after its one pass.
        theatre.paused = true;
        theatre.step = true;
        break;
    case TheatreInput::Back10: SeekBy(theatre, -10 * kPassesPerTheatreSecond); break;
    case TheatreInput::Forward10: SeekBy(theatre, 10 * kPassesPerTheatreSecond); break;
    case TheatreInput::MonthBack: SeekMonth(theatre, -1); break;
    case TheatreInput::MonthOn: SeekMonth(theatre, 1); break;
    case TheatreInput::Start: theatre.seekTo = 0; break;
    case TheatreInput::Bar: theatre.barShown = !theatre.barShown; break;
    case TheatreInput::TakeOver: theatre.takeOver = true; break;
    case TheatreInput::Race: theatre.race = true; break;
    }
}

// Call it once a pass, since the fast speeds advance shown. At 400 per cent, counts 1, 2 and 3
// give 0 and 4 gives 1; at 25 per cent the answer is 100 / 25 = 4.
int ShowingsOfPass(Theatre& theatre) {
    const int percent = kTheatreSpeedPercent[theatre.speed];
    if (percent <= 100) {
        return 100 / percent;
    }
    const unsigned long long every = static_cast<unsigned long long>(percent / 100);
    theatre.shown += 1;
    return theatre.shown % every == 0 ? 1 : 0;
}

std::string TheatreBarText(const Theatre& theatre, unsigned keys, unsigned pad) {
    const unsigned held = (keys | pad) & kReplayButtonMask;
    static const char* const kSpeedNames[kTheatreSpeeds] = {"1/4x", "1/2x", "1x", "2x", "4x", "8x"};
    std::string text = theatre.paused ? "|| " : "> ";
    text += kSpeedNames[theatre.speed];
    const long long seconds = theatre.pass / kPassesPerTheatreSecond;
    const long long totalSeconds = theatre.total / kPassesPerTheatreSecond;
    text += "  " + std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
            std::to_string(seconds % 60) + " / " + std::to_string(totalSeconds / 60) + ":" +
            (totalSeconds % 60 < 10 ? "0" : "") + std::to_string(totalSeconds % 60);
    if (theatre.yearFrame > 0) {
        static const int kMonths[12] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3};
        // Month 0 is April; the cap keeps a frame count past the twelfth month in March.
        const int month = std::min(theatre.yearFrame / kPassesPerTheatreMonth, 11);
        text += "  " + std::to_string(kMonths[month]) + "月";
    }
    text += "  [";
    const char* const kNames[6] = {"↓", "←", "→", "↑", "Z", "X"};
    for (int b = 0; b < 6; ++b) {
        text += (held >> b) & 1u ? kNames[b] : "・";
    }
    text += "]";
    return text;
}
