// quib-xdnd-drop WINDOW X Y FILE...: drops files on an X11 window the way a file manager does,
// through the XDND protocol (version 5): enter, a position at root coordinates (X, Y), the
// target's status, the drop, the selection converted to text/uri-list, and the target's
// finish. Exits 0 when the target accepted and finished, 1 otherwise. For the end-to-end tests.

#include <X11/Xlib.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Passing False makes the server create an atom that does not exist yet, so the lookups do not
// depend on another client having named it first.
struct Atoms {
    Atom aware, enter, position, status, drop, finished, selection, copy, uriList;
    explicit Atoms(Display* d)
        : aware(XInternAtom(d, "XdndAware", False))
        , enter(XInternAtom(d, "XdndEnter", False))
        , position(XInternAtom(d, "XdndPosition", False))
        , status(XInternAtom(d, "XdndStatus", False))
        , drop(XInternAtom(d, "XdndDrop", False))
        , finished(XInternAtom(d, "XdndFinished", False))
        , selection(XInternAtom(d, "XdndSelection", False))
        , copy(XInternAtom(d, "XdndActionCopy", False))
        , uriList(XInternAtom(d, "text/uri-list", False)) {}
};

// Escapes byte by byte, so a multi-byte UTF-8 character becomes several escapes. The unsigned type
// keeps bytes above 127 valid for isalnum and for the table lookup.
std::string UriOf(const std::string& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-_.~", c)) {
            uri.push_back(static_cast<char>(c));
        } else {
            // The high four bits come first: a space, 0x20, becomes %20.
            uri.push_back('%');
            uri.push_back(kHex[c >> 4]);
            uri.push_back(kHex[c & 15]);
        }
    }
    return uri;
}

// With an empty event mask the message goes to the client that created the target window. The
// flush sends it now instead of leaving it in Xlib's buffer.
void Send(Display* d, Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = d;
    e.xclient.window = target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d, target, False, NoEventMask, &e);
    XFlush(d);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s WINDOW X Y FILE...\n", argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "quib-xdnd-drop: no display\n");
        return 1;
    }
    const Atoms a(d);
    // Base 0 accepts the window id in decimal or as 0x hexadecimal.
    const Window given = std::strtoul(argv[1], nullptr, 0);
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    std::string uris;
    for (int i = 4; i < argc; ++i)
        uris += UriOf(argv[i]) + "\r\n";

    // The top-level window takes the drop (Qt marks it XdndAware) and hands it to the
    // widget under the point.
    const Window target = given;
    // Never mapped: the window exists to own the selection and to be the address for the target's
    // replies.
    const Window source = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
    // The selection needs an owner before the drop, since the target fetches the file list by
    // converting it.
    XSetSelectionOwner(d, a.selection, source, CurrentTime);
    // The protocol version sits in the top byte. The low bit stays clear because the one type
    // offered fits in the message itself.
    Send(d, target, a.enter, long(source), 5L << 24, long(a.uriList), 0, 0);
    // x fills the upper 16 bits and y the lower, so (100, 50) packs to 6553650. The mask keeps a
    // negative y's sign bits out of x.
    Send(d, target, a.position, long(source), 0, (long(x) << 16) | (y & 0xFFFF), CurrentTime,
         long(a.copy));

    bool accepted = false, dropped = false, done = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        // XNextEvent blocks on an empty queue, which would keep the deadline from being checked.
        if (!XPending(d)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        // Once the drop is sent, later status messages are ignored, so it cannot be sent twice.
        if (e.type == ClientMessage && e.xclient.message_type == a.status && !dropped) {
            accepted = (e.xclient.data.l[1] & 1) != 0;
            if (!accepted) {
                std::fprintf(stderr, "quib-xdnd-drop: the target refused the drop\n");
                break;
            }
            Send(d, target, a.drop, long(source), 0, CurrentTime, 0, 0);
            dropped = true;
        } else if (e.type == SelectionRequest) {
            const XSelectionRequestEvent& r = e.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = r.requestor;
            reply.xselection.selection = r.selection;
            reply.xselection.target = r.target;
            reply.xselection.time = r.time;
            // None tells the requestor that the conversion was refused; it stays for any type but
            // text/uri-list.
            reply.xselection.property = None;
            if (r.target == a.uriList) {
                // The data must be on the requestor's window before the notify goes out, because
                // that event tells the target to read it.
                XChangeProperty(d, r.requestor, r.property, a.uriList, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(uris.data()),
                                static_cast<int>(uris.size()));
                reply.xselection.property = r.property;
            }
            XSendEvent(d, r.requestor, False, NoEventMask, &reply);
            XFlush(d);
        } else if (e.type == ClientMessage && e.xclient.message_type == a.finished) {
            done = true;
        }
    }
    XDestroyWindow(d, source);
    XCloseDisplay(d);
    // A refusal ends here as well as a timeout; accepted=0 can also mean that no status arrived.
    if (!done)
        std::fprintf(stderr, "quib-xdnd-drop: no finish from the target (accepted=%d)\n", accepted);
    return done ? 0 : 1;
}
