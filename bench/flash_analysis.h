#pragma once

// Flash analysis of a sequence of pictures, by the safe limits game makers
// follow: a general flash is a pair of opposing changes of relative luminance
// of 10 % or more (the darker state below 0.80) over 25 % or more of the
// picture at once; a red flash the same of saturated red (red's share of the
// colour 80 % or more, a change of 20 or more in (R - G - B) x 320). Three
// flashes in any one second pass; more do not.
//
// Each sample point follows its own luminance: a change counts once it has
// moved 10 % away from the last turning point, so slow fades count as well as
// cuts. A picture in which the changes of one direction cover a quarter of the
// points is one transition; two transitions are a flash.

#include <cstdint>
#include <deque>
#include <vector>

constexpr double kFlashLuminanceStep = 0.10;
constexpr double kFlashDarkerBelow = 0.80;
constexpr double kFlashAreaShare = 0.25;
constexpr double kRedSaturation = 0.80;
constexpr double kRedStep = 20.0;
constexpr int kFlashesAllowed = 3;  // in any one second

struct SampleTrack {
    double anchor = -1;  // the value at the last turning point; -1 before the first picture
    int direction = 0;   // +1 rising, -1 falling since then, 0 unknown
};

struct FlashWindow {
    int transitions = 0;  // in the second ending with `picture`
    long long picture = 0;
};

struct FlashAnalysis {
    int picturesPerSecond = 60;
    std::vector<SampleTrack> luminance;
    std::vector<SampleTrack> red;
    long long pictures = 0;
    std::deque<long long> generalTransitions;  // pictures of the last second holding one
    std::deque<long long> redTransitions;
    FlashWindow worstGeneral;
    FlashWindow worstRed;
    double largestShare = 0;  // the largest share of one direction's change in a picture
};

// WCAG relative luminance of an sRGB colour (0xRRGGBB), 0 to 1.
double RelativeLuminanceOf(uint32_t rgb);
// The red measure of a colour: (R - G - B) x 320 (channels 0 to 1) where red
// makes up 80 % or more of it, otherwise 0.
double SaturatedRedOf(uint32_t rgb);

// Adds the next picture, its sample points as 0xRRGGBB (always as many, in the same order).
void AddPicture(FlashAnalysis& analysis, const std::vector<uint32_t>& samples);

// The most flashes in any one second so far: transitions / 2.
int WorstGeneralFlashes(const FlashAnalysis& analysis);
int WorstRedFlashes(const FlashAnalysis& analysis);
