/*
 * Computes SHA-256 over input that may arrive in pieces of any size, and converts digests to and
 * from hex text. add cuts the stream into 64-byte blocks and compress mixes each into the running
 * state, while a remainder of at most 63 bytes waits in block_ for the next call. finish sends its
 * padding through the same path, which alters the state for good, so each message needs a new
 * object, as in sha256.
 */
#include "data/Sha256.h"

#include <bit>
#include <cstring>

namespace kev {

namespace {

constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Shifting byte by byte gives the same word on any host byte order and needs no alignment: 01 02
// 03 04 becomes 0x01020304.
std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

} // namespace

Sha256::Sha256()
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::compress(const std::uint8_t* block) {
    std::array<std::uint32_t, 64> w;
    for (int i = 0; i < 16; ++i)
        w[i] = bigEndian32(block + 4 * i);
    // Each word builds on earlier ones, w[16] on w[0], w[1], w[9] and w[14], so the order must be
    // ascending.
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 =
            std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 =
            std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // These are copies; state_ must keep its old values until they are added at the end.
    auto [a, b, c, d, e, f, g, h] = state_;
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
        const std::uint32_t choice = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + choice + kRound[i] + w[i];
        const std::uint32_t s0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + majority;
        // The shift runs from h down so that each variable takes its neighbour's old value; e
        // needs d before d is overwritten. Sums wrap modulo 2^32.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    const std::array<std::uint32_t, 8> added{a, b, c, d, e, f, g, h};
    for (std::size_t i = 0; i < 8; ++i)
        state_[i] += added[i];
}

void Sha256::add(const void* bytes, std::size_t size) {
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    length_ += size;
    // A waiting remainder is completed first to keep the bytes in order. With 60 bytes waiting and
    // 10 added, 4 complete the block and 6 wait in its place.
    if (blockFill_ > 0) {
        const std::size_t taken = std::min(size, block_.size() - blockFill_);
        std::memcpy(block_.data() + blockFill_, in, taken);
        blockFill_ += taken;
        in += taken;
        size -= taken;
        if (blockFill_ < block_.size())
            return;
        compress(block_.data());
        blockFill_ = 0;
    }
    // Whole blocks are read straight from the caller's memory, without passing through block_.
    for (; size >= block_.size(); in += block_.size(), size -= block_.size())
        compress(in);
    std::memcpy(block_.data(), in, size);
    blockFill_ = size;
}

Sha256Digest Sha256::finish() {
    // The length is taken before padding, because the add calls below raise length_ too.
    const std::uint64_t bits = length_ * 8;
    const std::uint8_t one = 0x80;
    add(&one, 1);
    const std::uint8_t zero = 0;
    // Zeros run until 8 bytes are free for the length. A 3-byte message holds 4 bytes after the
    // marker and needs 52 zeros; with 60 bytes waiting, 3 zeros complete that block and 56 more go
    // into another.
    while (blockFill_ != 56)
        add(&zero, 1);
    std::uint8_t length[8];
    // The highest byte goes first: for 3 message bytes, 24 bits, the last byte is 0x18 and the
    // others are 0. Adding these 8 bytes fills the block and so compresses it.
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    add(length, sizeof length);
    Sha256Digest digest;
    for (std::size_t i = 0; i < 8; ++i)
        for (std::size_t j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * j));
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
    // The high half of each byte comes first, so 0xA7 gives "a7".
    for (const std::uint8_t byte : digest) {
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
    // The exact length is checked first, which keeps every index below within `hex`.
    if (hex.size() != 2 * digest.size())
        return std::nullopt;
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const int high = nibble(hex[2 * i]);
        const int low = nibble(hex[2 * i + 1]);
        // The -1 of a non-digit must be caught before the halves are merged; valid "a7" gives 10 *
        // 16 + 7 = 167.
        if (high < 0 || low < 0)
            return std::nullopt;
        digest[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return digest;
}

} // namespace kev
