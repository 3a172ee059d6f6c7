/*
 * Turns text scores and swept tones into interleaved float audio, and writes that audio as WAV or
 * MP3. For a song, RenderSong parses each voice into note events timed in ticks, renders them into
 * a mono buffer, then pans and echoes that buffer into the stereo mix. Effects take another path:
 * MakeSilence fixes the length and AddSweep adds layers inside it. Both paths mix by plain
 * addition without a limiter, so samples may leave -1 to +1 until NormalisePeak scales them in
 * place.
 */
#include "synth.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr float kTwoPi = 6.28318530717959f;
// Divides evenly by 1, 2, 3, 4, 6, 8, 12, 16, 24 and 32, so triplets are whole ticks too: a
// quarter is 24, a quarter triplet (length 6) is 16.
constexpr int kTicksPerBar = 96;  // a whole note

// ---------------------------------------------------------------------------
// Oscillators.

// Smooths a step at phase 0 of a waveform so the pulse does not alias.
float PolyBlep(float t, float dt) {
    // Here t is the phase in cycles and dt the phase step of one sample, so only samples within
    // one step of the edge are bent. Just after it the result climbs from -1 to 0: dt 0.01 and t
    // 0.005 give 0.5 + 0.5 - 0.25 - 1 = -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    // The last step before the edge, climbing from 0 to 1; t 0.995 with dt 0.01 gives +0.25.
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// High for the first duty share of the cycle, low for the rest. The rising edge at phase 0 adds
// its correction, and the falling edge at duty subtracts the same curve.
float PulseWave(float phase, float dt, float duty) {
    float value = phase < duty ? 1.0f : -1.0f;
    value += PolyBlep(phase, dt);
    float falling = phase - duty;
    // Phases before the falling edge count as the end of the previous cycle, so PolyBlep sees the
    // approach to the edge as values near 1.
    if (falling < 0.0f) {
        falling += 1.0f;
    }
    value -= PolyBlep(falling, dt);
    // The mean of the raw pulse is 2 * duty - 1. At duty 0.25 that is -0.5, so the levels become
    // +1.5 and -0.5: narrow pulses peak above 1.
    return value - (2.0f * duty - 1.0f);  // no DC offset
}

// Rises from -1 at phase 0 to +1 at 0.5 and back. It has corners but no jumps, so it goes without
// PolyBlep.
float TriangleWave(float phase) {
    return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
}

// A 15-bit feedback shift register, stepped at a rate of its own.
struct Noise {
    // Must start non-zero: an all-zero register feeds back zeros and would stay stuck on one
    // value.
    uint32_t state = 1;
    float phase = 0.0f;
    float value = 1.0f;
};

float NextNoise(Noise& noise, float rateHz) {
    noise.phase += rateHz / float(kSampleRate);
    // Below the sample rate the last value is held for several samples; above it the register
    // steps several times per sample and just the final value is heard.
    while (noise.phase >= 1.0f) {
        noise.phase -= 1.0f;
        const uint32_t feedback = (noise.state ^ (noise.state >> 1)) & 1u;
        noise.state = (noise.state >> 1) | (feedback << 14);
        noise.value = (noise.state & 1u) ? 1.0f : -1.0f;
    }
    return noise.value;
}

float MidiToHz(int midi) {
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

// ---------------------------------------------------------------------------
// The notation.

struct NoteEvent {
    int64_t startTick;
    int64_t ticks;
    int midi;  // -1 for a drum
    // The note letter without its accidentals; RenderSong uses it in place of midi when the
    // instrument is Drums.
    char drum;
    float volume;
    // Volume, duty and gate are copied from the parser's state when the note is read, so later
    // commands do not alter it.
    float duty;
    int gate;  // eighths of the length held
};

// Expands [ ... ]n (nested) into plain text.
bool ExpandRepeats(const std::string& text, size_t& pos, std::string* out, int depth) {
    while (pos < text.size()) {
        const char ch = text[pos];
        if (ch == '[') {
            pos++;
            std::string inner;
            // The inner call stops just past the matching ], which leaves pos on the repeat count.
            if (!ExpandRepeats(text, pos, &inner, depth + 1)) {
                return false;
            }
            int count = 0;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                count = count * 10 + (text[pos] - '0');
                pos++;
            }
            // A missing count, or a written 0, plays the part twice.
            if (count == 0) {
                count = 2;
            }
            // Nested counts multiply, since inner is already expanded: [a[b]3]2 becomes abbbabbb.
            for (int i = 0; i < count; i++) {
                out->append(inner);
            }
            continue;
        }
        if (ch == ']') {
            if (depth == 0) {
                return false;
            }
            pos++;
            return true;
        }
        out->push_back(ch);
        pos++;
    }
    // Running out of text is fine at the top level; deeper down it means a [ was not closed.
    return depth == 0;
}

// Without a digit at pos it returns the fallback and leaves pos where it was, so numbers in the
// notation are optional.
int ReadNumber(const std::string& s, size_t& pos, int fallback) {
    if (pos >= s.size() || s[pos] < '0' || s[pos] > '9') {
        return fallback;
    }
    int value = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        value = value * 10 + (s[pos] - '0');
        pos++;
    }
    return value;
}

// A length number and its dots, in ticks; 0 when the number does not divide a bar.
int64_t ReadLength(const std::string& s, size_t& pos, int64_t fallback) {
    int64_t ticks = fallback;
    // No number, or 0, keeps the fallback, and dots then extend that default length.
    const int number = ReadNumber(s, pos, 0);
    if (number > 0) {
        if (kTicksPerBar % number != 0) {
            return 0;
        }
        ticks = kTicksPerBar / number;
    }
    // Each dot adds half of what the one before added: 4.. is 24 + 12 + 6 = 42 ticks. Halves round
    // down to whole ticks.
    int64_t add = ticks / 2;
    while (pos < s.size() && s[pos] == '.') {
        ticks += add;
        add /= 2;
        pos++;
    }
    return ticks;
}

// One pass over the expanded text, with settings that stay in force until changed. Repeats are
// expanded first, so a change inside one carries into its next round: [c>]2 plays the second c an
// octave higher.
bool ParseScore(const std::string& score, float initialDuty, std::vector<NoteEvent>* events,
                int64_t* totalTicks, std::string* error) {
    std::string text;
    size_t start = 0;
    if (!ExpandRepeats(score, start, &text, 0)) {
        *error = "unbalanced [ ]";
        return false;
    }
    // Counted from c, so a and b lie above g within the same octave number.
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    static const float kDuty[3] = {0.125f, 0.25f, 0.5f};
    int octave = 4;
    int64_t length = kTicksPerBar / 4;
    float volume = 1.0f;
    float duty = initialDuty;
    int gate = 7;
    int64_t tick = 0;
    bool tie = false;
    size_t pos = 0;
    while (pos < text.size()) {
        const char ch = text[pos++];
        if (ch == ' ' || ch == '|' || ch == '\n' || ch == '\t') {
            continue;
        }
        if (ch == 'o') {
            octave = ReadNumber(text, pos, octave);
        } else if (ch == '<') {
            octave--;
        } else if (ch == '>') {
            octave++;
        } else if (ch == 'l') {
            // A length that does not divide the bar stores 0 here; the error is raised by the next
            // note or rest that relies on the default.
            length = ReadLength(text, pos, length);
        } else if (ch == 'v') {
            volume = float(ReadNumber(text, pos, 15)) / 15.0f;
        } else if (ch == 'q') {
            gate = std::clamp(ReadNumber(text, pos, 7), 1, 8);
        } else if (ch == '@') {
            // The clamp keeps the index inside the table; a bare @ selects 50 %.
            duty = kDuty[std::clamp(ReadNumber(text, pos, 2), 0, 2)];
        } else if (ch == '&') {
            tie = true;
        } else if (ch == 'r') {
            const int64_t ticks = ReadLength(text, pos, length);
            if (ticks == 0) {
                *error = "bad rest length";
                return false;
            }
            tick += ticks;
            tie = false;
        } else if (ch >= 'a' && ch <= 'g') {
            // The + 1 matches MIDI numbering, where octave 4 starts at 60: o4 c is 12 * 5 + 0 = 60
            // and o4 a is 69.
            int midi = 12 * (octave + 1) + kSemitone[ch - 'a'];
            // Accidentals add up, so c++ is two semitones higher.
            while (pos < text.size() && (text[pos] == '+' || text[pos] == '#' || text[pos] == '-')) {
                midi += text[pos] == '-' ? -1 : 1;
                pos++;
            }
            const int64_t ticks = ReadLength(text, pos, length);
            if (ticks == 0) {
                *error = std::string("bad note length near position ") + std::to_string(pos);
                return false;
            }
            // A tie to the same pitch lengthens the earlier event, so the envelope is not
            // restarted and the first note's volume, duty and gate hold for both. A different
            // pitch starts an event of its own.
            if (tie && !events->empty() && events->back().midi == midi) {
                events->back().ticks += ticks;
            } else {
                events->push_back(NoteEvent{tick, ticks, midi, ch, volume, duty, gate});
            }
            tick += ticks;
            tie = false;
        } else {
            *error = std::string("unknown symbol '") + ch + "'";
            return false;
        }
    }
    *totalTicks = tick;
    return true;
}

// ---------------------------------------------------------------------------
// Rendering.

float EnvelopeLevel(const Envelope& env, int64_t i, int64_t held) {
    // The minimums keep the divisions below away from zero and soften instant edges: 2 ms of
    // attack is about 88 samples, 5 ms of release about 220.
    const float attack = std::max(env.attack, 0.002f) * float(kSampleRate);
    const float decay = std::max(env.decay, 0.001f) * float(kSampleRate);
    const float release = std::max(env.release, 0.005f) * float(kSampleRate);
    const auto onLevel = [&](int64_t k) {
        const float x = float(k);
        if (x < attack) {
            return x / attack;
        }
        if (x < attack + decay) {
            return 1.0f - (1.0f - env.sustain) * (x - attack) / decay;
        }
        return env.sustain;
    };
    if (i < held) {
        return onLevel(i);
    }
    // The release starts from the level reached at held, not from the sustain level. A note cut
    // halfway through its attack therefore fades from about 0.5 without a jump.
    const float fall = 1.0f - float(i - held) / release;
    return fall > 0.0f ? onLevel(held) * fall : 0.0f;
}

// Uses the same minimum release as EnvelopeLevel; the two must agree, or RenderTone would cut the
// fade short or run on through silence.
int64_t ReleaseSamples(const Envelope& env) {
    return int64_t(std::max(env.release, 0.005f) * float(kSampleRate)) + 1;
}

void RenderTone(std::vector<float>& out, int64_t start, int64_t held, const Instrument& inst, float hz,
                float volume, float duty) {
    const int64_t total = held + ReleaseSamples(inst.envelope);
    // Phase and noise start afresh for each note. Samples are added to the buffer, so the release
    // of one note can overlap the next.
    float phase = 0.0f;
    Noise noise;
    for (int64_t i = 0; i < total; i++) {
        const int64_t at = start + i;
        // Whatever would sound beyond the buffer is dropped.
        if (at >= int64_t(out.size())) {
            break;
        }
        const float seconds = float(i) / float(kSampleRate);
        float frequency = hz;
        if (inst.vibratoDepth > 0.0f && seconds > inst.vibratoDelay) {
            // Time is counted from the end of the delay, so the sine starts at 0 and the pitch
            // does not jump when vibrato sets in.
            const float wobble = std::sin(kTwoPi * inst.vibratoRate * (seconds - inst.vibratoDelay));
            // Depth is in semitones: depth 1 at the top of the wobble multiplies the frequency by
            // 2^(1/12), about 1.059.
            frequency *= std::pow(2.0f, inst.vibratoDepth * wobble / 12.0f);
        }
        const float dt = frequency / float(kSampleRate);
        float value = 0.0f;
        switch (inst.wave) {
        case Wave::Pulse: value = PulseWave(phase, dt, duty); break;
        case Wave::Triangle: value = TriangleWave(phase); break;
        case Wave::Sine: value = std::sin(kTwoPi * phase); break;
        // The register runs at eight steps per cycle of the note, so 440 Hz steps it 3520 times a
        // second.
        case Wave::Noise: value = NextNoise(noise, frequency * 8.0f); break;
        case Wave::Drums: break;
        }
        // Adding up small steps, rather than computing phase from time, keeps the wave continuous
        // while vibrato changes the frequency. One subtraction is enough as long as the frequency
        // stays below the sample rate.
        phase += dt;
        if (phase >= 1.0f) {
            phase -= 1.0f;
        }
        out[size_t(at)] += value * volume * EnvelopeLevel(inst.envelope, i, held);
    }
}

// The drum kit: every hit is a fixed little recipe.
void RenderDrum(std::vector<float>& out, int64_t start, char drum, float volume) {
    float seconds = 0.3f;
    if (drum == 'g') {
        seconds = 0.35f;
    } else if (drum == 'a') {
        seconds = 1.3f;
    } else if (drum == 'f') {
        seconds = 0.08f;
    }
    // The length is fixed by the drum: the note's written length and gate play no part, and a long
    // crash rings over the hits that follow.
    const int64_t total = int64_t(seconds * float(kSampleRate));
    Noise noise;
    float phase = 0.0f;
    float previous = 0.0f;
    for (int64_t i = 0; i < total; i++) {
        const int64_t at = start + i;
        if (at >= int64_t(out.size())) {
            break;
        }
        const float t = float(i) / float(kSampleRate);
        // A rise over 40 samples, just under 1 ms, takes the click off the start.
        const float fadeIn = std::min(1.0f, float(i) / 40.0f);
        float value = 0.0f;
        switch (drum) {
        case 'c': {  // kick: a sine that drops fast
            // Starts at 158 Hz and sinks towards 48 Hz; after 25 ms it is at about 88 Hz.
            const float hz = 48.0f + 110.0f * std::exp(-t / 0.025f);
            phase += hz / float(kSampleRate);
            value = std::sin(kTwoPi * phase) * std::exp(-t / 0.13f) * 1.1f;
            break;
        }
        case 'd': {  // snare: noise and a short tone
            phase += 190.0f / float(kSampleRate);
            // The tone dies twice as fast as the noise, leaving the rattle as the tail.
            value = NextNoise(noise, 14000.0f) * std::exp(-t / 0.07f) * 0.55f +
                    std::sin(kTwoPi * phase) * std::exp(-t / 0.035f) * 0.5f;
            break;
        }
        case 'e': {  // tom
            const float hz = 110.0f + 80.0f * std::exp(-t / 0.06f);
            phase += hz / float(kSampleRate);
            value = std::sin(kTwoPi * phase) * std::exp(-t / 0.12f) * 0.9f;
            break;
        }
        default: {  // hats and crash: bright noise
            const float raw = NextNoise(noise, 44100.0f);
            // The difference between neighbouring samples works as a high-pass filter. It relies
            // on the 44100 Hz rate above, which steps the register once per sample.
            const float bright = (raw - previous) * 0.5f;
            previous = raw;
            const float decay = drum == 'f' ? 0.014f : (drum == 'g' ? 0.08f : 0.35f);
            value = bright * std::exp(-t / decay) * (drum == 'a' ? 0.5f : 0.45f);
            break;
        }
        }
        out[size_t(at)] += value * volume * fadeIn;
    }
}

}  // namespace

// A frame is one sample for each channel, so channels must be at least 1.
int FrameCount(const Audio& audio) {
    return int(audio.samples.size()) / audio.channels;
}

bool RenderSong(const Song& song, Audio* out, const char* name) {
    const int64_t barSamplesNumerator = int64_t(4) * 60 * kSampleRate;
    const auto tickToSample = [&](int64_t tick) {
        // Multiplies before dividing, and works from the song's start each time, so rounding
        // errors do not build up from note to note. At 120 bpm tick 24 is 24 * 10584000 / 11520 =
        // 22050, half a second. The bpm must not be 0.
        return tick * barSamplesNumerator / (int64_t(song.bpm) * kTicksPerBar);
    };
    const int64_t songTicks = int64_t(song.bars) * kTicksPerBar;
    const int64_t songSamples = tickToSample(songTicks);
    // Two seconds beyond the last bar for releases, drum tails and echoes.
    const int64_t tailRoom = int64_t(2.0f * float(kSampleRate));
    const int64_t bufferSamples = songSamples + tailRoom;

    std::vector<float> left(size_t(bufferSamples), 0.0f);
    std::vector<float> right(size_t(bufferSamples), 0.0f);
    std::vector<float> voiceOut;
    for (size_t v = 0; v < song.voices.size(); v++) {
        const Voice& voice = song.voices[v];
        std::vector<NoteEvent> events;
        int64_t ticks = 0;
        std::string error;
        if (!ParseScore(voice.score, voice.instrument.duty, &events, &ticks, &error)) {
            std::fprintf(stderr, "assetgen: %s, voice %zu: %s\n", name, v, error.c_str());
            return false;
        }
        // Unequal voices are refused, so a slip in one score is reported instead of leaving that
        // voice short or long.
        if (ticks != songTicks) {
            std::fprintf(stderr, "assetgen: %s, voice %zu fills %lld ticks, the song has %lld\n", name, v,
                         (long long)ticks, (long long)songTicks);
            return false;
        }
        // Each voice gets a cleared buffer of its own because pan and echo apply to the voice as a
        // whole.
        voiceOut.assign(size_t(bufferSamples), 0.0f);
        for (const NoteEvent& e : events) {
            const int64_t from = tickToSample(e.startTick);
            if (voice.instrument.wave == Wave::Drums) {
                RenderDrum(voiceOut, from, e.drum, e.volume);
                continue;
            }
            // Gate 7 holds a 24-tick quarter for 21 ticks; the release then begins inside the
            // written length.
            const int64_t to = tickToSample(e.startTick + e.ticks * e.gate / 8);
            // Holds at least one sample, even if the gated length rounds down to nothing.
            RenderTone(voiceOut, from, std::max<int64_t>(to - from, 1), voice.instrument, MidiToHz(e.midi),
                       e.volume, e.duty);
        }
        // Maps pan -1 to +1 onto a quarter circle. The squares of cosine and sine sum to 1, so
        // power stays even across the pan: centre gives about 0.707 on both sides.
        const float angle = (voice.instrument.pan + 1.0f) * 0.25f * 3.14159265f;
        const float gainLeft = std::cos(angle) * voice.instrument.gain;
        const float gainRight = std::sin(angle) * voice.instrument.gain;
        for (size_t i = 0; i < voiceOut.size(); i++) {
            left[i] += voiceOut[i] * gainLeft;
            right[i] += voiceOut[i] * gainRight;
        }
        // The echo comes back from the other side.
        const size_t delay = size_t(voice.instrument.echoDelay * float(kSampleRate));
        // Reads the dry voice rather than the mix, so there is a single echo that does not feed
        // itself. A delay shorter than one sample counts as none.
        if (voice.instrument.echoGain > 0.0f && delay > 0) {
            for (size_t i = 0; i + delay < voiceOut.size(); i++) {
                left[i + delay] += voiceOut[i] * gainRight * voice.instrument.echoGain;
                right[i + delay] += voiceOut[i] * gainLeft * voice.instrument.echoGain;
            }
        }
    }

    int64_t keep = songSamples + int64_t(song.tailSeconds * float(kSampleRate));
    if (song.loops) {
        // What rings past the end of the loop sounds again at its start.
        for (int64_t i = songSamples; i < bufferSamples; i++) {
            // Added to the opening rather than replacing it, so the jump back to the start keeps
            // its tails. The song is then cut to its exact bars and tailSeconds has no effect.
            left[size_t(i - songSamples)] += left[size_t(i)];
            right[size_t(i - songSamples)] += right[size_t(i)];
        }
        keep = songSamples;
    }
    // A requested tail longer than the two seconds rendered is shortened to them.
    keep = std::min(keep, bufferSamples);
    out->channels = 2;
    out->samples.resize(size_t(keep) * 2);
    for (int64_t i = 0; i < keep; i++) {
        out->samples[size_t(i) * 2] = left[size_t(i)];
        out->samples[size_t(i) * 2 + 1] = right[size_t(i)];
    }
    return true;
}

Audio MakeSilence(float seconds, int channels) {
    Audio audio;
    audio.channels = channels;
    // Rounds down to whole frames before multiplying by channels, so the sample count stays a
    // multiple of channels.
    audio.samples.assign(size_t(seconds * float(kSampleRate)) * size_t(channels), 0.0f);
    return audio;
}

void AddSweep(Audio& audio, const Sweep& sweep) {
    const int frames = FrameCount(audio);
    const int first = int(sweep.start * float(kSampleRate));
    const int count = int(sweep.length * float(kSampleRate));
    float phase = 0.0f;
    Noise noise;
    // A sweep is cut off at the end of the audio and does not lengthen it.
    for (int i = 0; i < count && first + i < frames; i++) {
        const float t = float(i) / float(count);
        const float seconds = float(i) / float(kSampleRate);
        // Equal times give equal pitch ratios: from 200 to 800 Hz, the midpoint is 400. Both ends
        // must be above 0.
        float hz = sweep.fromHz * std::pow(sweep.toHz / sweep.fromHz, t);
        if (sweep.vibratoDepth > 0.0f) {
            hz *= std::pow(2.0f, sweep.vibratoDepth * std::sin(kTwoPi * sweep.vibratoRate * seconds) / 12.0f);
        }
        const float dt = hz / float(kSampleRate);
        float value = 0.0f;
        switch (sweep.wave) {
        case Wave::Pulse: value = PulseWave(phase, dt, sweep.duty); break;
        case Wave::Triangle: value = TriangleWave(phase); break;
        case Wave::Sine: value = std::sin(kTwoPi * phase); break;
        // Steps at hz itself, not at eight times the pitch as in RenderTone.
        case Wave::Noise: value = NextNoise(noise, hz); break;
        case Wave::Drums: break;
        }
        phase += dt;
        if (phase >= 1.0f) {
            phase -= 1.0f;
        }
        const float attack = std::min(1.0f, float(i) / 88.0f);
        // Decay power 2 leaves a quarter of the level at the midpoint; 0 holds the level flat up
        // to the end.
        const float level = sweep.level * attack * std::pow(1.0f - t, sweep.decayPower);
        for (int ch = 0; ch < audio.channels; ch++) {
            audio.samples[size_t(first + i) * size_t(audio.channels) + size_t(ch)] += value * level;
        }
    }
}

float NormalisePeak(Audio& audio, float peakDb) {
    float peak = 0.0f;
    for (const float s : audio.samples) {
        peak = std::max(peak, std::fabs(s));
    }
    // Silence is left alone, which also avoids dividing by zero.
    if (peak <= 0.0f) {
        return 1.0f;
    }
    // One gain for all channels keeps the stereo balance. A target of -6 dB aims at about 0.501,
    // so a peak of 2.0 is scaled by about 0.25; quiet audio is raised in the same way.
    const float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
    for (float& s : audio.samples) {
        s *= gain;
    }
    return gain;
}

void FadeEnds(Audio& audio, float fadeIn, float fadeOut) {
    const int frames = FrameCount(audio);
    const int inFrames = std::min(frames, int(fadeIn * float(kSampleRate)));
    const int outFrames = std::min(frames, int(fadeOut * float(kSampleRate)));
    for (int i = 0; i < inFrames; i++) {
        for (int ch = 0; ch < audio.channels; ch++) {
            // The first frame becomes exactly 0. Fades longer than the audio are capped at its
            // length, and where the two overlap both factors apply.
            audio.samples[size_t(i) * size_t(audio.channels) + size_t(ch)] *= float(i) / float(inFrames);
        }
    }
    for (int i = 0; i < outFrames; i++) {
        // Walks back from the last frame, which is the one set to 0.
        const int frame = frames - 1 - i;
        for (int ch = 0; ch < audio.channels; ch++) {
            audio.samples[size_t(frame) * size_t(audio.channels) + size_t(ch)] *= float(i) / float(outFrames);
        }
    }
}

namespace {

int16_t ToPcm(float s) {
    // Clamping first keeps the rounded value within -32767 to 32767, so the cast cannot overflow.
    const float clamped = std::clamp(s, -1.0f, 1.0f);
    return int16_t(std::lround(clamped * 32767.0f));
}

// Writes the low byte first whatever the byte order of the host.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) {
        out.push_back(uint8_t(value >> (8 * i)));
    }
}

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    // Buffered data may reach the disk only at close, so a full disk can show up here even after
    // fwrite succeeded.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "assetgen: writing %s failed\n", path.c_str());
    }
    return written && closed;
}

}  // namespace

bool WriteWav(const Audio& audio, const std::string& path) {
    const uint32_t dataBytes = uint32_t(audio.samples.size() * 2);
    const uint32_t channels = uint32_t(audio.channels);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the samples.
    PutLe(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, channels, 2);
    PutLe(out, kSampleRate, 4);
    PutLe(out, kSampleRate * channels * 2, 4);
    PutLe(out, channels * 2, 2);
    PutLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, dataBytes, 4);
    for (const float s : audio.samples) {
        PutLe(out, uint32_t(uint16_t(ToPcm(s))), 2);
    }
    return WriteBytes(path, out.data(), out.size());
}

bool WriteMp3(const Audio& audio, const std::string& path, int kbps) {
    lame_global_flags* lame = lame_init();
    if (lame == nullptr) {
        std::fprintf(stderr, "assetgen: the MP3 encoder did not start\n");
        return false;
    }
    lame_set_in_samplerate(lame, kSampleRate);
    // Set explicitly, as LAME may otherwise choose a lower rate to suit the bitrate.
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, audio.channels);
    lame_set_mode(lame, audio.channels == 2 ? JOINT_STEREO : MONO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    // The info frame carries the encoder delay and padding, so decoders that honour
    // it play the track gaplessly and a looped track joins without a gap.
    lame_set_bWriteVbrTag(lame, 1);
    // Without an ID3 tag in front, the info frame sits at the very start of the output, where it
    // is overwritten below.
    lame_set_write_id3tag_automatic(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        std::fprintf(stderr, "assetgen: the MP3 encoder refused its settings\n");
        return false;
    }
    const int frames = FrameCount(audio);
    std::vector<float> left(static_cast<size_t>(frames), 0.0f);
    std::vector<float> right(static_cast<size_t>(frames), 0.0f);
    for (int i = 0; i < frames; i++) {
        left[size_t(i)] = audio.samples[size_t(i) * size_t(audio.channels)];
        // In mono channels - 1 is 0, so both buffers hold the same samples; in stereo this picks
        // the second one.
        right[size_t(i)] = audio.samples[size_t(i) * size_t(audio.channels) + size_t(audio.channels - 1)];
    }
    // Room for LAME's worst case of 1.25 bytes per sample plus 7200, and more for the flush, which
    // shares the buffer.
    std::vector<uint8_t> mp3(size_t(frames) * 5 / 4 + 7200 + 16384);
    int size =
        lame_encode_buffer_ieee_float(lame, left.data(), right.data(), frames, mp3.data(), int(mp3.size()));
    if (size < 0) {
        lame_close(lame);
        std::fprintf(stderr, "assetgen: MP3 encoding failed (%d)\n", size);
        return false;
    }
    // Appends the frames the encoder still holds; without it the end of the audio would be
    // missing.
    const int tail = lame_encode_flush(lame, mp3.data() + size, int(mp3.size()) - size);
    if (tail < 0) {
        lame_close(lame);
        std::fprintf(stderr, "assetgen: MP3 encoding failed at the end (%d)\n", tail);
        return false;
    }
    size += tail;
    uint8_t tag[4096];
    // The first frame was a placeholder, as its figures are complete only after the flush. The
    // finished frame is fetched before the encoder closes and copied over it.
    const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof(tag));
    if (tagSize > 0 && tagSize <= size_t(size)) {
        std::memcpy(mp3.data(), tag, tagSize);
    }
    lame_close(lame);
    return WriteBytes(path, mp3.data(), size_t(size));
}
