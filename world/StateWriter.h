#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The bytes of a saved state, written in one fixed layout: every number
// little-endian, whatever the machine. Each part of the game writes its own
// state through one of these and reads it back through a StateReader.
class StateWriter {
public:
    void u8(std::uint8_t value) { out.push_back(value); }
    void boolean(bool value) { u8(value ? 1 : 0); }
    void u16(std::uint16_t value) { little(value, 2); }
    void u32(std::uint32_t value) { little(value, 4); }
    void u64(std::uint64_t value) { little(value, 8); }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void i64(std::int64_t value) { u64(static_cast<std::uint64_t>(value)); }
    void f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }

    // Seven bits a byte, low first: small numbers take one byte.
    void varint(std::uint64_t value)
    {
        while (value >= 0x80) {
            out.push_back(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        out.push_back(static_cast<std::uint8_t>(value));
    }
    // A signed number as a varint: 0, -1, 1, -2 ... become 0, 1, 2, 3 ...
    void zigzag(std::int64_t value)
    {
        varint((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
    }

    void bytes(std::span<const std::uint8_t> block) { out.insert(out.end(), block.begin(), block.end()); }
    // A text: its length (u32), then its bytes.
    void text(std::string_view value)
    {
        u32(static_cast<std::uint32_t>(value.size()));
        out.insert(out.end(), value.begin(), value.end());
    }

    const std::vector<std::uint8_t>& written() const { return out; }
    std::vector<std::uint8_t> take() { return std::move(out); }

private:
    void little(std::uint64_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    std::vector<std::uint8_t> out;
};
