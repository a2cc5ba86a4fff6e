#include "ShutdownSignals.h"

#include <csignal>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t caughtSignal = 0;

constexpr int shutdownSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void noteSignal(int signalNumber)
{
    caughtSignal = signalNumber;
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
    return caughtSignal;
}

void endAsReceived()
{
    const int signalNumber = caughtSignal;
    if (signalNumber == 0)
        return;
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
    std::_Exit(exitStatusFor(signalNumber)); // should the signal ever be blocked
}

} // namespace ShutdownSignals
