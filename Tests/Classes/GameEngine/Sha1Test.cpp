/*
 * Compares SHA1 digests with known values while the message arrives in pieces of varying size, and
 * checks the byte printer and the input preconditions. The digest tests go through digestOf(),
 * which feeds a fresh SHA1 object and turns its result into hex text.
 */
#include "GameEngine/Sha1.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string hex(const SHA1::Digest& d) {
    std::string out;
    // Two hex digits and the terminating null; the zero padding keeps each byte two characters
    // wide.
    char buffer[3];
    for (const unsigned char byte : d) {
        std::snprintf(buffer, sizeof buffer, "%02x", byte);
        out += buffer;
    }
    return out;
}

// The last piece may be shorter: 55 bytes by 7 make seven pieces of 7 and one of 6. An empty
// message skips the loop, as addBytes() must not get a length of 0; piece must be above 0 for the
// same reason.
std::string digestOf(const std::string& message, size_t piece) {
    SHA1 sha;
    for (size_t i = 0; i < message.size(); i += piece)
        sha.addBytes(message.data() + i, static_cast<int>(std::min(piece, message.size() - i)));
    return hex(sha.getDigest());
}

TEST(Sha1Test, PublishedVectorsInAnyPieceSize) {
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& c : cases)
        for (const size_t piece : {size_t(1), size_t(3), size_t(64), size_t(1000000)})
            EXPECT_EQ(digestOf(c.message, piece), c.digest) << c.message.size() << " bytes in pieces of " << piece;
}

TEST(Sha1Test, PaddingAtTheBlockBoundaries) {
    // 55 bytes fit the length in the same block, 56 need a second one, 64 a whole extra block.
    EXPECT_EQ(digestOf(std::string(55, 'a'), 7), "c1c8bbdc22796e28c0e15163d20899b65621d65a");
    EXPECT_EQ(digestOf(std::string(56, 'a'), 7), "c2db330f6083854c99d4b5bfb6e8f29f201be699");
    EXPECT_EQ(digestOf(std::string(64, 'a'), 7), "0098ba824b5c16427bd7a1122a5a442a25ec644d");
}

TEST(Sha1Test, HexPrinterWritesSpacedLowerCaseBytes) {
    const unsigned char bytes[] = {0x00, 0xab, 0x7f};
    testing::internal::CaptureStdout();
    SHA1::hexPrinter(bytes, 3);
    // Each byte is led by a space, the first one too, and no newline follows.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " 00 ab 7f");
}

TEST(Sha1DeathTest, BrokenPreconditionsStopTheProcess) {
    SHA1 sha;
    // The death runs in a child process; the second argument is a pattern that its error output
    // must match.
    EXPECT_DEATH(sha.addBytes(nullptr, 3), "data");
    EXPECT_DEATH(sha.addBytes("x", 0), "num > 0");
}

} // namespace
