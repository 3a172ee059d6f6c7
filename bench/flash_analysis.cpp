/*
 * Turns each picture's sample points into transition counts and keeps the busiest second for
 * luminance and for red. AddPicture runs each point through Follow once per measure, tallies rises
 * and falls, and hands a tally that covers enough of the picture to NoteTransition and then Keep.
 * The state between calls lives in the caller's FlashAnalysis, so pictures must arrive in the
 * order they are shown.
 */
#include "flash_analysis.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(uint32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Follows one sample's value: +1 or -1 when it has just made a transition of
// `step` or more from its last turning point, otherwise 0. `counts` says whether
// the change may count (for luminance: the darker state below the limit).
int Follow(SampleTrack& track, double value, double step, bool (*counts)(double, double)) {
    // A negative anchor marks a point not seen yet; neither measure goes below 0, so the first
    // picture only sets the start.
    if (track.anchor < 0) {
        track.anchor = value;
        return 0;
    }
    // Moving on in the same direction carries the turning point along.
    if ((track.direction > 0 && value > track.anchor) || (track.direction < 0 && value < track.anchor)) {
        track.anchor = value;
        return 0;
    }
    const double change = value - track.anchor;
    // The anchor stays put here, so small steps add up: from 0.30, 0.36 gives 0 and 0.41 gives +1.
    // A further rise to 0.60 only moves the anchor, and a fall to 0.49 then gives -1.
    if (std::fabs(change) < step || !counts(track.anchor, value)) {
        return 0;
    }
    track.direction = change > 0 ? 1 : -1;
    track.anchor = value;
    return track.direction;
}

bool DarkerBelowLimit(double a, double b) {
    return std::min(a, b) < kFlashDarkerBelow;
}

bool Always(double, double) {
    return true;
}

// Notes a transition at `picture` and returns how many fall in the last second.
int NoteTransition(std::deque<long long>& transitions, long long picture, int perSecond) {
    transitions.push_back(picture);
    // The oldest pictures are at the front. At 60 a second, picture 60 drops picture 0 and keeps
    // 1.
    while (!transitions.empty() && transitions.front() <= picture - perSecond) {
        transitions.pop_front();
    }
    return static_cast<int>(transitions.size());
}

void Keep(FlashWindow& worst, int transitions, long long picture) {
    // A tie keeps the earlier picture.
    if (transitions > worst.transitions) {
        worst.transitions = transitions;
        worst.picture = picture;
    }
}

}  // namespace

double RelativeLuminanceOf(uint32_t rgb) {
    return 0.2126 * Linear((rgb >> 16) & 0xFF) + 0.7152 * Linear((rgb >> 8) & 0xFF) +
           0.0722 * Linear(rgb & 0xFF);
}

double SaturatedRedOf(uint32_t rgb) {
    const double r = ((rgb >> 16) & 0xFF) / 255.0;
    const double g = ((rgb >> 8) & 0xFF) / 255.0;
    const double b = (rgb & 0xFF) / 255.0;
    const double sum = r + g + b;
    // Black has to leave before the division by its zero sum.
    if (sum <= 0 || r / sum < kRedSaturation) {
        return 0;
    }
    return std::max(0.0, (r - g - b) * 320);
}

void AddPicture(FlashAnalysis& a, const std::vector<uint32_t>& samples) {
    // A new sample count restarts the tracks, while transitions and picture numbers carry on.
    if (a.luminance.size() != samples.size()) {
        a.luminance.assign(samples.size(), SampleTrack{});
        a.red.assign(samples.size(), SampleTrack{});
    }
    int up = 0;
    int down = 0;
    int redUp = 0;
    int redDown = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const int turn =
            Follow(a.luminance[i], RelativeLuminanceOf(samples[i]), kFlashLuminanceStep, DarkerBelowLimit);
        up += turn > 0 ? 1 : 0;
        down += turn < 0 ? 1 : 0;
        const int redTurn = Follow(a.red[i], SaturatedRedOf(samples[i]), kRedStep, Always);
        redUp += redTurn > 0 ? 1 : 0;
        redDown += redTurn < 0 ? 1 : 0;
    }
    const double points = std::max<double>(1, static_cast<double>(samples.size()));
    a.largestShare = std::max(a.largestShare, std::max(up, down) / points);
    const long long picture = a.pictures++;
    // Rises and falls are tested apart: of 19200 points, 4800 rising are enough, but 3000 rising
    // with 3000 falling are not.
    for (const int count : {up, down}) {
        if (count / points >= kFlashAreaShare) {
            Keep(a.worstGeneral, NoteTransition(a.generalTransitions, picture, a.picturesPerSecond), picture);
        }
    }
    for (const int count : {redUp, redDown}) {
        if (count / points >= kFlashAreaShare) {
            Keep(a.worstRed, NoteTransition(a.redTransitions, picture, a.picturesPerSecond), picture);
        }
    }
}

int WorstGeneralFlashes(const FlashAnalysis& analysis) {
    // An odd transition is dropped: 7 make 3 flashes, 8 make 4.
    return analysis.worstGeneral.transitions / 2;
}

int WorstRedFlashes(const FlashAnalysis& analysis) {
    return analysis.worstRed.transitions / 2;
}
