// A fixed-size, non-negative big number for idle-game amounts beyond 64 bits: 20 limbs in base
// 10000 (Japanese style, four digits a limb, named with the myriad units) or base 1000 (Western
// style, three digits a limb, named K, M, B, T, then letters).
//
// The style is process-wide and each operation follows the style in force when it runs. Overflow
// beyond the top limb is dropped; subtraction never goes below 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class TrillionNumber {
public:
    static constexpr int LIMB_COUNT = 20;
    static constexpr int JAPANESE = 0;
    static constexpr int WESTERN = 1;

    /// The style in force: JAPANESE (0, until init() runs) or WESTERN (1).
    static int myType;
    /// Picks the Japanese style when the engine's device language is Japanese, else the Western.
    static void init();
    /// The same for a given engine language code.
    static void init(int languageCode);
    /// The limb base of the style in force: 10000 or 1000.
    static int64_t base();

    TrillionNumber() = default;
    /// The number `v`; a negative `v` counts as 0.
    TrillionNumber(int64_t v) { *this = v; } // NOLINT(google-explicit-constructor): numbers mix freely

    TrillionNumber& operator=(int64_t v);
    /// Decimal digits, grouped from the right by the limb width; a group that is not a number (or
    /// is negative) gives 0. Every limb above the groups becomes 0.
    TrillionNumber& operator=(const std::string& digits);

    TrillionNumber operator+(const TrillionNumber& other) const;
    TrillionNumber operator+=(const TrillionNumber& other);
    /// 0 when `other` is larger.
    TrillionNumber operator-(const TrillionNumber& other) const;
    TrillionNumber operator-=(const TrillionNumber& other);
    /// The product with `f`, truncated; a negative, NaN or infinite factor gives 0. Each limb's product is
    /// rounded once and its fraction carried to the limbs below.
    TrillionNumber operator*(float f) const;
    TrillionNumber operator*=(float f);

    bool operator==(const TrillionNumber& other) const { return compare(other) == 0; }
    bool operator!=(const TrillionNumber& other) const { return compare(other) != 0; }
    bool operator<(const TrillionNumber& other) const { return compare(other) < 0; }
    bool operator<=(const TrillionNumber& other) const { return compare(other) <= 0; }
    bool operator>(const TrillionNumber& other) const { return compare(other) > 0; }
    bool operator>=(const TrillionNumber& other) const { return compare(other) >= 0; }

    /// The unit name of limb `index` in the style in force ("" outside the table).
    static std::string getUnitName(int index);
    /// The highest `maxUnits` non-zero limbs, each with its unit name ("1億2345万"); "0" for zero.
    std::string toUnitString(int maxUnits) const;
    /// Every digit from the highest non-zero limb down, each limb zero-padded to its width (so 1
    /// prints as 0001 in the Japanese style); "0" for zero.
    std::string toNumString() const;

    int64_t limb(int i) const { return limbs[static_cast<size_t>(i)]; }

private:
    int compare(const TrillionNumber& other) const;

    std::array<int64_t, LIMB_COUNT> limbs{};
};
