#include "ShutdownSignals.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

// Written by the handler on whichever thread the signal lands, read by the
// main loop: an atomic free of locks is safe in both places.
std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int shutdownSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void noteSignal(int signalNumber)
{
    caughtSignal.store(signalNumber);
}

bool startedIgnored(int signalNumber)
{
    struct sigaction current {};
    return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

} // namespace

namespace ShutdownSignals {

void install()
{
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes (the X connection) carry on; the handler
    // steps aside after its first signal.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signalNumber : shutdownSignals)
        if (!startedIgnored(signalNumber))
            sigaction(signalNumber, &action, nullptr);
}

int received()
{
    return caughtSignal.load();
}

bool endRequested()
{
    return received() != 0;
}

void endAsReceived()
{
    const int signalNumber = caughtSignal.load();
    if (signalNumber == 0)
        return;
    // What the run has said is still in the buffers; the signal's default
    // action would drop it.
    std::cout.flush();
    std::fflush(nullptr);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
    std::_Exit(exitStatusFor(signalNumber)); // should the signal ever be blocked
}

} // namespace ShutdownSignals
