// Starts a command and prints the milliseconds from its exec to its first top-level window
// being viewable, then ends it. Event-driven on the root window (the window manager reparents
// the client into a frame), so the figure is not rounded to a polling period.
// Usage: vantick_maptime TIMEOUT_SECONDS COMMAND [ARG...]
// Exit status: 0 and one number; 1 when no window came in time; 2 on a usage or X error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// -1 when the window has no _NET_WM_PID: not every toolkit sets it.
long WindowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

bool Viewable(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) &&
           attributes.map_state == IsViewable && !attributes.override_redirect;
}

bool HasClass(Display* display, Window window, Atom classAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, classAtom, 0, 64, False, XA_STRING, &type, &format, &count,
                       &after, &data);
    if (!data)
        return false;
    XFree(data);
    return true;
}

// A viewable client window of the child: one with its pid, or one new since the start that
// names no pid but a class (a frame names neither).
bool ChildWindowShown(Display* display, Window parent, int depth, pid_t child,
                      const std::set<Window>& before) {
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    static const Atom classAtom = XInternAtom(display, "WM_CLASS", False);
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        const Window w = children[i];
        if (before.count(w) || !Viewable(display, w))
            continue;
        const long pid = WindowPid(display, w, pidAtom);
        found = pid == long(child) || (pid == -1 && HasClass(display, w, classAtom));
        if (!found && depth > 1)
            found = ChildWindowShown(display, w, depth - 1, child, before);
    }
    if (children)
        XFree(children);
    return found;
}

void CollectWindows(Display* display, Window parent, int depth, std::set<Window>& into) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        into.insert(children[i]);
        if (depth > 1)
            CollectWindows(display, children[i], depth - 1, into);
    }
    if (children)
        XFree(children);
}

// A window may go between the query and the request for its attributes.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

void End(pid_t child) {
    kill(child, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TIMEOUT_SECONDS COMMAND [ARG...]\n", argv[0]);
        return 2;
    }
    const double timeoutMs = std::atof(argv[1]) * 1e3;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    std::set<Window> before;
    CollectWindows(display, root, 3, before);
    XSync(display, False);

    const double start = NowMs();
    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double shown = -1;
    while (shown < 0) {
        const double left = timeoutMs - (NowMs() - start);
        if (left <= 0 || waitpid(child, nullptr, WNOHANG) == child)
            break;
        if (!XPending(display)) {
            // A fallback only: the frame's own map reaches the root as an event.
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, left < 100 ? int(left) + 1 : 100);
        }
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            // A client mapped inside a frame tells only the frame.
            if (event.type == CreateNotify && event.xcreatewindow.parent == root)
                XSelectInput(display, event.xcreatewindow.window, SubstructureNotifyMask);
        }
        const double at = NowMs();  // before the look, which takes round trips
        if (ChildWindowShown(display, root, 3, child, before))
            shown = at - start;
    }
    End(child);
    XCloseDisplay(display);
    if (shown < 0) {
        std::fprintf(stderr, "%s: no window of %s within %s s\n", argv[0], argv[2], argv[1]);
        return 1;
    }
    std::printf("%.1f\n", shown);
    return 0;
}
