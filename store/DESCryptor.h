#pragma once
// The store's request cipher: DES in ECB mode with PKCS#7 padding under a key made from a key text, the
// first 8 bytes of the MD5 digest of the text's UTF-8 bytes up to its first zero byte. Encrypting n bytes
// gives (n / 8 + 1) × 8 bytes (a whole block of padding when n is a multiple of 8). The key text is never
// logged. No state: any thread.

#include "foundation/Value.h"

#include <optional>
#include <string>

class DESCryptor {
public:
    enum class Operation { Encrypt = 0, Decrypt = 1 };

    // The bytes the operation gives; nothing without input, and nothing when decryption meets input that is
    // empty, not a multiple of 8 bytes or not padded under this key. Without a key text the input comes back
    // unchanged.
    static std::optional<ns::Data> Cryptor(
        Operation operation, const std::optional<ns::Data>& input, const std::optional<std::string>& keyText);
    static std::optional<ns::Data> Encryptor(
        const std::optional<ns::Data>& input, const std::optional<std::string>& keyText);
    static std::optional<ns::Data> Decryptor(
        const std::optional<ns::Data>& input, const std::optional<std::string>& keyText);
};
