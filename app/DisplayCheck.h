#pragma once

#include <optional>
#include <string>

struct _XDisplay; // Xlib's Display, kept out of sight of SFML's names

// The game draws on an X display. Without one the graphics library aborts the
// process from deep inside; asked first, the game can say which display it
// tried and leave in an orderly way.
//
// The connection stays open while the game runs: an X server left with no
// client for a moment may reset, and refuse the graphics library's own
// connection while it does.
class DisplayConnection {
public:
    // displayName is the DISPLAY value, null when it is not set.
    explicit DisplayConnection(const char* displayName);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // The one line to print when the display could not be opened, or lacks
    // what the game needs to draw (see DisplayRequirements.h).
    const std::optional<std::string>& problem() const { return problemLine; }

private:
    _XDisplay* display = nullptr;
    std::optional<std::string> problemLine;
};
