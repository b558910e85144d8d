// One saved value as it lies in the settings store: any text decrypts to something or to
// nothing without reading out of bounds, and what we encrypt always decrypts to itself.
#include "GameEngine/DataEncryptor.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string key = "Qorvane#2026";
    const std::string text(reinterpret_cast<const char*>(data), size);
    const DataEncryptor* encryptor = DataEncryptor::getInstance();

    (void)encryptor->decrypt(text, key);
    if (encryptor->decrypt(encryptor->encrypt(text, key), key) != text) std::abort();
    (void)encryptor->fromHash(text, "example salt");
    return 0;
}
