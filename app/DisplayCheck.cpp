/*
 * Opens the X display the game is to draw on, asks it for GLX, its colour depth and a TrueColor
 * visual, and keeps the first thing lacking as one line for the caller.
 */
#include "DisplayCheck.h"

#include "DisplayRequirements.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

DisplayFacts factsOf(Display* display)
{
    DisplayFacts facts;
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    facts.hasGlx = XQueryExtension(display, "GLX", &opcode, &firstEvent, &firstError) != 0;
    const int screen = DefaultScreen(display);
    facts.screenDepth = DefaultDepth(display, screen);
    XVisualInfo visual{};
    // Asked at the default screen's own depth: a TrueColor visual at another depth does not count.
    facts.hasTrueColorVisual = XMatchVisualInfo(display, screen, facts.screenDepth, TrueColor, &visual) != 0;
    return facts;
}

} // namespace

DisplayConnection::DisplayConnection(const char* displayName)
{
    if (displayName == nullptr || *displayName == '\0') {
        problemLine = "cinderwell: no display to open: DISPLAY is not set; start the game on a desktop";
        return;
    }
    display = XOpenDisplay(displayName);
    if (display == nullptr) {
        problemLine = std::string("cinderwell: cannot open display \"") + displayName +
                      "\"; start the game on a desktop, or set DISPLAY to a running X server";
        return;
    }
    problemLine = drawingShortfall(factsOf(display), displayName);
}

DisplayConnection::~DisplayConnection()
{
    // Null when the name was empty or the open failed.
    if (display != nullptr)
        XCloseDisplay(display);
}
