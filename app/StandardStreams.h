#pragma once

// A launcher may start the game with standard input, output or error closed.
// The next file or connection opened would then take that descriptor, and
// whatever is written to "standard error" would land in it: the graphics
// library's warnings, written into the X connection, wedge it for good.
//
// Reopens each of descriptors 0, 1 and 2 that is closed on /dev/null, so that
// every later file and connection gets a descriptor of its own. Call it first
// thing in main, before anything opens a file. Returns false if a closed
// descriptor could not be filled (the game then goes on as it can).
bool fillClosedStandardStreams();
