#include "x_key_presser.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>

namespace {

Display* Connection(void* display) {
    return static_cast<Display*>(display);
}

}  // namespace

double SteadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

XKeyPresser::XKeyPresser() : random(std::random_device{}()) {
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
    keycode = XKeysymToKeycode(x, XK_z);
}

XKeyPresser::~XKeyPresser() {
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
    XSetInputFocus(x, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(x, False);
}

void XKeyPresser::Start() {
    running = true;
    worker = std::thread([this] { Run(); });
}

void XKeyPresser::Stop() {
    running = false;
    if (worker.joinable()) {
        worker.join();
    }
}

double XKeyPresser::TakePress() {
    std::lock_guard<std::mutex> lock(mutex);
    if (sent.empty()) {
        return -1;
    }
    const double at = sent.front();
    sent.pop_front();
    return at;
}

void XKeyPresser::Run() {
    Display* x = Connection(display);
    std::uniform_real_distribution<double> gap(0.040, 0.090);
    std::uniform_real_distribution<double> hold(0.020, 0.040);
    while (running) {
        std::this_thread::sleep_for(std::chrono::duration<double>(gap(random)));
        {
            std::lock_guard<std::mutex> lock(mutex);
            sent.push_back(SteadyNow());
        }
        XTestFakeKeyEvent(x, keycode, True, CurrentTime);
        XFlush(x);
        std::this_thread::sleep_for(std::chrono::duration<double>(hold(random)));
        XTestFakeKeyEvent(x, keycode, False, CurrentTime);
        XFlush(x);
    }
}
