/*
 * Puts a second object in front of a Kit: each override hands its arguments over unchanged and
 * returns the other kit's result as it came. A derived class can therefore act before a call goes
 * on, after it returns, or in place of it, while the calls it leaves alone behave as they do on
 * the wrapped kit. Nothing is held here but a reference, so the state and any order of calls
 * remain those of the wrapped kit.
 */
#pragma once

// A kit that passes every call on to another: tests derive from it and change the
// few calls they are about.

#include "platform/kit.h"

// An override in a derived class catches calls made through this object; a call the wrapped kit
// makes on itself doesn't come back here.
class ForwardingKit : public Kit {
public:
    // The kit is bound by reference, so it must outlive this object. An argument whose type is
    // ForwardingKit picks the copy constructor and shares its `next`; pass it as Kit& to stack one
    // on the other.
    explicit ForwardingKit(Kit& to) : next(to) {}

    int SetLogFileEnabled(int enabled) override { return next.SetLogFileEnabled(enabled); }
    int SetWindowTitle(const char* title) override { return next.SetWindowTitle(title); }
    int SetWindowedMode(int windowed) override { return next.SetWindowedMode(windowed); }
    int InitKit() override { return next.InitKit(); }
    int SetDrawTarget(int target) override { return next.SetDrawTarget(target); }
    int FlipScreen() override { return next.FlipScreen(); }
    int ProcessMessages() override { return next.ProcessMessages(); }
    int ClearScreen() override { return next.ClearScreen(); }
    int EndKit() override { return next.EndKit(); }
    int ReadAllKeys(char keys[256]) override { return next.ReadAllKeys(keys); }
    int ReadPadButtons(int inputType) override { return next.ReadPadButtons(inputType); }
    int LogText(const char* text) override { return next.LogText(text); }
    int LoadImage(const char* path, int flag) override { return next.LoadImage(path, flag); }
    int LoadImageGrid(const char* path, int count, int across, int down, int width, int height, int* handles,
                      int flag) override {
        return next.LoadImageGrid(path, count, across, down, width, height, handles, flag);
    }
    int DrawImage(int x, int y, int image, int transparent) override {
        return next.DrawImage(x, y, image, transparent);
    }
    int DrawImageRotatedF(float cx, float cy, double scale, double angle, int image, int transparent,
                          int mirror) override {
        return next.DrawImageRotatedF(cx, cy, scale, angle, image, transparent, mirror);
    }
    int SetDrawFilter(int mode) override { return next.SetDrawFilter(mode); }
    int CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet, int edgeSize,
                           int italic, int handle) override {
        return next.CreateFontToHandle(face, size, thickness, fontType, charSet, edgeSize, italic, handle);
    }
    unsigned MakeColor(int red, int green, int blue) override { return next.MakeColor(red, green, blue); }
    int DrawTextWithFont(int x, int y, const char* text, unsigned color, int font, unsigned edgeColor,
                         int vertical) override {
        return next.DrawTextWithFont(x, y, text, color, font, edgeColor, vertical);
    }
    int LoadSound(const char* path, int buffers, int shared) override {
        return next.LoadSound(path, buffers, shared);
    }
    int PlaySound(int sound, int playType, int fromStart) override {
        return next.PlaySound(sound, playType, fromStart);
    }
    int StopSound(int sound) override { return next.StopSound(sound); }
    int RandomInt(int max) override { return next.RandomInt(max); }

private:
    // Private, so a derived override goes on by calling ForwardingKit's own version of the method.
    Kit& next;
};
