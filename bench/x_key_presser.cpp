/*
 * Runs a worker thread that walks through a fixed ring of letter keys, noting the send time of
 * each press before sending it by one of two routes, with the release following on the same route.
 * A reader on another thread collects those times through TakePress, and a mutex guards the slots
 * they share. The constructor opens the X connection for either route, so Ready should be checked
 * before PointAtWindow or the X route is used.
 */
#include "x_key_presser.h"

#include <SDL.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>

namespace {

// Both tables must keep the same order, since one index picks the letter for either route.
constexpr KeySym kLetters[XKeyPresser::kKeys] = {XK_z, XK_x, XK_c, XK_v, XK_b, XK_n, XK_m, XK_a};
constexpr SDL_Scancode kScancodes[XKeyPresser::kKeys] = {
    SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V,
    SDL_SCANCODE_B, SDL_SCANCODE_N, SDL_SCANCODE_M, SDL_SCANCODE_A,
};

void PushKey(int which, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Only the scancode names the key here; keysym.sym stays 0, so a reader that looks at sym
    // would miss it.
    e.key.keysym.scancode = kScancodes[which];
    SDL_PushEvent(&e);
}

Display* Connection(void* display) {
    return static_cast<Display*>(display);
}

}  // namespace

double SteadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

XKeyPresser::XKeyPresser(bool throughSdlQueue) : sdlQueue(throughSdlQueue), random(std::random_device{}()) {
    Display* x = XOpenDisplay(nullptr);
    display = x;
    if (x == nullptr) {
        return;
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    ready = XTestQueryExtension(x, &event, &error, &major, &minor) != 0;
    for (int i = 0; i < kKeys; ++i) {
        keycodes[i] = XKeysymToKeycode(x, kLetters[i]);
    }
}

XKeyPresser::~XKeyPresser() {
    // The worker may still be sending on this connection, so it has to be joined before the
    // connection closes.
    Stop();
    if (display != nullptr) {
        XCloseDisplay(Connection(display));
    }
}

bool XKeyPresser::Ready() const {
    return ready;
}

void XKeyPresser::PointAtWindow() {
    Display* x = Connection(display);
    const int screen = DefaultScreen(x);
    XTestFakeMotionEvent(x, screen, DisplayWidth(x, screen) / 2, DisplayHeight(x, screen) / 2, CurrentTime);
    XSync(x, False);
    // Without a window manager nothing gives the window the keyboard: it is
    // given to the window under the pointer.
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned mask = 0;
    XQueryPointer(x, RootWindow(x, screen), &root, &child, &rootX, &rootY, &windowX, &windowY, &mask);
    if (child != 0) {
        XSetInputFocus(x, child, RevertToParent, CurrentTime);
    }
    XSync(x, False);
}

void XKeyPresser::Start() {
    running = true;
    worker = std::thread([this] { Run(); });
}

void XKeyPresser::Stop() {
    // The worker looks at the flag only at the top of its loop, so the join can wait out a gap and
    // a hold, about 130 ms, and a key already pressed is still released.
    running = false;
    if (worker.joinable()) {
        worker.join();
    }
}

double XKeyPresser::TakePress(int which) {
    std::lock_guard<std::mutex> lock(mutex);
    const double at = sent[which];
    sent[which] = -1;
    return at;
}

void XKeyPresser::Run() {
    Display* x = Connection(display);
    // The gap runs from one release to the next press, so presses start 60 to 130 ms apart and the
    // same key returns after 480 ms at the earliest (8 x 60).
    std::uniform_real_distribution<double> gap(0.040, 0.090);
    std::uniform_real_distribution<double> hold(0.020, 0.040);
    for (int which = 0; running; which = (which + 1) % kKeys) {
        std::this_thread::sleep_for(std::chrono::duration<double>(gap(random)));
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Stamped before the press goes out: stamped afterwards, a quick reader could see the
            // key and still find -1 here.
            sent[which] = SteadyNow();
        }
        if (sdlQueue) {
            PushKey(which, true);
        } else {
            XTestFakeKeyEvent(x, keycodes[which], True, CurrentTime);
            // Without the flush the request could wait in Xlib's buffer, and that wait would count
            // as input delay.
            XFlush(x);
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(hold(random)));
        if (sdlQueue) {
            PushKey(which, false);
        } else {
            XTestFakeKeyEvent(x, keycodes[which], False, CurrentTime);
            XFlush(x);
        }
    }
}
