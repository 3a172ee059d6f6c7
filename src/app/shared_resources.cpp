/*
 * Loads one font and two button sounds into the program's shared state and returns their integer
 * handles, which are 0 until LoadSharedResources has stored the kit's results.
 */
#include "app/shared_resources.h"

#include "app/program.h"

void LoadSharedResources(Program& p) {
    SharedResources& r = p.shared;
    r.MainFont = p.kit.CreateFontToHandle("メイリオ", 50, 3, kFontAntialiasedEdge, -1, -1, 0, -1);
    r.ConfirmSound = p.kit.LoadSound("サウンド/メニュー画面/決定音.WAV", 3, -1);
    r.CancelSound = p.kit.LoadSound("サウンド/メニュー画面/キャンセル音.WAV", 3, -1);
}

int GetMainFont(const Program& p) {
    return p.shared.MainFont;
}

int GetConfirmSound(const Program& p) {
    return p.shared.ConfirmSound;
}

int GetCancelSound(const Program& p) {
    return p.shared.CancelSound;
}
