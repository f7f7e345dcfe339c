/*
 * Computes SHA-256 by handing the work to nettle, and turns digests into hex text and back. The
 * constructor builds nettle's context inside the object's own byte array, add feeds that context
 * piece by piece, and finish writes the digest out of it, so the order is construct, add, finish.
 */
#include "data/Sha256.h"

#include <nettle/sha2.h>

#include <new>

namespace kev {

namespace {

sha256_ctx* context(std::array<std::byte, 128>& storage) {
    return reinterpret_cast<sha256_ctx*>(storage.data());
}

} // namespace

// Stops the build if nettle's context outgrows the array; without it the placement new below could
// write past the end of context_.
static_assert(sizeof(sha256_ctx) <= 128 && alignof(sha256_ctx) <= 8,
              "Sha256's storage holds nettle's context");

Sha256::Sha256() {
    sha256_init(::new (context_.data()) sha256_ctx);
}

void Sha256::add(const void* bytes, std::size_t size) {
    sha256_update(context(context_), size, static_cast<const std::uint8_t*>(bytes));
}

Sha256Digest Sha256::finish() {
    Sha256Digest digest;
    sha256_digest(context(context_), digest.size(), digest.data());
    return digest;
}

Sha256Digest sha256(std::string_view bytes) {
    Sha256 hash;
    hash.add(bytes);
    return hash.finish();
}

std::string digestHex(const Sha256Digest& digest) {
    constexpr const char* kDigits = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    for (const std::uint8_t byte : digest) {
        // High half first: the byte 0xA5 gives "a5".
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

std::optional<Sha256Digest> digestFromHex(std::string_view hex) {
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    Sha256Digest digest;
    // Checked before the loop, so that hex[2 * i + 1] stays inside the text for every i.
    if (hex.size() != 2 * digest.size())
        return std::nullopt;
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const int high = nibble(hex[2 * i]);
        const int low = nibble(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        digest[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return digest;
}

} // namespace kev
