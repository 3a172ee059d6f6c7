// The game's sound never clips. The mixer adds every sound that plays at once and
// cuts what goes past full scale, so the pack's levels must leave room for the
// loudest overlap the game makes: these tests mix what an autoplayed year plays,
// frame by frame, as the kit's mixer would, and count the samples cut.
// (tests/disk_audio_year.sh checks the real game through SDL's disk audio driver.)

#include "platform/kit.h"
#include "platform/sdl/sdl_sound.h"
#include "sim/autoplayer.h"
#include "sim/replay_input.h"
#include "sim/sim_runner.h"
#include "test_support.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSampleRate = 44100;
constexpr int kFramesPerPass = kSampleRate / 60;  // the game runs 60 passes a second
constexpr int kBuffersPerSound = 3;               // as the game loads every sound
constexpr double kFullScale = 32767.0;

// Every play and stop of a run, with the pass it happened in.
struct SoundEvent {
    long long pass;
    bool play;
    std::string path;
    bool loop;
};

std::vector<SoundEvent> RecordYear(AutoplayMode mode, uint64_t seed) {
    std::vector<SoundEvent> events;
    Autoplayer autoplayer(mode, seed);
    SimRun run;
    run.seed = seed;
    run.maxPasses = 9000;
    run.assetRoot = PORUKATON_ASSET_DIR;
    run.chooseInput = AutoplayInput(autoplayer);
    run.afterPass = [&events](const Program&, const HeadlessKit& kit, long long pass) {
        for (const SoundRecord& s : kit.sounds) {
            events.push_back(
                SoundEvent{pass, s.play, kit.PathOf(s.sound), s.play && s.playType == kPlayLoop});
        }
    };
    RunSimulation(run);
    return events;
}

// A sound decoded into the mixer's format: 16-bit stereo at 44.1 kHz.
using Samples = std::vector<int16_t>;

struct Play {
    const Samples* samples;
    std::string path;
    size_t at;  // next sample
    bool loop;
    uint64_t order;
};

struct MixResult {
    long long clipped = 0;  // samples the mixer would have cut
    double peak = 0.0;      // of the sum before cutting
    long long loudestPass = 0;
};

bool IsMusic(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".mp3") == 0;
}

// Mixes the events as the kit plays them: a music track restarts when played again;
// an effect plays on up to three channels at once and a fourth play restarts the oldest;
// a stop silences every play of the sound. All at full volume, added sample by sample.
MixResult MixEvents(const std::vector<SoundEvent>& events, const std::map<std::string, Samples>& sounds) {
    MixResult result;
    std::vector<Play> plays;
    uint64_t order = 0;
    size_t next = 0;
    const long long lastPass = events.empty() ? 0 : events.back().pass + 2 * 60;
    for (long long pass = 1; pass <= lastPass; pass++) {
        for (; next < events.size() && events[next].pass == pass; next++) {
            const SoundEvent& e = events[next];
            const auto same = [&e](const Play& p) { return p.path == e.path; };
            if (!e.play) {
                plays.erase(std::remove_if(plays.begin(), plays.end(), same), plays.end());
                continue;
            }
            const auto found = sounds.find(e.path);
            if (found == sounds.end()) {
                continue;
            }
            const Play fresh = {&found->second, e.path, 0, e.loop, ++order};
            std::vector<Play*> live;
            for (Play& p : plays) {
                if (same(p)) {
                    live.push_back(&p);
                }
            }
            const size_t room = IsMusic(e.path) ? 1 : kBuffersPerSound;
            if (live.size() >= room) {
                Play* oldest = *std::min_element(live.begin(), live.end(), [](const Play* a, const Play* b) {
                    return a->order < b->order;
                });
                *oldest = fresh;
            } else {
                plays.push_back(fresh);
            }
        }
        for (int i = 0; i < kFramesPerPass * 2; i++) {
            int sum = 0;
            for (Play& p : plays) {
                if (p.at >= p.samples->size() && p.loop && !p.samples->empty()) {
                    p.at = 0;
                }
                if (p.at < p.samples->size()) {
                    sum += (*p.samples)[p.at++];
                }
            }
            if (sum > 32767 || sum < -32768) {
                result.clipped++;
            }
            if (std::abs(sum) > result.peak) {
                result.peak = std::abs(sum);
                result.loudestPass = pass;
            }
        }
        plays.erase(std::remove_if(plays.begin(), plays.end(),
                                   [](const Play& p) { return p.at >= p.samples->size(); }),
                    plays.end());
    }
    return result;
}

double Decibels(double peak) {
    return 20.0 * std::log10(std::max(peak, 1.0) / kFullScale);
}

// Every sound of the pack, decoded by SDL_mixer into the mixer's format.
class SoundMix : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::is_directory(PORUKATON_ASSET_DIR)) {
            GTEST_SKIP() << "no asset pack (built with PORUKATON_ASSETS off)";
        }
        OpenSoundDevice(device);
        ASSERT_TRUE(device.open) << "no audio device, not even SDL's dummy one";
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
        ASSERT_EQ(frequency, kSampleRate);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_EQ(channels, 2);
        for (const char* file : kGameFiles) {
            const std::string path = file;
            if (path.rfind("サウンド/", 0) != 0) {
                continue;
            }
            Mix_Chunk* chunk = Mix_LoadWAV((fs::path(PORUKATON_ASSET_DIR) / path).c_str());
            ASSERT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
            Samples& samples = sounds[path];
            samples.resize(chunk->alen / 2);
            SDL_memcpy(samples.data(), chunk->abuf, samples.size() * 2);
            Mix_FreeChunk(chunk);
        }
    }
    void TearDown() override { CloseSoundDevice(device); }

    double Peak(const std::string& path) const {
        double peak = 0.0;
        for (const int16_t s : sounds.at(path)) {
            peak = std::max(peak, std::fabs(double(s)));
        }
        return peak;
    }

    SoundDevice device;
    std::map<std::string, Samples> sounds;
};

// The loudest overlap there can be on each screen: the music at its peak with one
// play of every effect of that screen at its peak.
TEST_F(SoundMix, EachScreensMusicWithAllItsEffectsAtOnceStaysBelowFullScale) {
    const std::string kEnemyShot = "サウンド/敵機用/ショット2.wav";
    const std::string kDestroyed = "サウンド/システム/雑魚撃破音.wav";
    const std::string kPlayerHit = "サウンド/システム/自機撃墜音.wav";
    struct Screen {
        const char* name;
        std::vector<std::string> sounds;
    };
    const Screen screens[] = {
        {"title", {kTitleMusic, kConfirmSound, kCancelSound}},
        {"play", {kStageTrack, kShotSound, kEnemyShot, kDestroyed, kPlayerHit}},
        {"clear", {kEndingMusic, kConfirmSound}},
        {"game over", {kGameOverSound, kConfirmSound}},
    };
    for (const Screen& screen : screens) {
        double sum = 0.0;
        for (const std::string& path : screen.sounds) {
            sum += Peak(path);
        }
        EXPECT_LT(sum, kFullScale) << screen.name << ": " << Decibels(sum) << " dBFS";
    }
}

// What autoplayed years really play, mixed frame by frame: a cleared year (pencils,
// volleys, enemies destroyed, hits, the clear screen) and one let run out (to game over
// and back to the title).
TEST_F(SoundMix, AutoplayedYearsNeverClip) {
    const struct {
        AutoplayMode mode;
        uint64_t seed;
    } years[] = {{AutoplayMode::Clear, 1}, {AutoplayMode::Clear, 5}, {AutoplayMode::Timeout, 1}};
    for (const auto& year : years) {
        SCOPED_TRACE(std::string(AutoplayModeName(year.mode)) + " seed " + std::to_string(year.seed));
        const std::vector<SoundEvent> events = RecordYear(year.mode, year.seed);
        int plays = 0;
        for (const SoundEvent& e : events) {
            plays += e.play ? 1 : 0;
        }
        ASSERT_GT(plays, 20) << "the year played next to nothing";
        const MixResult mix = MixEvents(events, sounds);
        EXPECT_EQ(mix.clipped, 0) << "loudest in pass " << mix.loudestPass;
        // Loud enough to be worth hearing.
        EXPECT_GT(Decibels(mix.peak), -12.0);
        std::printf("%s seed %llu: %d plays, peak %.2f dBFS in pass %lld, %lld samples clipped\n",
                    AutoplayModeName(year.mode), static_cast<unsigned long long>(year.seed), plays,
                    Decibels(mix.peak), mix.loudestPass, mix.clipped);
    }
}

}  // namespace
