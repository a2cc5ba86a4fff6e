#pragma once

#include <optional>
#include <string>

// The game draws on an X display. Without one the graphics library aborts the
// process from deep inside; asked first, the game can say which display it
// tried and leave in an orderly way.
//
// displayName is the DISPLAY value, null when it is not set. Gives the one
// line to print when that display cannot be opened, nothing when it can.
std::optional<std::string> displayProblem(const char* displayName);
