// The X and file-system side of the program benchmark (bench/program/run.sh):
// NAME is a part of the window's title, or "=TITLE" for the whole title.
//   quib-xprobe map NAME -- CMD ARGS...
//       runs CMD and waits, event-driven, for the MapNotify on the root window of a top-level
//       window whose _NET_WM_PID is the child's and whose title contains NAME; prints the
//       milliseconds from exec to that map and the child's pid. The child keeps running.
//   quib-xprobe drop NAME X Y URIFILE DIR COUNT
//       drops the text/uri-list in URIFILE through XDND at (X, Y) of the window titled NAME,
//       then waits until COUNT different files of DIR have been opened and closed for reading
//       (inotify) and the target has finished the drop; prints the milliseconds from the drop
//       and the opens per file.
//   quib-xprobe watch DIR COUNT -- CMD ARGS...
//       the same wait for COUNT files of DIR read, for a command that takes them in itself.
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static int Fail(const char* what) {
    fprintf(stderr, "quib-xprobe: %s\n", what);
    return 2;
}

static long WindowPid(Display* d, Window w) {
    Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = NULL;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
                           &data) == Success &&
        data && n == 1 && format == 32)
        pid = (long)*(unsigned long*)data;
    if (data)
        XFree(data);
    return pid;
}

static int Matches(const char* title, const char* name) {
    return name[0] == '=' ? strcmp(title, name + 1) == 0 : strstr(title, name) != NULL;
}

// The window's title (_NET_WM_NAME, else WM_NAME) contains `name`, or is the text after a
// leading '='.
static int TitleHas(Display* d, Window w, const char* name) {
    if (!*name)
        return 1;
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = NULL;
    int found = 0;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after,
                           &data) == Success &&
        data)
        found = Matches((char*)data, name);
    if (data)
        XFree(data);
    if (!found) {
        char* title = NULL;
        if (XFetchName(d, w, &title) && title) {
            found = Matches(title, name);
            XFree(title);
        }
    }
    return found;
}

static int IgnoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0; // a window that is gone again before we look at it
}

static int Map(const char* name, char** command) {
    Display* d = XOpenDisplay(NULL);
    if (!d)
        return Fail("no X display");
    XSetErrorHandler(IgnoreErrors);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);
    const double start = NowMs();
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        // The child's output stays out of the caller's pipe: ours is read to its end.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(command[0], command);
        _exit(127);
    }
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != MapNotify)
                continue;
            const Window w = e.xmap.window;
            if (WindowPid(d, w) == child && TitleHas(d, w, name)) {
                printf("%.1f %d\n", NowMs() - start, (int)child);
                fflush(stdout);
                XCloseDisplay(d);
                return 0;
            }
        }
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        if (poll(&p, 1, 200) == 0) {
            int status;
            if (waitpid(child, &status, WNOHANG) == child)
                return Fail("the program ended before its window was mapped");
            if (NowMs() - start > 30000)
                return Fail("no window mapped in 30 s");
        }
    }
}

static Window FindTitled(Display* d, Window root, const char* name) {
    Window parent, rootOut, *children = NULL;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(d, root, &rootOut, &parent, &children, &n)) {
        for (unsigned i = 0; i < n && !found; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
                TitleHas(d, children[i], name))
                found = children[i];
        }
    }
    if (children)
        XFree(children);
    return found;
}

// Counts, through inotify, which files of a folder have been read (opened, then closed
// without writing) and how many opens there were. inotify merges an event with the one
// queued before it when both are alike and unread, so a second open of a file made while
// the first is still open, with no other event of the folder between them, counts as one:
// the opens are a lower bound. (Watching reads too would keep them apart, but it costs the
// reading program a queued event per read and slowed a 1000-file intake by a third.)
typedef struct {
    int fd;
    int count;
    int seen;
    long opens;
    int overflowed; // events were lost: the counts are not to be trusted
    char** names;
} ReadWatch;

static int WatchStart(ReadWatch* w, const char* dir, int count) {
    memset(w, 0, sizeof *w);
    w->fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    w->count = count;
    w->names = calloc((size_t)count + 1, sizeof(char*));
    return w->fd >= 0 && w->names && inotify_add_watch(w->fd, dir, IN_OPEN | IN_CLOSE_NOWRITE) >= 0;
}

static void WatchRead(ReadWatch* w) {
    char buffer[64 * 1024] __attribute__((aligned(8)));
    for (;;) {
        const ssize_t got = read(w->fd, buffer, sizeof buffer);
        if (got <= 0)
            return;
        for (char* p = buffer; p < buffer + got;) {
            const struct inotify_event* e = (const struct inotify_event*)p;
            p += sizeof *e + e->len;
            if (e->mask & IN_Q_OVERFLOW)
                w->overflowed = 1;
            if (e->len == 0 || (e->mask & IN_ISDIR))
                continue;
            if (e->mask & IN_OPEN)
                ++w->opens;
            if (!(e->mask & IN_CLOSE_NOWRITE))
                continue;
            int known = 0;
            for (int i = 0; i < w->seen && !known; ++i)
                known = strcmp(w->names[i], e->name) == 0;
            if (!known && w->seen < w->count)
                w->names[w->seen++] = strdup(e->name);
        }
    }
}

static void SendClient(Display* d, Window to, Atom type, long l0, long l1, long l2, long l3,
                       long l4) {
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = to;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d, to, False, NoEventMask, &e);
    XFlush(d);
}

static char* ReadAll(const char* path, size_t* size) {
    FILE* f = fopen(path, "rb");
    if (!f)
        return NULL;
    fseek(f, 0, SEEK_END);
    const long n = ftell(f);
    fseek(f, 0, SEEK_SET);
    char* data = malloc((size_t)n + 1);
    if (data && fread(data, 1, (size_t)n, f) != (size_t)n) {
        free(data);
        data = NULL;
    }
    fclose(f);
    *size = (size_t)n;
    return data;
}

static int Drop(const char* name, int x, int y, const char* uriFile, const char* dir, int count) {
    size_t size = 0;
    char* uris = ReadAll(uriFile, &size);
    if (!uris)
        return Fail("cannot read the URI list");
    Display* d = XOpenDisplay(NULL);
    if (!d)
        return Fail("no X display");
    Window root = DefaultRootWindow(d);
    Window target = FindTitled(d, root, name);
    if (!target)
        return Fail("no window with that title");
    Window source = XCreateSimpleWindow(d, root, -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(d, source, PropertyChangeMask);
    Atom aware = XInternAtom(d, "XdndAware", False),
         selection = XInternAtom(d, "XdndSelection", False),
         enter = XInternAtom(d, "XdndEnter", False),
         position = XInternAtom(d, "XdndPosition", False),
         status = XInternAtom(d, "XdndStatus", False), drop = XInternAtom(d, "XdndDrop", False),
         finished = XInternAtom(d, "XdndFinished", False),
         copy = XInternAtom(d, "XdndActionCopy", False),
         uriList = XInternAtom(d, "text/uri-list", False);
    (void)aware;
    // A server timestamp for the selection: the time of a property change on our own window.
    XChangeProperty(d, source, XA_WM_NAME, XA_STRING, 8, PropModeReplace, (unsigned char*)"x", 1);
    Time now = CurrentTime;
    for (XEvent e;;) {
        XNextEvent(d, &e);
        if (e.type == PropertyNotify) {
            now = e.xproperty.time;
            break;
        }
    }
    XSetSelectionOwner(d, selection, source, now);
    int rx = 0, ry = 0;
    Window unused;
    XTranslateCoordinates(d, target, root, x, y, &rx, &ry, &unused);

    ReadWatch watch;
    if (!WatchStart(&watch, dir, count))
        return Fail("cannot watch the folder");
    SendClient(d, target, enter, (long)source, 5L << 24, (long)uriList, 0, 0);
    SendClient(d, target, position, (long)source, 0, ((long)rx << 16) | ry, (long)now, (long)copy);
    int accepted = -1, done = 0;
    double start = 0;
    while (!done || watch.seen < count) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == ClientMessage && e.xclient.message_type == status && accepted < 0) {
                accepted = (int)(e.xclient.data.l[1] & 1);
                if (!accepted)
                    return Fail("the window refused the drop");
                start = NowMs();
                SendClient(d, target, drop, (long)source, 0, (long)now, 0, 0);
            } else if (e.type == ClientMessage && e.xclient.message_type == finished) {
                done = 1;
            } else if (e.type == SelectionRequest) {
                XSelectionRequestEvent* r = &e.xselectionrequest;
                XEvent reply;
                memset(&reply, 0, sizeof reply);
                reply.xselection.type = SelectionNotify;
                reply.xselection.requestor = r->requestor;
                reply.xselection.selection = r->selection;
                reply.xselection.target = r->target;
                reply.xselection.time = r->time;
                reply.xselection.property = None;
                if (r->target == uriList) {
                    XChangeProperty(d, r->requestor, r->property, uriList, 8, PropModeReplace,
                                    (unsigned char*)uris, (int)size);
                    reply.xselection.property = r->property;
                }
                XSendEvent(d, r->requestor, False, NoEventMask, &reply);
                XFlush(d);
            }
        }
        WatchRead(&watch);
        if (done && watch.seen >= count)
            break;
        struct pollfd p[2] = {{ConnectionNumber(d), POLLIN, 0}, {watch.fd, POLLIN, 0}};
        if (poll(p, 2, 30000) == 0) {
            fprintf(stderr, "quib-xprobe: accepted %d, finished %d, %d of %d files read\n",
                    accepted, done, watch.seen, count);
            return Fail("the drop did not finish in 30 s");
        }
    }
    const double ms = NowMs() - start;
    WatchRead(&watch); // opens the drop made up to its end
    if (watch.overflowed)
        return Fail("inotify lost events: the opens were not all counted");
    printf("%.1f %.2f\n", ms, (double)watch.opens / count);
    XCloseDisplay(d);
    return 0;
}

static int Watch(const char* dir, int count, char** command) {
    ReadWatch watch;
    if (!WatchStart(&watch, dir, count))
        return Fail("cannot watch the folder");
    const double start = NowMs();
    pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    while (watch.seen < count) {
        struct pollfd p = {watch.fd, POLLIN, 0};
        if (poll(&p, 1, 30000) == 0)
            return Fail("the files were not all read in 30 s");
        WatchRead(&watch);
    }
    const double ms = NowMs() - start;
    int status;
    waitpid(child, &status, 0);
    if (watch.overflowed)
        return Fail("inotify lost events: the opens were not all counted");
    printf("%.1f %.2f\n", ms, (double)watch.opens / count);
    return 0;
}

int main(int argc, char** argv) {
    if (argc >= 5 && strcmp(argv[1], "map") == 0 && strcmp(argv[3], "--") == 0)
        return Map(argv[2], argv + 4);
    if (argc == 8 && strcmp(argv[1], "drop") == 0)
        return Drop(argv[2], atoi(argv[3]), atoi(argv[4]), argv[5], argv[6], atoi(argv[7]));
    if (argc >= 6 && strcmp(argv[1], "watch") == 0 && strcmp(argv[4], "--") == 0)
        return Watch(argv[2], atoi(argv[3]), argv + 5);
    fprintf(stderr, "usage: see the head of bench/program/xprobe.c\n");
    return 2;
}
