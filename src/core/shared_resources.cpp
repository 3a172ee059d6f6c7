/*
 * Creates the shared font and sounds through the kit and keeps their handles in core.shared; the
 * getters return 0 until LoadSharedResources has run, so it has to come first.
 */
#include "core/shared_resources.h"

#include "core/core.h"

void LoadSharedResources(Core& core) {
    SharedResources& r = core.shared;
    r.MainFont = core.kit.CreateFontToHandle("メイリオ", 50, 3, kFontAntialiasedEdge, -1, -1, 0, -1);
    r.ConfirmSound = core.kit.LoadSound("サウンド/メニュー画面/決定音.WAV", 3, -1);
    r.CancelSound = core.kit.LoadSound("サウンド/メニュー画面/キャンセル音.WAV", 3, -1);
}

int GetMainFont(const Core& core) {
    return core.shared.MainFont;
}

int GetConfirmSound(const Core& core) {
    return core.shared.ConfirmSound;
}

int GetCancelSound(const Core& core) {
    return core.shared.CancelSound;
}
