/*
 * Accepts every kit call at once and keeps nothing of what is drawn, written or played. What
 * changes during a run is the input struct filled in from outside, the random generator, and one
 * handle counter shared by images, fonts and sounds.
 */
#include "platform/headless/quiet_kit.h"

#include <cstring>

QuietKit::QuietKit(uint64_t seed) : random(seed) {}

// Counts up from 1, so no handle equals 0 or kFailureHandle. Callers pass no path on, so a missing
// file loads like any other.
int QuietKit::Issue() {
    issued += 1;
    return issued;
}

int QuietKit::SetLogFileEnabled(int) {
    return 0;
}

int QuietKit::SetWindowTitle(const char*) {
    return 0;
}

int QuietKit::SetWindowedMode(int) {
    return 0;
}

int QuietKit::InitKit() {
    return 0;
}

int QuietKit::SetDrawTarget(int) {
    return 0;
}

int QuietKit::FlipScreen() {
    return 0;
}

int QuietKit::ProcessMessages() {
    return input.close ? -1 : 0;
}

int QuietKit::ClearScreen() {
    return 0;
}

int QuietKit::EndKit() {
    return 0;
}

int QuietKit::ReadAllKeys(char keys[256]) {
    // The byte count is that of the struct's array, which must therefore not be longer than the
    // caller's 256.
    std::memcpy(keys, input.keys, sizeof input.keys);
    return 0;
}

int QuietKit::ReadPadButtons(int inputType) {
    // Tests one bit: input types 1 and 3 read the pad, 2 gives 0.
    return (inputType & kInputPad1) != 0 ? input.pad : 0;
}

int QuietKit::LogText(const char*) {
    return 0;
}

int QuietKit::LoadImage(const char*, int) {
    return Issue();
}

int QuietKit::LoadImageGrid(const char*, int count, int, int, int, int, int* handles, int) {
    // A count of 0 leaves `handles` untouched and still succeeds.
    for (int i = 0; i < count; ++i) {
        handles[i] = Issue();
    }
    return 0;
}

int QuietKit::DrawImage(int, int, int, int) {
    return 0;
}

int QuietKit::DrawImageRotatedF(float, float, double, double, int, int, int) {
    return 0;
}

int QuietKit::SetDrawFilter(int) {
    return 0;
}

int QuietKit::CreateFontToHandle(const char*, int, int, int, int, int, int, int) {
    return Issue();
}

unsigned QuietKit::MakeColor(int red, int green, int blue) {
    return (static_cast<unsigned>(red & 0xff) << 16) | (static_cast<unsigned>(green & 0xff) << 8) |
           static_cast<unsigned>(blue & 0xff);
}

int QuietKit::DrawTextWithFont(int, int, const char*, unsigned, int, unsigned, int) {
    return 0;
}

int QuietKit::LoadSound(const char*, int, int) {
    return Issue();
}

int QuietKit::PlaySound(int, int, int) {
    return 0;
}

int QuietKit::StopSound(int) {
    return 0;
}

int QuietKit::RandomInt(int max) {
    return random.RandomInt(max);
}
