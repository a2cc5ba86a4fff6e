// How the game starts and ends as a desktop program: the display it refuses,
// standard streams it is started without, and the signals that end it.

#include "DisplayRequirements.h"
#include "ShutdownSignals.h"
#include "StandardStreams.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

struct DisplayCase {
    const char* what;
    DisplayFacts facts;
    const char* expected; // a part of the line; null when the display will do
};

const DisplayCase displayCases[] = {
    // what                              GLX    depth  true colour  line
    {"a usual desktop",                  {true, 24, true},   nullptr},
    {"a 32-bit screen",                  {true, 32, true},   nullptr},
    {"no GLX",                           {false, 24, true},  "has no OpenGL (the GLX extension is missing)"},
    {"no GLX on an 8-bit screen",        {false, 8, false},  "GLX extension is missing"},
    {"a 16-bit screen",                  {true, 16, true},   "shows 16-bit colour; the game needs true colour of at least 24 bits"},
    {"an 8-bit palette screen",          {true, 8, false},   "shows 8-bit colour"},
    {"24 bits, but no true colour",      {true, 24, false},  "shows 24-bit colour; the game needs true colour"},
};

bool isOpen(int descriptor)
{
    return fcntl(descriptor, F_GETFD) != -1;
}

} // namespace

TEST(DisplayRequirements, OneLineNamingTheDisplayAndWhatItLacks)
{
    for (const DisplayCase& c : displayCases) {
        const std::optional<std::string> line = drawingShortfall(c.facts, ":5");
        if (c.expected == nullptr) {
            EXPECT_FALSE(line.has_value()) << c.what << ": " << line.value_or("");
            continue;
        }
        ASSERT_TRUE(line.has_value()) << c.what;
        EXPECT_NE(line->find(c.expected), std::string::npos) << c.what << ": " << *line;
        EXPECT_EQ(line->rfind("cinderwell: display \":5\"", 0), 0u) << c.what << ": " << *line;
        EXPECT_EQ(line->find('\n'), std::string::npos) << c.what;
    }
}

// Each case closes some of the three descriptors, fills them, and opens a
// file: the file must get a descriptor of its own, above 2.
TEST(StandardStreams, ClosedOnesAreFilledBeforeAnythingElseIsOpened)
{
    struct Case {
        const char* what;
        bool close0, close1, close2;
    };
    const Case cases[] = {
        {"standard error closed", false, false, true},
        {"output and error closed", false, true, true},
        {"all three closed", true, true, true},
        {"only input closed", true, false, false},
        {"none closed", false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(
            {
                if (c.close0) close(0);
                if (c.close1) close(1);
                if (c.close2) close(2);
                const bool filled = fillClosedStandardStreams();
                const int file = open("/dev/null", O_RDONLY);
                const bool writable = write(2, "", 0) == 0 && write(1, "", 0) == 0;
                std::_Exit(filled && file > 2 && isOpen(0) && isOpen(1) && isOpen(2) && writable ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << c.what;
}

// Caught, a signal only leaves a note; the process then ends by that same
// signal, so that its parent sees the conventional status.
TEST(ShutdownSignals, ACaughtSignalIsNotedAndEndsTheProcessLater)
{
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        EXPECT_EXIT(
            {
                ShutdownSignals::install();
                std::raise(signalNumber);
                if (ShutdownSignals::received() != signalNumber)
                    std::_Exit(2); // the signal ended nothing yet, it is only noted
                ShutdownSignals::endAsReceived();
                std::_Exit(3);
            },
            testing::KilledBySignal(signalNumber), "")
            << signalNumber;
}

TEST(ShutdownSignals, WithoutASignalTheProcessEndsAsItChooses)
{
    EXPECT_EXIT(
        {
            ShutdownSignals::install();
            ShutdownSignals::endAsReceived();
            std::_Exit(ShutdownSignals::received() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Under nohup, or as a background job, a signal the game was started with
// ignored stays ignored.
TEST(ShutdownSignals, AnIgnoredSignalStaysIgnored)
{
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            ShutdownSignals::install();
            std::raise(SIGHUP);
            std::_Exit(ShutdownSignals::received() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Should shutting down hang, a second signal ends the game at once.
TEST(ShutdownSignals, ASecondSignalEndsTheProcessAtOnce)
{
    EXPECT_EXIT(
        {
            ShutdownSignals::install();
            std::raise(SIGTERM);
            std::raise(SIGTERM);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
}
