// A streaming SHA-1 hasher (FIPS 180-1): feed bytes in pieces, then take the 20-byte digest.
#pragma once

#include <array>
#include <cstdint>

class SHA1 {
public:
    using Digest = std::array<unsigned char, 20>;

    /// Starts a new message.
    SHA1();
    /// Appends `num` bytes (`data` not null, `num` above 0); every full 64-byte block is compressed
    /// at once.
    void addBytes(const char* data, int num);
    /// Finishes the message and returns its digest: H0 to H4, each big-endian. The hasher is spent
    /// afterwards and must not be fed again.
    Digest getDigest();
    /// Writes each byte to standard output as " %02x".
    static void hexPrinter(const unsigned char* bytes, int length);

private:
    void process();
    static uint32_t lrot(uint32_t x, int bits);
    static void storeBigEndianUint32(unsigned char* out, uint32_t value);

    uint32_t state[5];
    unsigned char block[64];
    int unprocessedBytes;
    // Counted in 64 bits, so messages of any practical length hash correctly.
    uint64_t totalBytes;
};
