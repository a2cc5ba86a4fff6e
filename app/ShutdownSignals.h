#pragma once

// SIGINT, SIGTERM and SIGHUP end a run the way the window's close button
// does: the handler only notes the signal, the main loop quits at the end of
// the pass that sees it, everything is shut down in order, and only then does
// the process end with the signal's conventional status (128 + its number).
namespace ShutdownSignals {

// Catches the three signals. One that the game was started with ignored
// (nohup, a background job) stays ignored. A second signal of the same kind
// ends the game at once, should shutting down ever hang.
void install();

// The signal caught so far, 0 when none.
int received();

// Whether a signal has asked the run to end: what the entry point hands the
// Game to ask once a pass.
bool endRequested();

// Where a signal was caught: ends the process by that same signal, with its
// default action, so that the parent sees how the game ended, once the
// standard output is flushed (its last line would be lost). Returns
// otherwise.
void endAsReceived();

// The exit status a shell reports for a process ended by signalNumber.
constexpr int exitStatusFor(int signalNumber) { return 128 + signalNumber; }

} // namespace ShutdownSignals
