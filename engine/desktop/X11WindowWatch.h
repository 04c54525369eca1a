// Tells when the desktop window is lost in a way the window system does not report as a close
// request: another client destroys the window, or the connection to the X server is cut (a tool
// kills the client, the server goes). Xlib's own handlers end the process with status 1 on
// either, before the game could quit; while a watch runs, the errors that follow such a loss are
// taken as the loss, so the window can quit the game as it does on a close.
//
//   X11WindowWatch watch;
//   watch.Start(sdlWindow);           // nothing to watch unless the window is an X11 one
//   ... each frame: watch.Handle(event) for SDL_SYSWMEVENT; if (watch.Lost()) host.Quit();
//   watch.Settle(); SDL_Quit();       // the errors of the window's teardown stay here
//   watch.Stop();
// Main thread only; one window is watched at a time (Xlib's error handlers are process-wide).
#pragma once

struct SDL_Window;
union SDL_Event;

namespace Engine {

class X11WindowWatch {
public:
    X11WindowWatch() = default;
    ~X11WindowWatch();
    X11WindowWatch(const X11WindowWatch&) = delete;
    X11WindowWatch& operator=(const X11WindowWatch&) = delete;

    // Starts watching `window`; false (and nothing watched) when it is not an X11 window or
    // another watch runs.
    bool Start(SDL_Window* window);
    // After a loss: lets the server answer the requests made so far on the lost window, so their
    // errors reach this watch rather than the handler SDL puts back when it closes its display.
    void Settle();
    // Gives Xlib its earlier handlers back. Call once SDL has closed its display, so that the
    // errors its shutdown meets on a lost window stay harmless.
    void Stop();

    // A DestroyNotify of the watched window (a window-manager event, SDL_SYSWMEVENT) marks it lost.
    void Handle(const SDL_Event& event);

    bool Lost() const;
    // The connection itself is gone: nothing more may be asked of the X server.
    bool ConnectionLost() const;

private:
    bool watching = false;
};

}  // namespace Engine
