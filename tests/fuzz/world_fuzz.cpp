// The world's fuzzer (libFuzzer, clang only): each input builds a small world
// and puts it through the operations it names; a broken invariant stops the
// run with the input kept as a crash file.
#include "WorldOperations.h"

#include <SFML/System/Err.hpp>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    // The player finds no images here; that is expected on every input.
    sf::err().rdbuf(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string wrong = playWorldOperations(data, size);
    if (!wrong.empty()) {
        std::fprintf(stderr, "the world broke %s\n", wrong.c_str());
        std::abort();
    }
    return 0;
}
