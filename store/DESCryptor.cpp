/*
 * Wraps the store's DES cipher. The key text is cut at its first zero byte and digested to make
 * the cipher. Cryptor dispatches on the operation, while Encryptor and Decryptor each fix it.
 */
#include "store/DESCryptor.h"

#include "foundation/DESCipher.h"
#include "foundation/Digest.h"

#include <string_view>

namespace {

// The cipher takes the first 8 bytes of the digest as its key.
ns::DESCipher cipherFor(const std::string& keyText)
{
    // find gives npos when there is no zero byte, and substr(0, npos) then keeps the whole text; a
    // text with a zero byte after "ab" keys as "ab".
    const std::string_view text = std::string_view(keyText).substr(0, keyText.find('\0'));
    return ns::DESCipher(ns::digest(ns::DigestAlgorithm::MD5, ns::bytesOf(text)));
}

} // namespace

std::optional<ns::Data> DESCryptor::Cryptor(
    Operation operation, const std::optional<ns::Data>& input, const std::optional<std::string>& keyText)
{
    // Missing input is checked first, so no input gives nothing even when there is no key text
    // either.
    if (!input)
        return std::nullopt;
    if (!keyText)
        return input;
    // A new digest and cipher are made on every call; nothing is kept between calls.
    const ns::DESCipher cipher = cipherFor(*keyText);
    if (operation == Operation::Encrypt)
        return cipher.encrypt(*input);
    return cipher.decrypt(*input);
}

std::optional<ns::Data> DESCryptor::Encryptor(
    const std::optional<ns::Data>& input, const std::optional<std::string>& keyText)
{
    return Cryptor(Operation::Encrypt, input, keyText);
}

std::optional<ns::Data> DESCryptor::Decryptor(
    const std::optional<ns::Data>& input, const std::optional<std::string>& keyText)
{
    return Cryptor(Operation::Decrypt, input, keyText);
}
