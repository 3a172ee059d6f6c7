#pragma once

struct Program;

struct TitleScreen {
    int TitleLoaded = 0;
    int TitlePicture = 0;
    int TitleMusic = 0;
    int TitleMusicState = 0;  // 0 until the title music has been started in this run, then 2
};

void EnterTitleScene(Program& p);
void UpdateTitleScene(Program& p);
void DrawTitleScene(Program& p);
void LeaveTitleScene(Program& p);
