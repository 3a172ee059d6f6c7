#include "ghost/ghost_kit.h"

#include <cstring>

int GhostKit::Issue() {
    issued += 1;
    return issued;
}

int GhostKit::SetLogFileEnabled(int) {
    return 0;
}

int GhostKit::SetWindowTitle(const char*) {
    return 0;
}

int GhostKit::SetWindowedMode(int) {
    return 0;
}

int GhostKit::InitKit() {
    return 0;
}

int GhostKit::SetDrawTarget(int) {
    return 0;
}

int GhostKit::FlipScreen() {
    return 0;
}

int GhostKit::ProcessMessages() {
    return 0;
}

int GhostKit::ClearScreen() {
    return 0;
}

int GhostKit::EndKit() {
    return 0;
}

int GhostKit::ReadAllKeys(char keys[256]) {
    std::memset(keys, 0, 256);
    return 0;
}

int GhostKit::ReadPadButtons(int) {
    return 0;
}

int GhostKit::LogText(const char*) {
    return 0;
}

int GhostKit::LoadImage(const char*, int) {
    return Issue();
}

int GhostKit::LoadImageGrid(const char*, int count, int, int, int, int, int* handles, int) {
    for (int i = 0; i < count; ++i) {
        handles[i] = Issue();
    }
    return 0;
}

int GhostKit::DrawImage(int, int, int, int) {
    return 0;
}

int GhostKit::DrawImageRotatedF(float, float, double, double, int, int, int) {
    return 0;
}

int GhostKit::SetDrawFilter(int) {
    return 0;
}

int GhostKit::CreateFontToHandle(const char*, int, int, int, int, int, int, int) {
    return Issue();
}

unsigned GhostKit::MakeColor(int red, int green, int blue) {
    return (static_cast<unsigned>(red & 0xff) << 16) | (static_cast<unsigned>(green & 0xff) << 8) |
           static_cast<unsigned>(blue & 0xff);
}

int GhostKit::DrawTextWithFont(int, int, const char*, unsigned, int, unsigned, int) {
    return 0;
}

int GhostKit::LoadSound(const char*, int, int) {
    return Issue();
}

int GhostKit::PlaySound(int, int, int) {
    return 0;
}

int GhostKit::StopSound(int) {
    return 0;
}

int GhostKit::RandomInt(int) {
    return 0;  // never asked: the replay's kit over this one draws the numbers
}
