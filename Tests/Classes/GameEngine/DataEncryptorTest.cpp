/*
 * Checks three reversible text codings reached through one shared object: XXTEA encryption stored
 * as Base64, Hashids over hex strings, and a digit scrambler that turns a two-digit index into a
 * letter. Fixed vectors pin the stored formats, and round trips show that each decoder undoes its
 * encoder. Malformed input has to give an empty string, because the decoders report failure that
 * way, and the scrambler logs its refusals as well. Changing a vector means that text already
 * stored can no longer be read.
 */
#include "GameEngine/DataEncryptor.h"

#include "Engine/Base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <string>
#include <vector>

namespace {

DataEncryptor& enc() {
    return *DataEncryptor::getInstance();
}

TEST(DataEncryptorTest, MatchesIndependentXxteaVectors) {
    // The sizes follow from the format: the text is padded to whole 4-byte words and one word for
    // its length is added. "7" takes 2 words, 8 bytes or 12 Base64 characters; the 16-character
    // text takes 5 words, 20 bytes or 28 characters.
    const struct {
        const char* plain;
        const char* stored;
    } cases[] = {
        {"7", "hcokh3M0JYs="},
        {"1500", "MPfTtZvKr14="},
        {"0,0;0,1,0,2,-1,3", "4px+KZOZm2JBhmHzjkO4khAeeAg="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(enc().encrypt(c.plain, "example-key1"), c.stored) << c.plain;
        EXPECT_EQ(enc().decrypt(c.stored, "example-key1"), c.plain) << c.plain;
    }
}

TEST(DataEncryptorTest, RoundTripsEveryLengthAndBinaryBytes) {
    std::string text;
    // The text has n bytes at the time of the check, so lengths 0 to 69 cover every remainder
    // modulo the 4-byte word many times.
    for (int n = 0; n < 70; ++n) {
        EXPECT_EQ(enc().decrypt(enc().encrypt(text, "k"), "k"), text) << n;
        text += static_cast<char>((n * 37) & 0xff); // includes NUL and bytes above 127
    }
    // An empty text is one zero length word, which is not enciphered.
    EXPECT_EQ(enc().encrypt("", "example-key1"), "AAAAAA==");
}

TEST(DataEncryptorTest, KeyUsesFirstSixteenBytesPaddedWithZeros) {
    const std::string sixteen = "0123456789abcdef";
    // XXTEA takes a 128-bit key, so bytes past the sixteenth have no effect.
    EXPECT_EQ(enc().encrypt("value", sixteen + "ignored"), enc().encrypt("value", sixteen));
    // The explicit length 4 keeps the two zero bytes in the string. Without it the key would end
    // at "ab" and the check would compare equal inputs.
    EXPECT_EQ(enc().encrypt("value", std::string("ab\0\0", 4)), enc().encrypt("value", "ab"));
    EXPECT_NE(enc().encrypt("value", "ab"), enc().encrypt("value", "ac"));
}

TEST(DataEncryptorTest, BadStoredTextDecryptsToEmpty) {
    // Two words, 12 Base64 characters. Its first 8 characters decode to 6 bytes, which is not a
    // whole number of words.
    const std::string good = enc().encrypt("1500", "example-key1");
    const std::vector<std::string> bad = {
        "",                 // nothing
        "AAA",              // impossible Base64 length
        "AAAAA===",         // too much padding
        "AA=A",             // data after padding
        "****",             // outside the alphabet
        "AAAAAAA=",         // 5 bytes: not whole words
        "AQAAAA==",         // one word claiming 1 byte of 0
        "/////w==",         // one word claiming 4 GiB
        good.substr(0, 8),  // truncated cipher text
        "////////////////", // 3 words of noise: length word out of range
    };
    for (const std::string& text : bad)
        EXPECT_EQ(enc().decrypt(text, "example-key1"), "") << text;
    // Under another key the length word is noise and the entry is refused.
    EXPECT_EQ(enc().decrypt(good, "another-key2"), "");
}

TEST(DataEncryptorTest, RandomStoredTextNeverYieldsMoreThanItHolds) {
    // Run under the sanitizers this also shows that no input reads out of bounds.
    std::mt19937 rng(7);
    // Includes the padding sign, so = also turns up in wrong places. Every third round uses
    // arbitrary bytes instead.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    for (int round = 0; round < 20000; ++round) {
        std::string text(rng() % 40, 'A');
        for (char& c : text)
            c = round % 3 == 0 ? static_cast<char>(rng()) : alphabet[rng() % alphabet.size()];
        const std::string plain = enc().decrypt(text, "example-key1");
        // Four Base64 characters hold at most 3 bytes, and 4 bytes go to the length word. With 39
        // characters that is 27 bytes, so at most 23 of text. The max covers inputs too short for
        // one word, which must give an empty text.
        EXPECT_LE(plain.size() + 4, std::max<size_t>(4, text.size() / 4 * 3)) << text;
        // The results are ignored on purpose: these two calls just have to survive any input.
        enc().fromHash(text, "example salt");
        enc().fromHashDigit(text, 1, 1);
    }
}

TEST(DataEncryptorTest, HashidsMatchesIndependentVectors) {
    EXPECT_EQ(enc().toHash("1f", "example salt"), "3BVWJP52");
    EXPECT_EQ(enc().toHash("deadbeef", "example salt"), "G8GD2G7L7");
    EXPECT_EQ(enc().fromHash("3BVWJP52", "example salt"), "1f");
    EXPECT_EQ(enc().fromHash("G8GD2G7L7", "example salt"), "deadbeef");
}

TEST(DataEncryptorTest, HashidsRoundTripsAndRefusesForeignHashes) {
    // Leading zeros have to survive, so "00ff" must not come back as "ff". The longest value has
    // 30 digits, 120 bits, more than one 64-bit number can hold.
    for (const std::string hex : {"0", "00ff", "123456789abcdef0123", "ffffffffffffffffffffffffffffff"})
        EXPECT_EQ(enc().fromHash(enc().toHash(hex, "salt one"), "salt one"), hex) << hex;
    EXPECT_EQ(enc().toHash("xyz", "salt"), "");
    EXPECT_EQ(enc().toHash("", "salt"), "");
    EXPECT_EQ(enc().fromHash("3BVWJP52", "other salt"), "");
    // One changed last character is enough for a refusal, as is another salt above.
    EXPECT_EQ(enc().fromHash("3BVWJP53", "example salt"), "");
    EXPECT_EQ(enc().fromHash("", "example salt"), "");
}

// Collects log lines for as long as it lives. The sink holds a pointer to this object, so the
// destructor has to remove it before the lines vector goes away.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        eng::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { eng::setLogSink({}); }
};

TEST(DataEncryptorTest, DigitScramblerInvertsForEveryIndexAndLength) {
    for (int letter : {0, 7, 25})
        for (int number : {0, 3, 9})
            for (int index = 0; index <= 25; ++index) {
                // Three characters to start with, and the loop adds one before each check. Index 7
                // gives "071", then (4 * 7 + 7) % 10 = 5 makes it "0715".
                std::string digits = (index < 10 ? "0" : "") + std::to_string(index) + "1";
                for (int len = 4; len <= 11; ++len) {
                    digits += static_cast<char>('0' + (len * 7 + index) % 10);
                    ASSERT_EQ(digits.size(), static_cast<size_t>(len));
                    const std::string code = enc().toHashDigit(digits, letter, number);
                    // One character shorter, because the two index digits become a single letter.
                    ASSERT_EQ(code.size(), digits.size() - 1);
                    EXPECT_TRUE(code[0] >= 'A' && code[0] <= 'Z');
                    EXPECT_EQ(enc().fromHashDigit(code, letter, number), digits);
                }
            }
    // The letter carries the index modulo 26.
    EXPECT_EQ(enc().fromHashDigit(enc().toHashDigit("26123", 4, 4), 4, 4), "00123");
    // Scrambling hides the digits.
    EXPECT_NE(enc().toHashDigit("0312345678", 0, 5).substr(1), "12345678");
}

TEST(DataEncryptorTest, DigitScramblerRefusalsAreLogged) {
    LogCapture log;
    // The index 30 is refused, although 26 passes in the test above and wraps to 0.
    EXPECT_EQ(enc().toHashDigit("30123", 0, 0), "");
    EXPECT_EQ(enc().toHashDigit("12", 0, 0), "");
    EXPECT_EQ(enc().fromHashDigit("A1", 0, 0), "");
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], "DataEncryptor: Error! HashDigit index char > 26");
    EXPECT_EQ(log.lines[1], "DataEncryptor: Error! HashDigit input char < 3");
    EXPECT_EQ(log.lines[2], "DataEncryptor: Error! HashDigit input char < 3");

    // Drops the three refusals, so the comparison below sees just the warnings of this call.
    log.lines.clear();
    const std::string code = enc().toHashDigit("051234", 30, 12);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"DataEncryptor: Warning! HashDigit should use 0-25 secretLetter, set to 0",
                                        "DataEncryptor: Warning! HashDigit should use 0-9 secretNumber, set to 0"}));
    // Out-of-range secrets are not refused: 30 and 12 are each replaced by 0 with a warning, and
    // the result is the code for 0 and 0.
    EXPECT_EQ(code, enc().toHashDigit("051234", 0, 0));
}

} // namespace
