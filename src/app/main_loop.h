#pragma once

struct Program;

// Start-up, the frame loop and shutdown.

// One frame step: present, pump messages, clear, read input. 0 to go on, -1 to leave the loop.
int FrameStep(Program& p);
void EnterCurrentScene(Program& p);
void LeaveCurrentScene(Program& p);

// Configures and starts the kit and prepares the run. 0 on success; nonzero when the
// kit could not be started (the kit has said why on stderr).
int StartUp(Program& p);
// One pass of the frame loop. False once the loop is to be left.
bool RunLoopPass(Program& p);
// A pass of the frame loop without the draw pass's pictures (the scene's sounds and the
// state they keep still run): the same game as RunLoopPass, for verifying and seeking,
// where nothing is shown.
bool RunQuietLoopPass(Program& p);
// Leaves the current scene and shuts the kit down.
void ShutDown(Program& p);

// The whole run: start-up, the loop until the window closes or a screen ends the
// program, shutdown. The process exit code: 0, or 1 when the kit could not start or
// could not present or clear a frame.
int RunProgram(Program& p);
