/*
 * Tries to open the named X display and keeps the connection until the object is destroyed; on
 * failure problemLine holds the message.
 */
#include "DisplayCheck.h"

#include <X11/Xlib.h>

DisplayConnection::DisplayConnection(const char* displayName)
{
    // Given null or an empty name, XOpenDisplay would consult DISPLAY itself.
    if (displayName == nullptr || *displayName == '\0') {
        problemLine = "cinderwell: no display to open: DISPLAY is not set; start the game on a desktop";
        return;
    }
    display = XOpenDisplay(displayName);
    if (display == nullptr)
        problemLine = std::string("cinderwell: cannot open display \"") + displayName +
                      "\"; start the game on a desktop, or set DISPLAY to a running X server";
}

DisplayConnection::~DisplayConnection()
{
    if (display != nullptr)
        XCloseDisplay(display);
}
