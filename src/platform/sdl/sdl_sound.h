#pragma once

// Sound for the SDL kit, through SDL2_mixer.
//
// Short sounds are decoded whole into chunks and played on mixer channels.
// Each sound has a number of playback buffers: that many plays of it sound at
// once, and one more restarts the oldest. Long compressed tracks (music) are
// streamed from their file while they play instead of being decoded at load;
// SDL2_mixer streams one track at a time, so when a second streamed track is
// asked to play while another streams, the second is decoded whole and played
// on the channels like a short sound. Nothing longer than kSoundSecondsLimit
// (sound_header.h) is ever decoded whole: a WAV file's length is read from its
// header, a compressed file's from its stream, before the decoding.

#include <SDL_mixer.h>

#include <cstdint>
#include <string>
#include <vector>

struct SoundClip {
    std::string path;
    Mix_Chunk* chunk = nullptr;  // decoded samples, when decoded
    Mix_Music* music = nullptr;  // the stream, for long tracks
    double seconds = -1.0;       // a streamed track's length, when known
    int buffers = 1;
    // A clip whose file is still on its way (a browser's page downloads it after the
    // game has started): silent until it is opened, and a play asked for meanwhile
    // (the last one, once or looped) starts when it is.
    bool late = false;
    bool playOnArrival = false;
    bool loopOnArrival = false;
};

struct SoundDevice {
    bool started = false;  // the mixer's decoders are loaded
    void* alsa = nullptr;  // ALSA's library, held while its messages are silenced
    bool open = false;     // false: every sound is silent
    std::vector<SoundClip> clips;
    std::vector<int> channelClip;        // per mixer channel: the clip that last played on it
    std::vector<uint64_t> channelStart;  // per mixer channel: when that play started, in play order
    int streamClip = -1;                 // the clip that owns the music stream
    uint64_t plays = 0;
    int musicVolume = MIX_MAX_VOLUME;    // the long tracks'
    int effectsVolume = MIX_MAX_VOLUME;  // every other sound's
};

// Opens the audio device, falling back to SDL's dummy driver and then to
// silence; says on stderr when there is no real device.
void OpenSoundDevice(SoundDevice& device);
void CloseSoundDevice(SoundDevice& device);

// Index of the new clip, or -1 when the file cannot be read.
int LoadSoundClip(SoundDevice& device, const char* path, int buffers);
// Index of a new late clip for a file that is not there yet (OpenLateSoundClip reads it).
int AddLateSoundClip(SoundDevice& device, const char* path, int buffers);
// Reads a late clip's file once it is there and starts the play asked for meanwhile.
// False when the file cannot be read (SDL's error says why): the clip stays silent.
bool OpenLateSoundClip(SoundDevice& device, int clip);
// Starts a play: once, or repeated without end when `loop`.
void PlaySoundClip(SoundDevice& device, int clip, bool loop);
// Stops every play of the clip.
void StopSoundClip(SoundDevice& device, int clip);
// Volumes from 0 to MIX_MAX_VOLUME, heard at once: the long tracks (music,
// also when one plays from memory) and every other sound (effects).
void SetSoundVolumes(SoundDevice& device, int music, int effects);
// Pauses every sound where it is, or resumes them.
void PauseSounds(SoundDevice& device, bool paused);
// How many plays of the clip sound now.
int CountSoundPlays(const SoundDevice& device, int clip);
