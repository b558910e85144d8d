/*
 * Three separate text codecs share one class without fields. Saved values take the cipher route:
 * bytes are packed into 32-bit words, the length is appended, the words are mixed in place and the
 * result leaves as Base64, with decrypt walking those steps backwards. The hash codec derives its
 * character sets from the salt on each call, and the digit scrambler works on a list of decimal
 * digits. The methods check their input and answer a refusal with the empty text, while the
 * helpers do the arithmetic. The two directions of a codec must change together, or stored text no
 * longer reads back.
 */
#include "GameEngine/DataEncryptor.h"

#include "Engine/Base/Log.h"
#include "Engine/Util/Base64.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- XXTEA ----

constexpr uint32_t XXTEA_DELTA = 0x9e3779b9;

// Mixes the neighbours y and z of word p with the running sum and one key word. The key index
// stays in 0 to 3, since p & 3 and e are two bits each. Both directions pass the same arguments
// for the same word, which lets a subtraction undo an addition.
uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, uint32_t p, uint32_t e, const uint32_t* k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void xxteaEncrypt(std::vector<uint32_t>& v, const uint32_t* k) {
    const uint32_t n = static_cast<uint32_t>(v.size());
    // A lone word has no neighbour and stays as it is in both directions. That happens for an
    // empty text, whose only word is its length.
    if (n < 2) return;
    // Short inputs get more rounds: 2 words give 6 + 26 = 32, 14 words give 6 + 3 = 9, and 53 or
    // more give 6. The decryption relies on the same formula.
    uint32_t rounds = 6 + 52 / n;
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    do {
        sum += XXTEA_DELTA;
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p = 0;
        for (; p < n - 1; ++p) {
            const uint32_t y = v[p + 1];
            z = v[p] += mx(sum, y, z, p, e, k);
        }
        // The words form a ring: the last one takes v[0], already changed in this round, as its
        // right neighbour.
        const uint32_t y = v[0];
        z = v[n - 1] += mx(sum, y, z, p, e, k);
    } while (--rounds);
}

// Undoes the rounds from last to first and the words from the end to the start, so that mx() sees
// the neighbours the encryption saw.
void xxteaDecrypt(std::vector<uint32_t>& v, const uint32_t* k) {
    const uint32_t n = static_cast<uint32_t>(v.size());
    if (n < 2) return;
    uint32_t rounds = 6 + 52 / n;
    // The sum the encryption ended with: the unsigned product wraps just as the repeated additions
    // did.
    uint32_t sum = rounds * XXTEA_DELTA;
    uint32_t y = v[0];
    do {
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p = n - 1;
        for (; p > 0; --p) {
            const uint32_t z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, k);
        }
        const uint32_t z = v[n - 1];
        y = v[0] -= mx(sum, y, z, p, e, k);
        sum -= XXTEA_DELTA;
    } while (--rounds);
}

// Packs little-endian: the bytes 01 02 03 04 05 become 0x04030201 and 0x00000005. Unused high
// bytes stay zero, so the true length cannot be told from the words alone.
std::vector<uint32_t> toWords(const uint8_t* bytes, size_t length) {
    std::vector<uint32_t> words((length + 3) / 4, 0);
    for (size_t i = 0; i < length; ++i)
        words[i >> 2] |= uint32_t(bytes[i]) << ((i & 3) * 8);
    return words;
}

void keyWords(const std::string& key, uint32_t out[4]) {
    uint8_t bytes[16] = {};
    std::copy_n(key.begin(), std::min<size_t>(key.size(), 16), bytes);
    for (int i = 0; i < 4; ++i)
        out[i] = uint32_t(bytes[i * 4]) | (uint32_t(bytes[i * 4 + 1]) << 8) | (uint32_t(bytes[i * 4 + 2]) << 16) |
                 (uint32_t(bytes[i * 4 + 3]) << 24);
}

std::vector<uint8_t> toBytes(const std::vector<uint32_t>& words) {
    std::vector<uint8_t> bytes(words.size() * 4);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(words[i >> 2] >> ((i & 3) * 8));
    return bytes;
}

// ---- Hashids ----

const std::string HASH_ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The constructor keeps only those found in HASH_ALPHABET, so the lower-case half drops out and
// CFHISTU remains.
const std::string HASH_SEPARATORS = "cfhistuCFHISTU";
constexpr size_t HASH_MIN_LENGTH = 8;

// NOLINTNEXTLINE(performance-unnecessary-value-param): a copy, since callers pass the alphabet itself
void consistentShuffle(std::string& alphabet, const std::string salt) {
    // The same salt always gives the same order, which decoding depends on. With "ABC" and the
    // salt "a" (97), i = 2 gives j = 194 % 2 = 0 and "CBA", then i = 1 gives j = 0 and "BCA". This
    // early return also keeps size() - 1 from wrapping on an empty alphabet.
    if (salt.empty() || alphabet.size() < 2) return;
    size_t v = 0;
    size_t p = 0;
    for (size_t i = alphabet.size() - 1; i > 0; --i, ++v) {
        v %= salt.size();
        const size_t integer = static_cast<unsigned char>(salt[v]);
        p += integer;
        const size_t j = (integer + v + p) % i;
        std::swap(alphabet[i], alphabet[j]);
    }
}

// Holds three character sets that never overlap, so decode() can tell from a character alone
// whether it is a digit, a separator or a guard.
struct Hashids {
    std::string salt;
    std::string alphabet;
    std::string separators;
    std::string guards;

    explicit Hashids(const std::string& saltText) : salt(saltText) {
        for (const char c : HASH_SEPARATORS)
            if (HASH_ALPHABET.find(c) != std::string::npos) separators += c;
        for (const char c : HASH_ALPHABET)
            if (separators.find(c) == std::string::npos) alphabet += c;
        consistentShuffle(separators, salt);
        // One separator per 3.5 letters, rounded up. Here 29 letters and 7 separators give (58 +
        // 6) / 7 = 9, so two letters move over, leaving 27 letters and 9 separators.
        const size_t wanted = std::max<size_t>(2, static_cast<size_t>((alphabet.size() * 2 + 6) / 7));
        if (separators.empty() || alphabet.size() * 2 > separators.size() * 7) {
            if (wanted > separators.size()) {
                const size_t diff = wanted - separators.size();
                separators += alphabet.substr(0, diff);
                alphabet.erase(0, diff);
            } else {
                separators.resize(wanted);
            }
        }
        consistentShuffle(alphabet, salt);
        // One guard per 12 letters, rounded up: 27 letters give 38 / 12 = 3 guards and leave an
        // alphabet of 24.
        const size_t guardCount = (alphabet.size() + 11) / 12;
        if (alphabet.size() < 3) {
            guards = separators.substr(0, guardCount);
            separators.erase(0, guardCount);
        } else {
            guards = alphabet.substr(0, guardCount);
            alphabet.erase(0, guardCount);
        }
    }

    // Writes the number in base alphabet.size(), highest digit first. The do loop makes 0 come out
    // as one character instead of none.
    static std::string hash(uint64_t input, const std::string& alphabet) {
        std::string out;
        do {
            out.insert(out.begin(), alphabet[input % alphabet.size()]);
            input /= alphabet.size();
        } while (input > 0);
        return out;
    }

    static std::optional<uint64_t> unhash(const std::string& input, const std::string& alphabet) {
        uint64_t value = 0;
        for (const char c : input) {
            const size_t pos = alphabet.find(c);
            if (pos == std::string::npos) return std::nullopt;
            // Tests before multiplying, so a text too long for 64 bits is refused instead of
            // wrapping round to another number.
            if (value > (UINT64_MAX - pos) / alphabet.size()) return std::nullopt;
            value = value * alphabet.size() + pos;
        }
        return value;
    }

    // The first character, picked from the numbers themselves, seeds the shuffles and is written
    // out so that decode() can repeat them.
    std::string encode(const std::vector<uint64_t>& numbers) const {
        if (numbers.empty()) return "";
        std::string alpha = alphabet;
        uint64_t numbersId = 0;
        for (size_t i = 0; i < numbers.size(); ++i)
            numbersId += numbers[i] % (i + 100);
        const char lottery = alpha[numbersId % alpha.size()];
        std::string out(1, lottery);
        for (size_t i = 0; i < numbers.size(); ++i) {
            const std::string buffer = std::string(1, lottery) + salt + alpha;
            // alpha carries over from number to number, so equal numbers at different places are
            // usually spelled differently, and decoding has to go in the same order.
            consistentShuffle(alpha, buffer.substr(0, alpha.size()));
            const std::string last = hash(numbers[i], alpha);
            out += last;
            if (i + 1 < numbers.size()) {
                const uint64_t reduced = numbers[i] % (static_cast<unsigned char>(last[0]) + i);
                out += separators[reduced % separators.size()];
            }
        }
        // Padding starts with a guard in front, then one behind if still short. After the first
        // insert, out[2] is the first character of the first number.
        if (out.size() < HASH_MIN_LENGTH) {
            out.insert(out.begin(), guards[(numbersId + static_cast<unsigned char>(out[0])) % guards.size()]);
            if (out.size() < HASH_MIN_LENGTH)
                out += guards[(numbersId + static_cast<unsigned char>(out[2])) % guards.size()];
        }
        const size_t half = alpha.size() / 2;
        // Wraps shuffled letters around the text and cuts out the middle. A text of 4 grows by 24
        // to 28, and the cut from position 10 keeps 2 extra letters on either side.
        while (out.size() < HASH_MIN_LENGTH) {
            consistentShuffle(alpha, alpha);
            out = alpha.substr(half) + out + alpha.substr(0, half);
            if (out.size() > HASH_MIN_LENGTH) out = out.substr((out.size() - HASH_MIN_LENGTH) / 2, HASH_MIN_LENGTH);
        }
        return out;
    }

    std::vector<uint64_t> decode(const std::string& text) const {
        // The guards split the text into at most three parts; the middle one (or the only one)
        // holds the numbers.
        std::vector<std::string> parts(1);
        for (const char c : text) {
            if (guards.find(c) != std::string::npos)
                parts.emplace_back();
            else
                parts.back() += c;
        }
        std::string body = parts.size() == 2 || parts.size() == 3 ? parts[1] : parts[0];
        if (body.empty()) return {};
        const char lottery = body[0];
        body.erase(0, 1);
        std::vector<std::string> pieces(1);
        for (const char c : body) {
            if (separators.find(c) != std::string::npos)
                pieces.emplace_back();
            else
                pieces.back() += c;
        }
        std::vector<uint64_t> numbers;
        std::string alpha = alphabet;
        for (const std::string& piece : pieces) {
            const std::string buffer = std::string(1, lottery) + salt + alpha;
            consistentShuffle(alpha, buffer.substr(0, alpha.size()));
            const auto value = unhash(piece, alpha);
            // unhash() reads an empty piece as 0, so doubled or trailing separators have to be
            // refused here.
            if (!value || piece.empty()) return {};
            numbers.push_back(*value);
        }
        // Encoding again catches what the parsing lets through, such as altered padding or a text
        // made with another salt.
        if (encode(numbers) != text) return {};
        return numbers;
    }
};

// ---- digit scrambler ----

constexpr const char* LOG_LETTER = "DataEncryptor: Warning! HashDigit should use 0-25 secretLetter, set to 0";
constexpr const char* LOG_NUMBER = "DataEncryptor: Warning! HashDigit should use 0-9 secretNumber, set to 0";
constexpr const char* LOG_LENGTH = "DataEncryptor: Error! HashDigit input char < 3";
constexpr const char* LOG_INDEX = "DataEncryptor: Error! HashDigit index char > 26";

// Corrects the caller's variables through the references. Both directions fall back to 0, so a
// secret out of range acts alike in each.
void checkSecrets(int& secretLetter, int& secretNumber) {
    if (secretLetter < 0 || secretLetter > 25) {
        eng::logLine(LOG_LETTER);
        secretLetter = 0;
    }
    if (secretNumber < 0 || secretNumber > 9) {
        eng::logLine(LOG_NUMBER);
        secretNumber = 0;
    }
}

bool allDigits(const std::string& text, size_t from) {
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

int digitSum(const std::vector<int>& digits) {
    int sum = 0;
    for (const int d : digits)
        sum += d;
    return sum;
}

} // namespace

std::string DataEncryptor::encrypt(const std::string& text, const std::string& key) const {
    std::vector<uint32_t> words = toWords(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    words.push_back(static_cast<uint32_t>(text.size()));
    uint32_t k[4];
    keyWords(key, k);
    xxteaEncrypt(words, k);
    const std::vector<uint8_t> bytes = toBytes(words);
    return eng::Base64::encode(std::string(bytes.begin(), bytes.end()));
}

std::string DataEncryptor::decrypt(const std::string& text, const std::string& key) const {
    // Whole words only: any other length cannot be ours.
    const auto bytes = eng::Base64::decode(text);
    if (!bytes || bytes->empty() || bytes->size() % 4 != 0) return "";
    std::vector<uint32_t> words = toWords(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    uint32_t k[4];
    keyWords(key, k);
    xxteaDecrypt(words, k);
    const int64_t w = static_cast<int64_t>(words.size());
    const int64_t m = words.back();
    // The length must end inside the last text word. With 3 words in all, only 5 to 8 bytes fit. A
    // wrong key or damaged text nearly always fails here, and the check keeps the copy below
    // within the buffer.
    if (m < 4 * w - 7 || m > 4 * w - 4) return "";
    const std::vector<uint8_t> plain = toBytes(words);
    return std::string(reinterpret_cast<const char*>(plain.data()), static_cast<size_t>(m));
}

std::string DataEncryptor::toHash(const std::string& hex, const std::string& salt) const {
    // The cast matters: isxdigit() is undefined for negative char values.
    if (hex.empty() || !std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(uint8_t(c)) != 0; }))
        return "";
    // Hexadecimal is cut into runs of 12 digits, each read with a leading 1 so that leading
    // zeros survive the round trip.
    std::vector<uint64_t> numbers;
    for (size_t i = 0; i < hex.size(); i += 12)
        numbers.push_back(std::stoull("1" + hex.substr(i, 12), nullptr, 16));
    return Hashids(salt).encode(numbers);
}

std::string DataEncryptor::fromHash(const std::string& hash, const std::string& salt) const {
    std::string out;
    for (const uint64_t number : Hashids(salt).decode(hash)) {
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "%llx", static_cast<unsigned long long>(number));
        // The marker digit must come first; it is then skipped. "00ff" was stored as 0x100ff,
        // prints as "100ff" and returns as "00ff".
        if (buffer[0] != '1') return "";
        out += buffer + 1;
    }
    return out;
}

// Example with secrets 1 and 2: "1203" has index 12 and digits 0 3. Adding secret and position
// gives 2 6, swapping pairs 6 2, adding the last digit 8 2. The letter is (12 + 1 + 10) % 26 = 23,
// so the code is "X82".
std::string DataEncryptor::toHashDigit(const std::string& digits, int secretLetter, int secretNumber) const {
    checkSecrets(secretLetter, secretNumber);
    if (digits.size() < 3) {
        eng::logLine(LOG_LENGTH);
        return "";
    }
    if (!allDigits(digits, 0)) return "";
    const int index = (digits[0] - '0') * 10 + (digits[1] - '0');
    if (index >= 27) {
        eng::logLine(LOG_INDEX);
        return "";
    }
    std::vector<int> d;
    for (size_t i = 2; i < digits.size(); ++i)
        d.push_back(digits[i] - '0');
    const size_t n = d.size();
    for (size_t i = 0; i < n; ++i)
        d[i] = (d[i] + secretNumber + static_cast<int>(i)) % 10;
    for (size_t i = 0; i + 1 < n; i += 2)
        std::swap(d[i], d[i + 1]);
    // The last digit is left unchanged, because the inverse needs it to subtract from the others.
    for (size_t i = 0; i + 1 < n; ++i)
        d[i] = (d[i] + d[n - 1]) % 10;
    std::string out(1, static_cast<char>('A' + (index + secretLetter + digitSum(d)) % 26));
    for (const int v : d)
        out += static_cast<char>('0' + v);
    return out;
}

std::string DataEncryptor::fromHashDigit(const std::string& code, int secretLetter, int secretNumber) const {
    checkSecrets(secretLetter, secretNumber);
    if (code.size() < 3) {
        eng::logLine(LOG_LENGTH);
        return "";
    }
    if (code[0] < 'A' || code[0] > 'Z' || !allDigits(code, 1)) return "";
    std::vector<int> d;
    for (size_t i = 1; i < code.size(); ++i)
        d.push_back(code[i] - '0');
    const size_t n = d.size();
    // The digit sum is taken before the digits are restored, as the letter was made from the
    // scrambled ones. Adding 26 lifts a negative remainder back into range.
    const int index = ((code[0] - 'A' - secretLetter - digitSum(d)) % 26 + 26) % 26;
    for (size_t i = 0; i + 1 < n; ++i)
        d[i] = (d[i] - d[n - 1] + 10) % 10;
    for (size_t i = 0; i + 1 < n; i += 2)
        std::swap(d[i], d[i + 1]);
    // The position can exceed 10 in a long text, so the remainder is taken before 10 is added.
    for (size_t i = 0; i < n; ++i)
        d[i] = ((d[i] - secretNumber - static_cast<int>(i)) % 10 + 10) % 10;
    std::string out;
    out += static_cast<char>('0' + index / 10);
    out += static_cast<char>('0' + index % 10);
    for (const int v : d)
        out += static_cast<char>('0' + v);
    return out;
}
