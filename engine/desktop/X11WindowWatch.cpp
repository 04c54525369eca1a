#include "engine/desktop/X11WindowWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace Engine {

namespace {

// What the process-wide Xlib handlers know of the watched window.
struct Watched {
    bool active = false;
    Display* display = nullptr;
    unsigned long window = 0;
    bool lost = false;
    bool connectionLost = false;
    XErrorHandler previous = nullptr;
    XIOErrorHandler previousIO = nullptr;
};

Watched& TheWatched() {
    static Watched watched;
    return watched;
}

// A request on the destroyed window fails for want of the window; once it is lost, every later
// failure is one of its consequences (the renderer's drawable, input selections on it). Other
// errors keep their earlier handler.
int OnError(Display* display, XErrorEvent* error) {
    Watched& w = TheWatched();
    const bool gone =
        (error->error_code == BadWindow || error->error_code == BadDrawable) && error->resourceid == w.window;
    if (w.active && display == w.display && (w.lost || gone)) {
        w.lost = true;
        return 0;
    }
    return w.previous ? w.previous(display, error) : 0;
}

// Xlib's own I/O error handler ends the process; for the watched display the loss is noted and
// Xlib goes on to the exit handler below.
int OnIOError(Display* display) {
    Watched& w = TheWatched();
    if (!w.active || display != w.display) return w.previousIO ? w.previousIO(display) : 0;
    std::fprintf(stderr, "The connection to the X server %s is lost.\n", DisplayString(display));
    w.lost = true;
    w.connectionLost = true;
    return 0;
}

// Returning keeps the process; Xlib then answers every later call on the display without the server.
void OnConnectionLost(Display* display, void*) {
    Watched& w = TheWatched();
    if (!w.active || display != w.display) return;
    w.lost = true;
    w.connectionLost = true;
}

}  // namespace

X11WindowWatch::~X11WindowWatch() {
    Stop();
}

bool X11WindowWatch::Start(SDL_Window* window) {
    Watched& w = TheWatched();
    if (watching || w.active || !window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    w = Watched{};
    w.active = true;
    w.display = info.info.x11.display;
    w.window = info.info.x11.window;
    w.previous = XSetErrorHandler(&OnError);
    w.previousIO = XSetIOErrorHandler(&OnIOError);
    XSetIOErrorExitHandler(w.display, &OnConnectionLost, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    watching = true;
    return true;
}

void X11WindowWatch::Stop() {
    if (!watching) return;
    watching = false;
    Watched& w = TheWatched();
    XSetErrorHandler(w.previous);
    XSetIOErrorHandler(w.previousIO);
    w = Watched{};
}

void X11WindowWatch::Settle() {
    Watched& w = TheWatched();
    if (watching && w.lost && !w.connectionLost) XSync(w.display, False);
}

void X11WindowWatch::Handle(const SDL_Event& event) {
    Watched& w = TheWatched();
    if (!watching || event.type != SDL_SYSWMEVENT || !event.syswm.msg) return;
    const SDL_SysWMmsg& msg = *event.syswm.msg;
    if (msg.subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = msg.msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == w.window) w.lost = true;
}

bool X11WindowWatch::Lost() const {
    return watching && TheWatched().lost;
}

bool X11WindowWatch::ConnectionLost() const {
    return watching && TheWatched().connectionLost;
}

}  // namespace Engine
