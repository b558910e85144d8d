// Turns saved values into stored text and back.
//
// encrypt() runs XXTEA (the corrected block TEA) over the text's bytes with a length word appended
// and returns the Base64 text of the result; decrypt() undoes it and gives the empty text for
// anything that does not decrypt. The class also carries a Hashids codec and a reversible digit
// scrambler, which the game does not call.
#pragma once

#include "GameEngine/Singleton.h"

#include <string>

/// DataEncryptor::getInstance(): the process-wide encryptor, created on first use.
class DataEncryptor : public Singleton<DataEncryptor> {
public:
    /// XXTEA-encrypts the bytes of `text` under `key` (its first 16 bytes, padded with zero bytes)
    /// and returns the Base64 text of the cipher words.
    std::string encrypt(const std::string& text, const std::string& key) const;
    /// Base64-decodes `text`, decrypts it under `key` and returns the plain bytes. Text that is not
    /// Base64, has an impossible length or a length word that does not fit gives "".
    std::string decrypt(const std::string& text, const std::string& key) const;

    /// Hashids encoding of a hexadecimal text with the given salt: minimum length 8, alphabet of the
    /// ten digits and the 26 capital letters. Text that is not hexadecimal gives "".
    std::string toHash(const std::string& hex, const std::string& salt) const;
    /// Decodes a Hashids text back to lower-case hexadecimal; a text that is not a valid hash of
    /// this salt gives "".
    std::string fromHash(const std::string& hash, const std::string& salt) const;

    /// Scrambles a text of digits: the first two form an index 0 to 26, carried by a capital
    /// letter mixed with `secretLetter` (0 to 25); the other digits are scrambled with
    /// `secretNumber` (0 to 9). Refusals are logged and give "".
    std::string toHashDigit(const std::string& digits, int secretLetter, int secretNumber) const;
    /// The inverse of toHashDigit: the index as two digits followed by the restored digits.
    std::string fromHashDigit(const std::string& code, int secretLetter, int secretNumber) const;

private:
    friend class Singleton<DataEncryptor>;
    DataEncryptor() = default;
};
