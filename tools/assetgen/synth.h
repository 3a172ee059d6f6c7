#pragma once

// A small chiptune synthesiser: pulse, triangle, sine and noise voices with
// envelopes, a drum kit, a sequencer that reads a compact music notation, and
// writers for 16-bit WAV and MP3 files. All output is 44.1 kHz.

#include <cstdint>
#include <string>
#include <vector>

constexpr int kSampleRate = 44100;

enum class Wave { Pulse, Triangle, Sine, Noise, Drums };

struct Envelope {
    float attack;   // seconds to full level
    float decay;    // seconds from full level to the sustain level
    float sustain;  // level held while the note is on, 0 to 1
    float release;  // seconds to silence after the note ends
};

struct Instrument {
    Wave wave;
    float duty;  // starting pulse width, 0 to 1 (pulse only; @ changes it)
    Envelope envelope;
    float vibratoDepth;  // semitones
    float vibratoRate;   // Hz
    float vibratoDelay;  // seconds into the note before the vibrato starts
    float gain;
    float pan;        // -1 left to +1 right
    float echoDelay;  // seconds; the echo sounds from the mirrored side
    float echoGain;
};

// Interleaved float samples, -1 to +1.
struct Audio {
    int channels = 1;
    std::vector<float> samples;
};

int FrameCount(const Audio& audio);

// One voice of a song, written in a music notation:
//   c d e f g a b    notes, followed by + or # (sharp) or - (flat), a length and dots
//   r                rest
//   o4  < >          octave set, down, up (o4 c is middle C)
//   l8               default length (1 whole, 2 half, 4 quarter, 8, 16, 3, 6, 12 ... triplets)
//   v12              volume 0 to 15
//   q7               gate: the note sounds for 7/8 of its length, then releases
//   @1               pulse width: @0 12.5 %, @1 25 %, @2 50 %
//   &                ties the next note to this one
//   [ ... ]3         repeats the enclosed part three times
//   | and spaces     ignored (bar lines for the reader)
// On a drum voice the notes pick the drum: c kick, d snare, e tom, f closed hat,
// g open hat, a crash.
struct Voice {
    Instrument instrument;
    std::string score;
};

struct Song {
    int bpm;
    int bars;           // every voice must fill exactly this many 4/4 bars
    bool loops;         // a looping song wraps its release tails round to its start
    float tailSeconds;  // silence kept after a song that does not loop
    std::vector<Voice> voices;
};

// Renders the song in stereo. Returns false (and says why on stderr) when a voice
// does not parse or does not fill the song's bars.
bool RenderSong(const Song& song, Audio* out, const char* name);

// Effects are built from swept tones and noise, one call per layer.
struct Sweep {
    Wave wave;
    float duty;
    float start;   // seconds into the effect
    float length;  // seconds
    float fromHz;
    float toHz;  // the pitch glides exponentially from fromHz to toHz
    float level;
    float decayPower;  // level falls as (1 - t)^decayPower over the length
    float vibratoDepth;
    float vibratoRate;
};

Audio MakeSilence(float seconds, int channels);
void AddSweep(Audio& audio, const Sweep& sweep);

// Scales to the target peak (in dBFS); returns the gain applied.
float NormalisePeak(Audio& audio, float peakDb);
// Short fades at both ends (in seconds) so the sound starts and stops without a click.
void FadeEnds(Audio& audio, float fadeIn, float fadeOut);

bool WriteWav(const Audio& audio, const std::string& path);
bool WriteMp3(const Audio& audio, const std::string& path, int kbps);
