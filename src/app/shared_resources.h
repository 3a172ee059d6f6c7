#pragma once

struct Program;

// The font and button sounds that several screens share, created once at start-up.
struct SharedResources {
    int MainFont = 0;
    int ConfirmSound = 0;
    int CancelSound = 0;
};

void LoadSharedResources(Program& p);
int GetMainFont(const Program& p);
int GetConfirmSound(const Program& p);
int GetCancelSound(const Program& p);
