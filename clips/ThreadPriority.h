#pragma once

// Puts the calling thread behind the game's own: a batch thread (it does
// not cut in when it wakes, so the main loop keeps its core) with the
// given niceness (0 to 19). For the threads that pack frames and write
// pictures; failing that, the thread simply runs as before.
void runBehindTheGame(int niceness);
