// The recording reader's fuzzer (libFuzzer, clang only): any bytes at all are
// either a recording or one reason why not; the reader never reads past them.
// A recording it accepts must also be one the encoder writes the same way,
// since nothing but the encoder can make the checks that the reader demands.
#include "Recording.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

// The version the kept recordings were made by, so that they are read to the
// end whatever version the game has reached since.
constexpr const char* keptVersion = "0.2.0";

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto result = readRecording(std::span(data, size), keptVersion);
    if (const auto* recording = std::get_if<Recording>(&result)) {
        if (recording->passes.size() > size)
            std::abort(); // every pass takes at least one byte
        if (recording->finished && recording->checks.empty())
            std::abort(); // the end record carries the final checksum
    }
    return 0;
}
