/*
 * Checks Base64 in both directions against fixed pairs, then which malformed texts make decode()
 * return an empty optional.
 */
#include "Engine/Util/Base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {"admin:", "YWRtaW46"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(eng::Base64::encode(bytes), text);
        EXPECT_EQ(eng::Base64::decode(text), bytes) << text;
    }
}

TEST(Base64, EveryByteValueSurvivesARoundTrip) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    // Lengths 256, 255, 254 and 253 leave 1, 0, 2 and 1 bytes over after groups of three, so every
    // form of padding occurs.
    for (size_t cut = 0; cut < 4; ++cut) {
        const std::string part = bytes.substr(cut);
        EXPECT_EQ(eng::Base64::decode(eng::Base64::encode(part)), part);
    }
}

// Padding may be left out whole but not in part: "Zg=" is refused below.
TEST(Base64, UnpaddedTextDecodes) {
    EXPECT_EQ(eng::Base64::decode("Zg"), "f");
    EXPECT_EQ(eng::Base64::decode("Zm8"), "fo");
}

TEST(Base64, RejectsWhatIsNotBase64) {
    const char* bad[] = {"Z",     "Zm9vY", "Zg=",      "Zg===", "Z===", "Zm=v",     "Zm9v\n",
                         " Zm9v", "Zm-v",  "Zm9v====", "=",     "====", "Zg==Zg==", "7"};
    for (const char* text : bad)
        EXPECT_FALSE(eng::Base64::decode(text).has_value()) << text;
    // The explicit length keeps the zero byte; a plain literal would end at "Zm".
    EXPECT_FALSE(eng::Base64::decode(std::string("Zm\0v", 4)).has_value());
}

} // namespace
