#pragma once

#include "core/input.h"
#include "core/scenes.h"
#include "core/shared_resources.h"
#include "platform/kit.h"

// What every screen and play module reaches the machine and each other through: the
// kit, the buttons, the scene requests and the font and sounds the screens share.
struct Core {
    explicit Core(Kit& kitToUse) : kit(kitToUse) {}
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    Kit& kit;
    InputState input;
    Scenes scenes;
    SharedResources shared;
};
