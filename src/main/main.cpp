/*
 * Passes the command line to RunGame and returns its exit code.
 */
#include "main/launch.h"

int main(int argc, char** argv) {
    return RunGame(argc, argv);
}
