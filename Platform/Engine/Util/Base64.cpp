/*
 * Packs bytes into Base64 text, three bytes to four characters, and unpacks them again six bits at
 * a time. The order of ALPHABET and the ranges in sextet() mirror each other, so a change to one
 * needs the same change in the other.
 */
#include "Engine/Util/Base64.h"

#include <cstdint>

namespace eng::Base64 {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

std::string encode(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over its
        // neighbours. The group thus stays below 2^24, and the shift by 18 needs no mask to stay
        // inside the table.
        const uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                               static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                               static_cast<unsigned char>(bytes[i + 2]);
        out += ALPHABET[group >> 18];
        out += ALPHABET[group >> 12 & 63];
        out += ALPHABET[group >> 6 & 63];
        out += ALPHABET[group & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits: "Ma" gives the values 19, 22 and 4, then one
        // padding character, "TWE=".
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += ALPHABET[group >> 18];
        out += ALPHABET[group >> 12 & 63];
        out += rest == 2 ? ALPHABET[group >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> decode(const std::string& text) {
    size_t length = text.size();
    // Up to two padding characters, and only when they complete a group of four.
    size_t padding = 0;
    while (padding < 2 && length > 0 && text[length - 1] == '=') {
        --length;
        ++padding;
    }
    // "TQ" and "TQ==" both decode to "M", but "TQ=" is refused.
    if (padding > 0 && text.size() % 4 != 0) return std::nullopt;
    // A single leftover character holds six bits, too few for a byte.
    if (length % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(length / 4 * 3 + 2);
    uint32_t bits = 0;
    int held = 0;
    for (size_t i = 0; i < length; ++i) {
        const int value = sextet(text[i]);
        if (value < 0) return std::nullopt;
        // Bits already written out are not cleared; they drift off the top of the unsigned value,
        // and the mask below hides them. At most 12 bits are pending here.
        bits = bits << 6 | static_cast<uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out += static_cast<char>(bits >> held & 0xff);
        }
    }
    return out;
}

} // namespace eng::Base64
