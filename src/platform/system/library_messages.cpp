/*
 * Switches the process's stderr descriptor to the null device and back; the first call returns a
 * duplicate of the old one, to be handed over once, since the second closes it.
 */
#include "platform/system/library_messages.h"

#include <fcntl.h>

#include <cstdio>

#ifdef _WIN32
#include <io.h>
constexpr const char* kNowhere = "NUL";
#else
#include <unistd.h>
constexpr const char* kNowhere = "/dev/null";
#endif

int HoldBackLibraryMessages() {
    // Text still buffered must go out before the switch, or it would be lost.
    std::fflush(stderr);
    const int stream = fileno(stderr);
    if (stream < 0) {
        return -1;  // no stderr at all (a program without a console)
    }
    const int held = dup(stream);
    if (held < 0) {
        return -1;
    }
    const int nowhere = open(kNowhere, O_WRONLY);
    if (nowhere < 0 || dup2(nowhere, stream) < 0) {
        if (nowhere >= 0) {
            close(nowhere);
        }
        close(held);
        return -1;
    }
    close(nowhere);
    return held;
}

void LetLibraryMessagesThrough(int held) {
    if (held < 0) {
        return;
    }
    std::fflush(stderr);
    dup2(held, fileno(stderr));
    close(held);
}
