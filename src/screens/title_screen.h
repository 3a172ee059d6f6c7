#pragma once

struct Core;

struct TitleScreen {
    int TitleLoaded = 0;
    int TitlePicture = 0;
    int TitleMusic = 0;
    int TitleMusicState = 0;  // 0 until the title music has been started in this run, then 2
};

void EnterTitleScene(Core& core, TitleScreen& t);
void UpdateTitleScene(Core& core, TitleScreen& t);
void DrawTitleScene(Core& core, TitleScreen& t);
void LeaveTitleScene(Core& core, TitleScreen& t);
