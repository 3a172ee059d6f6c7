#pragma once

struct Core;

// The font and button sounds that several screens share, created once at start-up.
struct SharedResources {
    int MainFont = 0;
    int ConfirmSound = 0;
    int CancelSound = 0;
};

void LoadSharedResources(Core& core);
int GetMainFont(const Core& core);
int GetConfirmSound(const Core& core);
int GetCancelSound(const Core& core);
