// The settings reader's and writer's fuzzer (libFuzzer, clang only): any
// bytes at all are a settings text that reads without a fault, and into which
// a change is written as settings_round_trip promises.
#include "SettingsRoundTrip.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (settings_round_trip::brokenPromise(text))
        std::abort();
    return 0;
}
