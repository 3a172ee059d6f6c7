#include "platform/sdl/sdl_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/system/file_access.h"
#include "platform/system/library_messages.h"
#include "platform/system/sound_header.h"

namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannelsAtStart = 32;
// Compressed files that play at least this long are streamed rather than decoded at load.
constexpr double kStreamSeconds = 10.0;

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool IsWavePath(const char* path) {
    const size_t length = std::strlen(path);
    return length >= 4 && SDL_strcasecmp(path + length - 4, ".wav") == 0;
}

// Only a regular file of a sane size is opened (a pipe would block, a device never
// ends), and a WAV file only when its header promises a sound the game can hold.
// `wave` tells a WAV file by its first bytes.
bool CheckSoundFile(const char* path, bool& wave) {
    std::string start;
    std::string reason;
    long long size = 0;
    if (ReadFileStart(path, kSoundFileLimit, 64 * 1024, start, size, reason)) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(start.data());
        wave = LooksLikeWave(bytes, start.size());
        double seconds = 0.0;
        reason = wave ? CheckWaveHeader(bytes, start.size(), size, seconds) : "";
    }
    if (!reason.empty()) {
        SDL_SetError("%s", reason.c_str());
        return false;
    }
    return true;
}

// Decodes a whole sound of `seconds` (negative: not known) into a chunk, unless it
// is longer than the game holds in memory.
Mix_Chunk* DecodeWhole(const char* path, double seconds) {
    if (seconds < 0.0 || seconds > kSoundSecondsLimit) {
        const std::string reason = seconds < 0.0 ? "a sound of unknown length" : LongSoundReason(seconds);
        SDL_SetError("%s", reason.c_str());
        return nullptr;
    }
    const int held = HoldBackLibraryMessages();  // the MP3 decoder's own "[...] error: ..."
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    LetLibraryMessagesThrough(held);
    return chunk;
}

bool ValidClip(const SoundDevice& device, int clip) {
    return clip >= 0 && clip < static_cast<int>(device.clips.size());
}

bool ChannelPlaysClip(const SoundDevice& device, int channel, int clip) {
    return device.channelClip[channel] == clip && Mix_Playing(channel) != 0;
}

// Long tracks play at the music's volume, everything else at the effects'.
void SetClipVolume(const SoundDevice& device, const SoundClip& clip) {
    if (clip.chunk != nullptr) {
        Mix_VolumeChunk(clip.chunk, clip.music != nullptr ? device.musicVolume : device.effectsVolume);
    }
}

void GrowChannels(SoundDevice& device) {
    const int count = static_cast<int>(device.channelClip.size()) * 2;
    Mix_AllocateChannels(count);
    device.channelClip.resize(count, -1);
    device.channelStart.resize(count, 0);
}

#if defined(__linux__)
// ALSA writes its own complaints to stderr when there is no sound card; the
// kit says what matters in one line of its own, so ALSA's are silenced.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void SetAlsaErrors(void* alsa, AlsaErrorHandler handler) {
    if (alsa == nullptr) {
        return;
    }
    const auto set =
        reinterpret_cast<SetAlsaErrorHandler>(SDL_LoadFunction(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) {
        set(handler);
    }
}

// Decodes the clip's file, or opens it as a stream; false when neither works (the
// SDL error says why). `wave`: the file starts as a WAV file (CheckSoundFile).
bool OpenClipData(SoundDevice& device, SoundClip& clip, bool wave) {
    if (!device.open) {
        return true;
    }
    const char* path = clip.path.c_str();
    const int held = HoldBackLibraryMessages();  // the decoders say why in the SDL error
    if (wave && IsWavePath(path)) {
        clip.chunk = Mix_LoadWAV(path);  // its length checked in its header
    } else {
        // A compressed file's length comes from its stream before anything is decoded.
        clip.music = Mix_LoadMUS(path);
        const double seconds = clip.music != nullptr ? Mix_MusicDuration(clip.music) : -1.0;
        if (clip.music == nullptr || IsWavePath(path) || (seconds >= 0.0 && seconds < kStreamSeconds)) {
            const bool opened = clip.music != nullptr;
            if (opened) {
                Mix_FreeMusic(clip.music);
                clip.music = nullptr;
            }
            if (wave) {
                clip.chunk = Mix_LoadWAV(path);  // its length checked in its header
            } else if (opened) {
                clip.chunk = DecodeWhole(path, seconds);
            }  // else neither a WAV file nor a stream the decoders know: their error stands
        } else {
            clip.seconds = seconds;
        }
    }
    LetLibraryMessagesThrough(held);
    if (clip.chunk == nullptr && clip.music == nullptr) {
        return false;
    }
    SetClipVolume(device, clip);
    return true;
}

}  // namespace

void OpenSoundDevice(SoundDevice& device) {
    CloseSoundDevice(device);
#if defined(__linux__)
    device.alsa = SDL_LoadObject("libasound.so.2");
    SetAlsaErrors(device.alsa, &IgnoreAlsaError);
    SDL_ClearError();
#endif
    Mix_Init(MIX_INIT_MP3);
    device.started = true;
    device.open = OpenMixer();
    if (!device.open) {
        const std::string reason = SDL_GetError();
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        device.open = OpenMixer();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (device.open) {
            std::fprintf(stderr,
                         "porukaton: no audio device (%s); sound plays to SDL's silent dummy device\n",
                         reason.c_str());
        } else {
            std::fprintf(stderr, "porukaton: no audio device (%s); running without sound\n", reason.c_str());
        }
    }
    if (device.open) {
        Mix_AllocateChannels(kChannelsAtStart);
        device.channelClip.assign(kChannelsAtStart, -1);
        device.channelStart.assign(kChannelsAtStart, 0);
    }
}

void CloseSoundDevice(SoundDevice& device) {
    if (device.open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (SoundClip& clip : device.clips) {
        if (clip.chunk != nullptr) {
            Mix_FreeChunk(clip.chunk);
        }
        if (clip.music != nullptr) {
            Mix_FreeMusic(clip.music);
        }
    }
    if (device.open) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (device.started) {
        Mix_Quit();
    }
    if (device.alsa != nullptr) {
        SetAlsaErrors(device.alsa, nullptr);
        SDL_UnloadObject(device.alsa);
    }
    device = SoundDevice{};
}

int LoadSoundClip(SoundDevice& device, const char* path, int buffers) {
    bool wave = false;
    if (path == nullptr || !CheckSoundFile(path, wave)) {
        return -1;
    }
    SoundClip clip;
    clip.path = path;
    clip.buffers = buffers > 0 ? buffers : 1;
    if (!OpenClipData(device, clip, wave)) {
        return -1;
    }
    device.clips.push_back(clip);
    return static_cast<int>(device.clips.size()) - 1;
}

int AddLateSoundClip(SoundDevice& device, const char* path, int buffers) {
    SoundClip clip;
    clip.path = path != nullptr ? path : "";
    clip.buffers = buffers > 0 ? buffers : 1;
    clip.late = true;
    device.clips.push_back(clip);
    return static_cast<int>(device.clips.size()) - 1;
}

bool OpenLateSoundClip(SoundDevice& device, int clip) {
    if (!ValidClip(device, clip) || !device.clips[clip].late) {
        return true;
    }
    SoundClip& c = device.clips[clip];
    c.late = false;
    bool wave = false;
    if (!CheckSoundFile(c.path.c_str(), wave) || !OpenClipData(device, c, wave)) {
        return false;
    }
    if (c.playOnArrival) {
        c.playOnArrival = false;
        PlaySoundClip(device, clip, c.loopOnArrival);
    }
    return true;
}

void PlaySoundClip(SoundDevice& device, int clip, bool loop) {
    if (!device.open || !ValidClip(device, clip)) {
        return;
    }
    SoundClip& c = device.clips[clip];
    if (c.late) {
        c.playOnArrival = true;
        c.loopOnArrival = loop;
        return;
    }
    const int loops = loop ? -1 : 0;
    if (c.music != nullptr) {
        if (device.streamClip == clip || device.streamClip < 0 || Mix_PlayingMusic() == 0) {
            if (Mix_PlayMusic(c.music, loops) == 0) {
                device.streamClip = clip;
            }
            return;
        }
        // Another track holds the stream: this one plays from memory.
        if (c.chunk == nullptr) {
            c.chunk = DecodeWhole(c.path.c_str(), c.seconds);
            if (c.chunk == nullptr) {
                return;
            }
            SetClipVolume(device, c);
        }
    }

    // All buffers busy: the oldest play starts again.
    int live = 0;
    int oldest = -1;
    for (int channel = 0; channel < static_cast<int>(device.channelClip.size()); ++channel) {
        if (!ChannelPlaysClip(device, channel, clip)) {
            continue;
        }
        ++live;
        if (oldest < 0 || device.channelStart[channel] < device.channelStart[oldest]) {
            oldest = channel;
        }
    }
    const int wanted = live >= c.buffers ? oldest : -1;
    int channel = Mix_PlayChannel(wanted, c.chunk, loops);
    if (channel < 0 && wanted < 0) {
        GrowChannels(device);
        channel = Mix_PlayChannel(-1, c.chunk, loops);
    }
    if (channel >= 0 && channel < static_cast<int>(device.channelClip.size())) {
        device.channelClip[channel] = clip;
        device.channelStart[channel] = ++device.plays;
    }
}

void StopSoundClip(SoundDevice& device, int clip) {
    if (!device.open || !ValidClip(device, clip)) {
        return;
    }
    device.clips[clip].playOnArrival = false;
    for (int channel = 0; channel < static_cast<int>(device.channelClip.size()); ++channel) {
        if (ChannelPlaysClip(device, channel, clip)) {
            Mix_HaltChannel(channel);
        }
    }
    if (device.streamClip == clip) {
        Mix_HaltMusic();
        device.streamClip = -1;
    }
}

void SetSoundVolumes(SoundDevice& device, int music, int effects) {
    device.musicVolume = std::clamp(music, 0, MIX_MAX_VOLUME);
    device.effectsVolume = std::clamp(effects, 0, MIX_MAX_VOLUME);
    if (!device.open) {
        return;
    }
    Mix_VolumeMusic(device.musicVolume);
    for (const SoundClip& clip : device.clips) {
        SetClipVolume(device, clip);
    }
}

void PauseSounds(SoundDevice& device, bool paused) {
    if (!device.open) {
        return;
    }
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

int CountSoundPlays(const SoundDevice& device, int clip) {
    if (!device.open || !ValidClip(device, clip)) {
        return 0;
    }
    int count = 0;
    for (int channel = 0; channel < static_cast<int>(device.channelClip.size()); ++channel) {
        if (ChannelPlaysClip(device, channel, clip)) {
            ++count;
        }
    }
    if (device.streamClip == clip && Mix_PlayingMusic() != 0) {
        ++count;
    }
    return count;
}
