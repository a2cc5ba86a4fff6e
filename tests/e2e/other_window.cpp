// A plain window of another program, for input meant for some other window
// than the game's: it opens where it is told, prints its window id, and stays
// until it is killed.
//
// Usage: other_window X Y WIDTH HEIGHT

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool readNumber(const char* text, int& value)
{
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    value = static_cast<int>(number);
    return end != text && *end == '\0';
}

} // namespace

int main(int argc, char* argv[])
{
    int x = 0, y = 0, width = 0, height = 0;
    if (argc != 5 || !readNumber(argv[1], x) || !readNumber(argv[2], y) || !readNumber(argv[3], width) ||
        !readNumber(argv[4], height) || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: other_window X Y WIDTH HEIGHT\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "other_window: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "Another window");
    // Clicks and keys land here and are dropped, as in any window that has
    // no use for them.
    XSelectInput(display, window, ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask);
    XMapWindow(display, window);
    XSync(display, False);
    std::printf("%lu\n", window);
    std::fflush(stdout);
    for (XEvent event;;)
        XNextEvent(display, &event);
}
