/*
 * Checks a large number kept as limbs, whose base follows the static TrillionNumber::myType: 10000
 * for JAPANESE, 1000 for WESTERN. The fixture runs under both styles and compares arithmetic on
 * seeded random values with exact __int128 results, while the plain tests cover rounding,
 * assignment, text and the choice of style. Because myType is shared by the whole process, a test
 * sets it before it makes numbers and leaves it at JAPANESE for the next one.
 */
#include "Idle/TrillionNumber.h"

#include "Engine/App/Application.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

using int128 = __int128;

class TrillionNumberTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { TrillionNumber::myType = GetParam(); }
    void TearDown() override { TrillionNumber::myType = TrillionNumber::JAPANESE; }

    // Rebuilds the value from the highest limb down, using only limb() and base(), so the
    // operators under test play no part. In JAPANESE the limbs 1, 2345, 6789 give (1 * 10000 +
    // 2345) * 10000 + 6789 = 123456789.
    static int128 value(const TrillionNumber& n) {
        int128 v = 0;
        for (int i = TrillionNumber::LIMB_COUNT - 1; i >= 0; --i)
            v = v * TrillionNumber::base() + n.limb(i);
        return v;
    }
    // Takes digits off the low end and puts each in front. The loop needs v above 0, so a negative
    // value would come out as empty text.
    static std::string decimal(int128 v) {
        if (v == 0) return "0";
        std::string s;
        for (; v > 0; v /= 10)
            s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        return s;
    }
    // toNumString() pads its limbs with zeros, so its text is trimmed before it is compared; a
    // text of zeros alone becomes "0".
    static std::string withoutLeadingZeros(const std::string& s) {
        const size_t first = s.find_first_not_of('0');
        return first == std::string::npos ? "0" : s.substr(first);
    }
    // Goes through text because up to 30 digits do not fit a 64-bit integer.
    static TrillionNumber number(int128 v) {
        TrillionNumber n;
        n = decimal(v);
        return n;
    }
    // Random values of 1 to 30 digits.
    int128 random(std::mt19937_64& rng) {
        // Drawing the length first makes short values as likely as long ones. Thirty digits stay
        // below 2^100, which leaves room in 128 bits for sums and for the 24-bit factor used in
        // the multiplication test.
        const int digits = 1 + static_cast<int>(rng() % 30);
        int128 v = 0;
        for (int i = 0; i < digits; ++i)
            v = v * 10 + static_cast<int>(rng() % 10);
        return v;
    }
};

TEST_P(TrillionNumberTest, AdditionSubtractionAndComparisonAgreeWith128BitArithmetic) {
    // A fixed seed for each style makes a failure repeat on the next run.
    std::mt19937_64 rng(1234 + GetParam());
    for (int round = 0; round < 2000; ++round) {
        const int128 a = random(rng);
        const int128 b = random(rng);
        const TrillionNumber x = number(a);
        const TrillionNumber y = number(b);
        // Stops the test here on a mismatch, since the checks below mean nothing if the conversion
        // is wrong.
        ASSERT_EQ(value(x), a);
        EXPECT_TRUE(value(x + y) == a + b);
        // Subtraction stops at 0 instead of going negative.
        EXPECT_TRUE(value(x - y) == (a >= b ? a - b : 0));
        EXPECT_EQ(x < y, a < b);
        EXPECT_EQ(x <= y, a <= b);
        EXPECT_EQ(x > y, a > b);
        EXPECT_EQ(x >= y, a >= b);
        EXPECT_EQ(x == y, a == b);
        EXPECT_EQ(x != y, a != b);
        EXPECT_EQ(withoutLeadingZeros(x.toNumString()), decimal(a));
        TrillionNumber z = x;
        z += y;
        EXPECT_TRUE(value(z) == a + b);
        z -= x;
        EXPECT_TRUE(value(z) == b);
        // The shift clears the top bit, so the cast gives a value from 0 to the int64_t maximum.
        const int64_t small = static_cast<int64_t>(rng() >> 1);
        EXPECT_TRUE(value(x + small) == a + small);
        EXPECT_EQ(x > small, a > small);
    }
}

TEST_P(TrillionNumberTest, MultiplicationIsWithinAPartInAMillionOfTheExactProduct) {
    std::mt19937_64 rng(99 + GetParam());
    std::uniform_real_distribution<float> factors(0.0f, 1000.0f);
    for (int round = 0; round < 2000; ++round) {
        const int128 a = random(rng);
        const float f = round % 4 == 0 ? static_cast<float>(rng() % 5) + 0.5f : factors(rng);
        // The float is m * 2^e exactly; the true truncated product in 128 bits.
        int e = 0;
        const double mantissa = std::frexp(static_cast<double>(f), &e);
        // A float has 24 significant bits, so the scaled mantissa is a whole number and nothing is
        // lost. For f = 0.5 it is 2^23 with e = -24, and (a * 2^23) >> 24 is a / 2 rounded down.
        const int128 m = static_cast<int128>(std::ldexp(mantissa, 24));
        e -= 24;
        const int128 exact = e >= 0 ? (a * m) << e : (a * m) >> -e;
        const int128 got = value(number(a) * f);
        const int128 diff = got > exact ? got - exact : exact - got;
        // Small products may be off by one whole unit, which can be far more than a millionth of
        // them.
        EXPECT_TRUE(diff <= 1 || static_cast<long double>(diff) <= static_cast<long double>(exact) * 1e-6L)
            << decimal(a) << " * " << f << " gave " << decimal(got) << ", exact " << decimal(exact);
    }
}

INSTANTIATE_TEST_SUITE_P(BothStyles, TrillionNumberTest,
                         ::testing::Values(TrillionNumber::JAPANESE, TrillionNumber::WESTERN));

TEST(TrillionNumberCases, MultiplicationRoundsEachLimbOnce) {
    TrillionNumber::myType = TrillionNumber::JAPANESE;
    // In base 10000 this is limb 10 above limb 0, so a slip of one in the upper limb shifts the
    // result by 10000.
    TrillionNumber n = 100000;
    // 1.3f is a hair below 1.3, so the exact product is 129999.995; one limb unit off is 139999.
    n *= 1.3f;
    EXPECT_GE(n, TrillionNumber(129999));
    EXPECT_LE(n, TrillionNumber(130000));
    // Negative, NaN and infinite factors all give 0.
    EXPECT_EQ(TrillionNumber(12345) * -2.0f, TrillionNumber(0));
    EXPECT_EQ(TrillionNumber(12345) * std::nanf(""), TrillionNumber(0));
    TrillionNumber large;
    large = "98765432109876543210987654321";
    for (const float f : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()})
        EXPECT_EQ(large * f, TrillionNumber(0)) << f;
    EXPECT_EQ(TrillionNumber(12345) * 2.0f, TrillionNumber(24690));
}

TEST(TrillionNumberCases, AssignmentReplacesTheWholeValue) {
    for (const int type : {TrillionNumber::JAPANESE, TrillionNumber::WESTERN}) {
        TrillionNumber::myType = type;
        TrillionNumber n;
        n = std::string("987654321987654321987654321");
        // A short value follows a long one, so any upper limb left over from the first would show
        // in the comparison.
        n = std::string("12345");
        EXPECT_EQ(n, TrillionNumber(12345));
        n = std::string("987654321987654321987654321");
        n = 12345;
        EXPECT_EQ(n, TrillionNumber(12345));
        // Negative numbers, empty text and text with a minus sign all read as 0.
        n = -5;
        EXPECT_EQ(n, TrillionNumber(0));
        n = std::string("");
        EXPECT_EQ(n.toNumString(), "0");
        n = std::string("-12");
        EXPECT_EQ(n.toNumString(), "0");
    }
    TrillionNumber::myType = TrillionNumber::JAPANESE;
}

TEST(TrillionNumberCases, TextFormsInBothStyles) {
    TrillionNumber::myType = TrillionNumber::JAPANESE;
    TrillionNumber n = 123456789;
    // The argument limits how many units are written, counted from the highest, so 2 drops the
    // 6789.
    EXPECT_EQ(n.toUnitString(2), "1億2345万");
    EXPECT_EQ(n.toUnitString(3), "1億2345万6789");
    // Each limb is padded to its full width: four digits here, three in WESTERN, where 1000 reads
    // "001000".
    EXPECT_EQ(TrillionNumber(1).toNumString(), "0001");
    EXPECT_EQ(TrillionNumber(0).toUnitString(3), "0");
    EXPECT_EQ(TrillionNumber(100000000).toUnitString(3), "1億"); // zero limbs are skipped
    // 10000 has a lowest limb of 0, so the upper limb must decide the order.
    EXPECT_GT(TrillionNumber(10000), TrillionNumber(9999));

    TrillionNumber::myType = TrillionNumber::WESTERN;
    // The sum overflows the lowest limb and has to carry into the next.
    const TrillionNumber k = TrillionNumber(999) + 1;
    EXPECT_EQ(k.limb(0), 0);
    EXPECT_EQ(k.limb(1), 1);
    EXPECT_EQ(k.toUnitString(1), "1K");
    EXPECT_EQ(k.toNumString(), "001000");
    EXPECT_EQ(TrillionNumber(5) - TrillionNumber(7), TrillionNumber(0));
    EXPECT_EQ(k - k, TrillionNumber(0));
    EXPECT_EQ(TrillionNumber::getUnitName(13), "i");
    // Index 13 is the last one with a name; beyond it the text is empty.
    EXPECT_EQ(TrillionNumber::getUnitName(14), "");
    EXPECT_EQ(TrillionNumber::getUnitName(99), "");

    TrillionNumber::myType = TrillionNumber::JAPANESE;
}

// An application that only reports a device language.
struct LanguageOnlyApp : eng::Application {
    bool applicationDidFinishLaunching() override { return true; }
};

TEST(TrillionNumberCases, StyleFollowsTheDeviceLanguage) {
    TrillionNumber::init();
    EXPECT_EQ(TrillionNumber::myType, TrillionNumber::WESTERN); // no application: English
    // init() finds the language through this object once it exists, without the application being
    // run.
    LanguageOnlyApp app;
    app.setLanguageCode(eng::Language::Japanese);
    TrillionNumber::init();
    EXPECT_EQ(TrillionNumber::myType, TrillionNumber::JAPANESE);
    EXPECT_EQ(TrillionNumber::base(), 10000);
    app.setLanguageCode(eng::Language::ChineseSimplified);
    TrillionNumber::init();
    EXPECT_EQ(TrillionNumber::myType, TrillionNumber::WESTERN);
    EXPECT_EQ(TrillionNumber::base(), 1000);
    TrillionNumber::myType = TrillionNumber::JAPANESE;
}

} // namespace
