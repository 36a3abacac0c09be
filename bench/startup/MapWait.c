// Starts a program and reports the milliseconds until the first top-level window is mapped
// (under a window manager: its frame), then ends the program with SIGTERM.
// mapwait [-c 'shell command run at the map, $CHILD set'] program [args...]
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    const char* onMap = NULL;
    int first = 1;
    if (argc > 2 && strcmp(argv[1], "-c") == 0) {
        onMap = argv[2];
        first = 3;
    }
    if (first >= argc) {
        fprintf(stderr, "usage: mapwait [-c command] program [args...]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "mapwait: no display\n");
        return 2;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    const double start = Now();
    const pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(dpy));
        execvp(argv[first], argv + first);
        _exit(127);
    }
    for (;;) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == MapNotify && !e.xmap.override_redirect)
            break;
    }
    printf("%.2f\n", Now() - start);
    fflush(stdout);
    if (onMap) {
        char pid[16];
        snprintf(pid, sizeof pid, "%d", (int)child);
        setenv("CHILD", pid, 1);
        if (system(onMap) != 0)
            fprintf(stderr, "mapwait: the command failed\n");
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return 0;
}
