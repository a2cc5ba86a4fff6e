// Asks a window to close the way a window manager does when its close button
// is clicked: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. The
// window stays; closing is up to the program that owns it.
//
// Usage: request_close WINDOW-ID   (decimal or 0x-prefixed hexadecimal)

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool sendDeleteRequest(Display* display, Window window)
{
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    return XSendEvent(display, window, False, NoEventMask, &message) != 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: request_close WINDOW-ID\n");
        return 2;
    }
    char* end = nullptr;
    const Window window = std::strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0' || window == 0) {
        std::fprintf(stderr, "request_close: not a window id: %s\n", argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "request_close: cannot open the display\n");
        return 1;
    }
    const bool sent = sendDeleteRequest(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    return sent ? 0 : 1;
}
