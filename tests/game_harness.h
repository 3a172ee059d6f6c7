#pragma once

// A whole program run on the headless kit, driven pass by pass from a test.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/program.h"
#include "platform/headless/headless_kit.h"
#include "platform/key_codes.h"

struct GameHarness {
    explicit GameHarness(uint64_t seed = 1, std::string assetRoot = PORUKATON_ASSET_DIR)
        : kit(seed, std::move(assetRoot)), program(std::make_unique<Program>(kit)), p(*program) {}

    HeadlessKit kit;
    std::unique_ptr<Program> program;
    Program& p;
    bool running = true;

    // Start-up as the game does it; returns its result.
    int Start() { return StartUp(p); }

    // One loop pass with these keys held (key codes) and these joypad bits.
    bool Pass(std::initializer_list<int> keys = {}, int pad = 0, bool close = false) {
        FrameInput in;
        for (int k : keys) {
            in.keys[k] = 1;
        }
        in.pad = pad;
        in.close = close;
        kit.input = in;
        running = RunLoopPass(p);
        return running;
    }

    // `count` passes with the same input.
    void Passes(int count, std::initializer_list<int> keys = {}, int pad = 0) {
        for (int i = 0; i < count; i++) {
            Pass(keys, pad);
        }
    }

    // Start-up, a title pass, a pass with Z pressed, then the pass in which the play
    // scene is entered and updated once (FrameCount 2).
    void StartGame() {
        Start();
        Pass();
        Pass({kKeyZ});
        Pass();
    }

    bool Played(const std::string& path) const {
        for (const SoundRecord& s : kit.sounds) {
            if (s.play && kit.PathOf(s.sound) == path) {
                return true;
            }
        }
        return false;
    }
};
