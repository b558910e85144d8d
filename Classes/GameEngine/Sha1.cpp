/*
 * Hashes a byte stream with SHA-1 while holding at most one 64-byte block. addBytes() fills the
 * block and calls process() each time it is full, which folds it into the five state words.
 * getDigest() pads the message through the same addBytes() path, so the padding changes the byte
 * count, the block and the state like ordinary data. Broken preconditions abort the process rather
 * than return an error.
 */
#include "GameEngine/Sha1.h"

#include <cstdio>
#include <cstdlib>

// Broken preconditions stop the process in every build type, naming the failed condition.
#define SHA1_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "Sha1.cpp:%d: check failed: %s\n", __LINE__, #condition);                             \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

SHA1::SHA1()
    : state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0}, block{}, unprocessedBytes(0), totalBytes(0) {}

// `bits` must be 1 to 31: with 0 the right shift would be by 32, which is undefined for a 32-bit
// value.
uint32_t SHA1::lrot(uint32_t x, int bits) {
    return (x << bits) | (x >> (32 - bits));
}

void SHA1::storeBigEndianUint32(unsigned char* out, uint32_t value) {
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

// A length of 0 aborts as well, so callers must have at least one byte to print.
void SHA1::hexPrinter(const unsigned char* bytes, int length) {
    SHA1_CHECK(bytes);
    SHA1_CHECK(length > 0);
    for (int i = 0; i < length; ++i)
        std::printf(" %02x", bytes[i]);
}

// Between calls unprocessedBytes stays within 0 to 63. Feeding 100 bytes to a new hasher copies
// 64, compresses them, then copies the other 36 and leaves them waiting.
void SHA1::addBytes(const char* data, int num) {
    SHA1_CHECK(data);
    SHA1_CHECK(num > 0);
    totalBytes += static_cast<uint64_t>(num);
    while (num > 0) {
        const int needed = 64 - unprocessedBytes;
        SHA1_CHECK(needed > 0);
        const int toCopy = num < needed ? num : needed;
        for (int i = 0; i < toCopy; ++i)
            block[unprocessedBytes + i] = static_cast<unsigned char>(data[i]);
        num -= toCopy;
        data += toCopy;
        unprocessedBytes += toCopy;
        // process() sets the count back to 0, which keeps `needed` above 0 on the next round.
        if (unprocessedBytes == 64) process();
    }
}

void SHA1::process() {
    SHA1_CHECK(unprocessedBytes == 64);
    uint32_t w[80];
    for (int t = 0; t < 16; ++t)
        w[t] = (uint32_t(block[t * 4]) << 24) | (uint32_t(block[t * 4 + 1]) << 16) | (uint32_t(block[t * 4 + 2]) << 8) |
               uint32_t(block[t * 4 + 3]);
    // Each later word mixes four earlier ones, so the schedule has to be filled in rising order.
    for (int t = 16; t < 80; ++t)
        w[t] = lrot(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5a827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ed9eba1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8f1bbcdc;
        } else {
            f = b ^ c ^ d;
            k = 0xca62c1d6;
        }
        // Computed before the shift below, which overwrites e, d, c, b and a in turn; moving any
        // of those lines would lose a value still needed. The sums wrap modulo 2^32, as the
        // algorithm requires.
        const uint32_t temp = lrot(a, 5) + f + e + w[t] + k;
        e = d;
        d = c;
        c = lrot(b, 30);
        b = a;
        a = temp;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    unprocessedBytes = 0;
}

SHA1::Digest SHA1::getDigest() {
    // Taken before any padding, because addBytes() also counts the padding into totalBytes.
    const uint64_t bits = totalBytes * 8;
    const char one = static_cast<char>(0x80);
    addBytes(&one, 1);
    const char zeros[64] = {};
    // The length needs the last 8 bytes of a block. After 60 message bytes the marker makes 61, so
    // 3 zeros finish this block and 56 more start the next. After 55 the marker makes 56 and no
    // zeros are needed.
    if (unprocessedBytes > 56) addBytes(zeros, 64 - unprocessedBytes);
    SHA1_CHECK(unprocessedBytes <= 56);
    // Skipped at exactly 56, since addBytes() aborts on a count of 0.
    if (unprocessedBytes < 56) addBytes(zeros, 56 - unprocessedBytes);
    unsigned char length[8];
    storeBigEndianUint32(length, static_cast<uint32_t>(bits >> 32));
    storeBigEndianUint32(length + 4, static_cast<uint32_t>(bits));
    // These 8 bytes bring the block to 64, so the last process() has run before the state is read
    // below.
    addBytes(reinterpret_cast<const char*>(length), 8);
    Digest digest;
    for (int i = 0; i < 5; ++i)
        storeBigEndianUint32(digest.data() + i * 4, state[i]);
    return digest;
}
