#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

// Reads back what a StateWriter wrote, from bytes that may be anything: a
// read past the end fails instead of reading on, no length from the bytes is
// believed before it is checked against what is left, and nothing throws.
// The first failure is kept with its reason; every read after it fails too,
// so a part can read all its fields and ask ok() once.
class StateReader {
public:
    explicit StateReader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

    bool u8(std::uint8_t& value)
    {
        if (!has(1))
            return false;
        value = bytes[at++];
        return true;
    }
    // Only 0 or 1.
    bool boolean(bool& value)
    {
        std::uint8_t byte = 0;
        if (!u8(byte))
            return false;
        if (byte > 1)
            return fail("a yes-or-no value is " + std::to_string(byte));
        value = byte == 1;
        return true;
    }
    bool u16(std::uint16_t& value) { return little(value, 2); }
    bool u32(std::uint32_t& value) { return little(value, 4); }
    bool u64(std::uint64_t& value) { return little(value, 8); }
    bool i32(std::int32_t& value)
    {
        std::uint32_t raw = 0;
        const bool read = u32(raw);
        value = static_cast<std::int32_t>(raw);
        return read;
    }
    bool i64(std::int64_t& value)
    {
        std::uint64_t raw = 0;
        const bool read = u64(raw);
        value = static_cast<std::int64_t>(raw);
        return read;
    }
    bool f32(float& value)
    {
        std::uint32_t raw = 0;
        const bool read = u32(raw);
        value = std::bit_cast<float>(raw);
        return read;
    }

    // At most ten bytes, and no bits beyond the 64th.
    bool varint(std::uint64_t& value)
    {
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t byte = 0;
            if (!u8(byte))
                return false;
            if (shift == 63 && byte > 1)
                break;
            value |= std::uint64_t{byte & 0x7Fu} << shift;
            if ((byte & 0x80) == 0)
                return true;
        }
        return fail("a number runs on past 64 bits at byte " + std::to_string(at));
    }
    bool zigzag(std::int64_t& value)
    {
        std::uint64_t raw = 0;
        const bool read = varint(raw);
        value = static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
        return read;
    }
    // A zigzag number that must fit 32 bits.
    bool zigzag32(std::int32_t& value)
    {
        std::int64_t wide = 0;
        if (!zigzag(wide))
            return false;
        if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
            return fail("a number is out of range at byte " + std::to_string(at));
        value = static_cast<std::int32_t>(wide);
        return true;
    }

    bool bytesInto(std::span<std::uint8_t> block)
    {
        if (!has(block.size()))
            return false;
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = bytes[at + i];
        at += block.size();
        return true;
    }
    // A text of at most maxLength bytes.
    bool text(std::string& value, std::size_t maxLength)
    {
        std::uint32_t length = 0;
        if (!u32(length))
            return false;
        if (length > maxLength)
            return fail("a text of " + std::to_string(length) + " bytes, more than " + std::to_string(maxLength));
        if (!has(length))
            return false;
        value.assign(reinterpret_cast<const char*>(bytes.data() + at), length);
        at += length;
        return true;
    }
    // A count of items of at least bytesEach bytes: no larger than what is
    // left could hold.
    bool count(std::uint32_t& value, std::size_t bytesEach)
    {
        if (!u32(value))
            return false;
        if (bytesEach > 0 && value > remaining() / bytesEach)
            return fail("a count of " + std::to_string(value) + " is more than the bytes left could hold");
        return true;
    }

    // Fails with reason unless the condition holds: for values that were
    // read well but cannot be.
    bool check(bool condition, std::string reason)
    {
        return condition || fail(std::move(reason));
    }
    // Marks the state as not readable, keeping the first reason; returns false.
    bool fail(std::string reason)
    {
        if (failure.empty())
            failure = std::move(reason);
        at = bytes.size();
        return false;
    }
    bool ok() const { return failure.empty(); }
    // Why the state could not be read, or an empty text.
    const std::string& problem() const { return failure; }
    std::size_t remaining() const { return bytes.size() - at; }
    std::size_t position() const { return at; }
    bool atEnd() const { return at == bytes.size(); }

private:
    bool has(std::size_t count)
    {
        if (!failure.empty())
            return false;
        if (count <= remaining())
            return true;
        return fail("the state ends early: " + std::to_string(count) + " more bytes wanted at byte " +
                    std::to_string(at) + " of " + std::to_string(bytes.size()));
    }
    template <typename Unsigned>
    bool little(Unsigned& value, int count)
    {
        if (!has(static_cast<std::size_t>(count)))
            return false;
        std::uint64_t result = 0;
        for (int i = 0; i < count; ++i)
            result |= std::uint64_t{bytes[at + static_cast<std::size_t>(i)]} << (8 * i);
        at += static_cast<std::size_t>(count);
        value = static_cast<Unsigned>(result);
        return true;
    }

    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::string failure;
};
