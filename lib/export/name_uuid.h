// Name-based UUIDs (version 5, SHA-1) in the suite's own namespace
// 42adff6d-27d1-4bf3-b4a5-5291022d8eff: the same bytes always give the same
// UUID, so that a conversion is reproducible.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tabulix {

// SHA-1 over bytes handed to it piece by piece.
class sha1 {
public:
    // processor_instructions false: the portable code even where the
    // processor has SHA instructions (both must agree).
    explicit sha1(bool processor_instructions = true);
    void add(std::string_view bytes);
    std::array<std::uint8_t, 20> digest();

private:
    // Hashes `count` blocks of 64 bytes, with the processor's SHA
    // instructions where it has them.
    void blocks(const std::uint8_t* data, std::size_t count);
    void block(const std::uint8_t* data);
    std::array<std::uint32_t, 5> h_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;
    bool processor_instructions_ = true;
};

// The UUID of a name given piece by piece, in lower-case hexadecimal
// ("xxxxxxxx-xxxx-5xxx-yxxx-xxxxxxxxxxxx").
class name_uuid {
public:
    name_uuid();
    void add(std::string_view bytes) { hash_.add(bytes); }
    std::string text();

private:
    sha1 hash_;
};

}  // namespace tabulix
