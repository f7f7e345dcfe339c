/*
 * Checks SHA-256 digests against known answers, once through the one-call function and again
 * through an object that takes the message in pieces. A second test turns a digest into hex text
 * and back, and feeds the reader malformed text. Both compare digests as lower-case hex.
 */
#include "data/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace kev {
namespace {

// The examples of FIPS 180-4 (and its one-million-'a' message), and the empty message.
TEST(Sha256, GivesTheStandardsDigests) {
    // The 56-byte message needs a second block: with the padding byte and the 8-byte length it
    // comes to 65 bytes, one over 64.
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqr"
         "lmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1'000'000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        // The label is cut to 20 characters, or a failure would print a million.
        EXPECT_EQ(digestHex(sha256(c.message)), c.digest) << c.message.substr(0, 20);
        // Fed in pieces of every size about a block, the digest is the same.
        for (std::size_t piece : {1u, 55u, 63u, 64u, 65u}) {
            // A finished hash is not reused: each piece size starts afresh. The empty message
            // never reaches add, so finish must also work alone.
            Sha256 hash;
            for (std::size_t at = 0; at < c.message.size(); at += piece)
                hash.add(std::string_view(c.message).substr(at, piece));
            EXPECT_EQ(digestHex(hash.finish()), c.digest) << piece;
        }
    }
}

TEST(Sha256, HexTextRoundTrips) {
    const Sha256Digest digest = sha256("abc");
    const std::string hex = digestHex(digest);
    EXPECT_EQ(digestFromHex(hex), digest);
    std::string upper = hex;
    for (char& c : upper)
        c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    EXPECT_EQ(digestFromHex(upper), digest);
    // In turn 63 digits, 65 digits, a non-hex letter at the right length, and nothing.
    for (const std::string bad : {hex.substr(1), hex + "0", "g" + hex.substr(1), std::string()})
        EXPECT_FALSE(digestFromHex(bad)) << bad;
}

} // namespace
} // namespace kev
