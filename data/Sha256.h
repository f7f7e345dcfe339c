// SHA-256 (FIPS 180-4): the digest that names a hazard grid's values, position by position.
// The rounds are nettle's (its SHA-NI / assembly code where the processor has it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kev {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
public:
    Sha256();
    void add(const void* bytes, std::size_t size);
    void add(std::string_view bytes) { add(bytes.data(), bytes.size()); }
    // The digest of everything added; the object is spent after it.
    Sha256Digest finish();

private:
    // Nettle's context, kept opaque so that nothing which includes this header needs nettle's.
    alignas(8) std::array<std::byte, 128> context_;
};

Sha256Digest sha256(std::string_view bytes);

// The 64 lower-case hex digits of a digest, and back (either case; nothing for anything else).
std::string digestHex(const Sha256Digest& digest);
std::optional<Sha256Digest> digestFromHex(std::string_view hex);

} // namespace kev
