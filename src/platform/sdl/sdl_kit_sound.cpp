// The SDL kit's sounds, played through SDL2_mixer (platform/sdl/sdl_sound.h).

#include "platform/sdl/sdl_kit_state.h"

// Turns sound handles into indexes of s.sound.clips and leaves the playing to the clip functions.
// A handle is kSoundHandleBase plus the index, so a clip must keep its place in the list. A load
// whose file is still on its way gets its handle at once; this pass opens the clip after the file
// has arrived.
void FinishLateSounds(SdlKitState& s) {
    for (int clip = 0; clip < static_cast<int>(s.sound.clips.size()); ++clip) {
        const SoundClip& c = s.sound.clips[clip];
        if (c.late && !FileOnItsWay(s, c.path.c_str())) {
            SDL_ClearError();
            if (!OpenLateSoundClip(s.sound, clip)) {
                ReportUnusableFile("sound", c.path.c_str(), SDL_GetError());
            }
        }
    }
}

int SdlKit::LoadSound(const char* path, int buffers, int shared) {
    (void)shared;
    SdlKitState& s = *state;
    if (!s.ready || static_cast<int>(s.sound.clips.size()) >= kHandleRange) {
        return kFailureHandle;
    }
    if (FileOnItsWay(s, path)) {
        return kSoundHandleBase + AddLateSoundClip(s.sound, path, buffers);
    }
    // Cleared first, so that the reason reported below is not one left by an earlier SDL call.
    SDL_ClearError();
    const int clip = LoadSoundClip(s.sound, path, buffers);
    if (clip < 0) {
        ReportUnusableFile("sound", path, SDL_GetError());
        return kFailureHandle;
    }
    return kSoundHandleBase + clip;
}

int SdlKit::PlaySound(int sound, int playType, int fromStart) {
    // Every play starts from the start, in the background; a play type asking
    // to wait for the end is played in the background too.
    (void)fromStart;
    SdlKitState& s = *state;
    // Handle 0x300002 gives clip 2; a stray 0 or an image's handle comes out negative and is
    // refused.
    const int clip = sound - kSoundHandleBase;
    if (!s.ready || clip < 0 || clip >= static_cast<int>(s.sound.clips.size())) {
        return -1;
    }
    PlaySoundClip(s.sound, clip, playType == kPlayLoop);
    return 0;
}

int SdlKit::StopSound(int sound) {
    SdlKitState& s = *state;
    const int clip = sound - kSoundHandleBase;
    if (!s.ready || clip < 0 || clip >= static_cast<int>(s.sound.clips.size())) {
        return -1;
    }
    StopSoundClip(s.sound, clip);
    return 0;
}

void SdlKit::SetVolumes(const SoundVolumes& volumes) {
    // A full of zero or less counts as 1, so the division stays defined.
    const int full = volumes.full > 0 ? volumes.full : 1;
    // With music at 50 of 100, 50 * 128 / 100 gives 64.
    SetSoundVolumes(state->sound, volumes.music * MIX_MAX_VOLUME / full,
                    volumes.effects * MIX_MAX_VOLUME / full);
}

// The leading :: is needed: the bare name would find this member again.
void SdlKit::PauseSounds(bool paused) {
    ::PauseSounds(state->sound, paused);
}
