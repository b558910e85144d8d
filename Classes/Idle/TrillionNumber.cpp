/*
 * Does the arithmetic and text forms of a number held as 20 limbs, lowest limb first. The
 * process-wide style sets the limb base, and the limbs carry no record of it, so a number filled
 * in one style is not converted when the style changes; init() therefore belongs before numbers
 * are filled. Additions and subtractions run from the low limb up with a carry or borrow, while
 * comparison and printing run from the top limb down.
 */
#include "Idle/TrillionNumber.h"

#include "Game.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int64_t TRILLION_NUMBER_SEPERATOR[2] = {10000, 1000};
constexpr int UNIT_COUNT = 27;
const char* const TRILLION_UNIT_NAME_ARRAY[2][UNIT_COUNT] = {
    {"", "万", "億", "兆", "京", "垓", "秭", "穰", "溝", "澗", "正", "載", "極", "",
     "", "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   ""},
    {"", "K", "M", "B", "T", "a", "b", "c", "d", "e", "f", "g", "h", "i",
     "", "",  "",  "",  "",  "",  "",  "",  "",  "",  "",  "",  ""},
};

// Must agree with base(): four digits a limb go with 10000, three with 1000. Otherwise text and
// integer assignment would split the same number differently.
int digitsPerLimb() {
    return TrillionNumber::myType == TrillionNumber::JAPANESE ? 4 : 3;
}

} // namespace

int TrillionNumber::myType = TrillionNumber::JAPANESE;

void TrillionNumber::init() {
    init(Game::languageCode());
}

void TrillionNumber::init(int languageCode) {
    myType = languageCode == LANGUAGE_JAPANESE ? JAPANESE : WESTERN;
}

int64_t TrillionNumber::base() {
    return TRILLION_NUMBER_SEPERATOR[myType == JAPANESE ? 0 : 1];
}

TrillionNumber& TrillionNumber::operator=(int64_t v) {
    const int64_t b = base();
    limbs.fill(0);
    if (v < 0) v = 0;
    for (size_t i = 0; i < limbs.size() && v > 0; ++i) {
        // Peels off the lowest limb first: 12345 gives 2345 then 1 in the Japanese style, 345 then
        // 12 in the Western.
        limbs[i] = v % b;
        v /= b;
    }
    return *this;
}

TrillionNumber& TrillionNumber::operator=(const std::string& digits) {
    limbs.fill(0);
    const int width = digitsPerLimb();
    int64_t end = static_cast<int64_t>(digits.size());
    for (size_t i = 0; i < limbs.size() && end > 0; ++i) {
        // The topmost group may be shorter than a limb: "12345" at width 4 is read as "2345", then
        // "1". Digits beyond the twentieth group are ignored.
        const int64_t start = end > width ? end - width : 0;
        const std::string group = digits.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
        const long v = std::atol(group.c_str());
        limbs[i] = v > 0 ? v : 0;
        end = start;
    }
    return *this;
}

TrillionNumber TrillionNumber::operator+(const TrillionNumber& other) const {
    TrillionNumber result = *this;
    result += other;
    return result;
}

TrillionNumber TrillionNumber::operator+=(const TrillionNumber& other) {
    const int64_t b = base();
    int64_t carry = 0;
    for (size_t i = 0; i < limbs.size(); ++i) {
        int64_t s = limbs[i] + other.limbs[i] + carry;
        carry = 0;
        if (s >= b) {
            // Dividing, rather than assuming a carry of 1, also brings back into range a limb that
            // was filled under the larger base.
            carry = s / b;
            s %= b;
        }
        limbs[i] = s;
    }
    return *this;
}

TrillionNumber TrillionNumber::operator-(const TrillionNumber& other) const {
    TrillionNumber result = *this;
    result -= other;
    return result;
}

TrillionNumber TrillionNumber::operator-=(const TrillionNumber& other) {
    // Settles the larger `other` first, so the borrow loop below cannot end with a borrow left
    // over at the top limb.
    if (compare(other) < 0) {
        limbs.fill(0);
        return *this;
    }
    const int64_t b = base();
    int64_t borrow = 0;
    for (size_t i = 0; i < limbs.size(); ++i) {
        int64_t d = limbs[i] - other.limbs[i] - borrow;
        borrow = 0;
        if (d < 0) {
            // Borrows one unit of the next limb: 10000 - 1 in the Japanese style turns limb 0 from
            // -1 into 9999, and limb 1 from 1 into 0.
            d += b;
            borrow = 1;
        }
        limbs[i] = d;
    }
    return *this;
}

TrillionNumber TrillionNumber::operator*(float f) const {
    TrillionNumber result = *this;
    result *= f;
    return result;
}

TrillionNumber TrillionNumber::operator*=(float f) {
    if (!(f > 0) || !std::isfinite(f)) { // negative, zero, NaN or infinite: no product to hold
        limbs.fill(0);
        return *this;
    }
    const double b = static_cast<double>(base());
    const double factor = f;
    // From the top limb down, each limb's product keeps its whole units and hands its fraction to
    // the limb below (worth base times as many units there); only the lowest fraction is cut.
    std::array<double, LIMB_COUNT> product{};
    double fraction = 0;
    for (int i = LIMB_COUNT - 1; i >= 0; --i) {
        // Half of 10000 in the Japanese style: limb 1 gives 0.5, which keeps 0 and passes the
        // fraction down, and limb 0 becomes 0 + 0.5 * 10000 = 5000.
        const double exact = static_cast<double>(limbs[static_cast<size_t>(i)]) * factor + fraction * b;
        product[static_cast<size_t>(i)] = std::floor(exact);
        fraction = exact - product[static_cast<size_t>(i)];
    }
    // Then carry upward; whatever passes the top limb is dropped.
    double carry = 0;
    // A product can exceed the base, so 6000 * 2 = 12000 leaves 2000 here and carries 1.
    for (size_t i = 0; i < limbs.size(); ++i) {
        const double t = product[i] + carry;
        const double digit = std::fmod(t, b);
        limbs[i] = static_cast<int64_t>(digit);
        carry = std::floor(t / b);
    }
    return *this;
}

int TrillionNumber::compare(const TrillionNumber& other) const {
    // The highest differing limb decides, which holds only while both numbers were filled in the
    // same style.
    for (int i = LIMB_COUNT - 1; i >= 0; --i) {
        const int64_t a = limbs[static_cast<size_t>(i)];
        const int64_t c = other.limbs[static_cast<size_t>(i)];
        if (a != c) return a < c ? -1 : 1;
    }
    return 0;
}

std::string TrillionNumber::getUnitName(int index) {
    if (index < 0 || index >= UNIT_COUNT) return "";
    return TRILLION_UNIT_NAME_ARRAY[myType == JAPANESE ? 0 : 1][index];
}

std::string TrillionNumber::toUnitString(int maxUnits) const {
    std::string text;
    int count = 0;
    for (int i = LIMB_COUNT - 1; i >= 0; --i) {
        const int64_t v = limbs[static_cast<size_t>(i)];
        if (v <= 0) continue;
        text += std::to_string(v) + getUnitName(i);
        // Zero limbs were skipped above and do not use up the count. A `maxUnits` of 0 or less
        // never matches, so every non-zero limb is listed.
        if (++count == maxUnits) return text;
    }
    return count == 0 ? "0" : text;
}

std::string TrillionNumber::toNumString() const {
    std::string text;
    const char* format = myType == JAPANESE ? "%04lld" : "%03lld";
    bool started = false;
    for (int i = LIMB_COUNT - 1; i >= 0; --i) {
        const int64_t v = limbs[static_cast<size_t>(i)];
        // Only leading zero limbs are dropped; later ones must print as zeros to keep the place
        // value. Limbs 5 and 1 (low to high) give "00010005" in the Japanese style, which the
        // digit assignment splits back into the same limbs.
        if (!started && v <= 0) continue;
        started = true;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, format, static_cast<long long>(v));
        text += buffer;
    }
    return started ? text : "0";
}
