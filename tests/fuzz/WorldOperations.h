#pragma once

// A small world built from a string of bytes and put through the operations
// the same bytes go on to name, with the world's invariants asked after each
// one. The fuzzer feeds it made-up inputs; the regression test replays the
// inputs that once broke it.
#include <cstddef>
#include <cstdint>
#include <string>

// What went wrong (the operation and the broken invariant), or an empty text.
std::string playWorldOperations(const std::uint8_t* data, std::size_t size);
