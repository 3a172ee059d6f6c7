// The flash analysis (bench/flash_analysis.h) against pictures whose flashes are
// known: whole-picture alternations at rates either side of three a second,
// small areas, slow fades, changes among bright colours only, and saturated red.

#include "flash_analysis.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kPoints = 100;

// One picture: the first `share` per cent of its points `colour`, the rest `ground`.
std::vector<uint32_t> Picture(uint32_t colour, int share, uint32_t ground) {
    std::vector<uint32_t> points(kPoints, ground);
    for (int i = 0; i < share; ++i) {
        points[i] = colour;
    }
    return points;
}

// Two seconds of pictures switching between `a` and `b` (over `share` per cent of
// the points, on black) every `hold` pictures.
FlashAnalysis Alternate(uint32_t a, uint32_t b, int hold, int share) {
    FlashAnalysis analysis;
    for (int picture = 0; picture < 120; ++picture) {
        AddPicture(analysis, Picture((picture / hold) % 2 == 0 ? a : b, share, 0x000000));
    }
    return analysis;
}

TEST(FlashAnalysis, CountsWholePictureFlashesAgainstTheLimitOfThreeASecond) {
    struct Case {
        const char* what;
        uint32_t a, b;
        int hold, share;
        int general, red;  // the worst second's flashes
    };
    const Case cases[] = {
        {"white and black, 3 a second", 0xFFFFFF, 0x000000, 10, 100, 3, 0},
        {"white and black, 6 a second", 0xFFFFFF, 0x000000, 5, 100, 6, 0},
        {"a quarter of the picture, 6 a second", 0xFFFFFF, 0x000000, 5, 25, 6, 0},
        {"a fifth of the picture is too small to count", 0xFFFFFF, 0x000000, 5, 20, 0, 0},
        {"mid grey against dark grey: 0.32 and 0.10", 0x9A9A9A, 0x595959, 5, 100, 6, 0},
        {"changes within 5 % of luminance do not count", 0x7A7A7A, 0x6E6E6E, 5, 100, 0, 0},
        {"bright against bright: the darker above 0.80", 0xFFFFFF, 0xEAEAEA, 5, 100, 0, 0},
        {"saturated red against black, 6 a second", 0xFF0000, 0x000000, 5, 100, 6, 6},
        {"red turned to a pinkish grey is not saturated red", 0xC0A0A0, 0x000000, 5, 100, 6, 0},
    };
    for (const Case& c : cases) {
        const FlashAnalysis analysis = Alternate(c.a, c.b, c.hold, c.share);
        EXPECT_EQ(WorstGeneralFlashes(analysis), c.general) << c.what;
        EXPECT_EQ(WorstRedFlashes(analysis), c.red) << c.what;
    }
}

// A fade counts once its change reaches the step, however slowly it goes; a
// fade that keeps going is still the one transition.
TEST(FlashAnalysis, AFadeDownAndBackWithinASecondIsOneFlash) {
    for (const int seconds : {1, 2}) {
        FlashAnalysis analysis;
        const int pictures = 30 * seconds;
        for (int picture = 0; picture <= pictures; ++picture) {
            const auto level = static_cast<uint32_t>(255 - picture * 240 / pictures);
            AddPicture(analysis, Picture(level * 0x010101u, 100, 0));
        }
        for (int picture = 0; picture <= pictures; ++picture) {
            const auto level = static_cast<uint32_t>(15 + picture * 240 / pictures);
            AddPicture(analysis, Picture(level * 0x010101u, 100, 0));
        }
        EXPECT_EQ(WorstGeneralFlashes(analysis), seconds == 1 ? 1 : 0) << seconds << " s each way";
    }
}

TEST(FlashAnalysis, RelativeLuminanceFollowsTheStandard) {
    EXPECT_DOUBLE_EQ(RelativeLuminanceOf(0xFFFFFF), 1.0);
    EXPECT_DOUBLE_EQ(RelativeLuminanceOf(0x000000), 0.0);
    EXPECT_NEAR(RelativeLuminanceOf(0x808080), 0.2159, 1e-4);
    EXPECT_NEAR(RelativeLuminanceOf(0xFF0000), 0.2126, 1e-4);
    EXPECT_DOUBLE_EQ(SaturatedRedOf(0xFF0000), 320.0);
    EXPECT_DOUBLE_EQ(SaturatedRedOf(0x808080), 0.0);
}

}  // namespace
