#pragma once

struct Core;

// The title music's state over a run: it starts once, on the first title, and loops on.
enum TitleMusicStateValue : int { TitleMusicNotStarted = 0, TitleMusicStarted = 2 };

struct TitleScreen {
    int TitleLoaded = 0;
    int TitlePicture = 0;
    int TitleMusic = 0;
    int TitleMusicState = TitleMusicNotStarted;
};

void EnterTitleScene(Core& core, TitleScreen& t);
void UpdateTitleScene(Core& core, TitleScreen& t);
void DrawTitleScene(Core& core, TitleScreen& t);
// The draw pass's sounds and the state they keep, without the pictures (the quiet pass).
void SoundTitleScene(Core& core, TitleScreen& t);
void LeaveTitleScene(Core& core, TitleScreen& t);
