#include "DisplayCheck.h"

#include <X11/Xlib.h>

std::optional<std::string> displayProblem(const char* displayName)
{
    if (displayName == nullptr || *displayName == '\0')
        return "cinderwell: no display to open: DISPLAY is not set; start the game on a desktop";
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr)
        return std::string("cinderwell: cannot open display \"") + displayName +
               "\"; start the game on a desktop, or set DISPLAY to a running X server";
    XCloseDisplay(display);
    return std::nullopt;
}
