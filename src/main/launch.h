#pragma once

// The real game's entry: options, the SDL kit, the run. Returns the process exit code.
int RunGame(int argc, char** argv);
