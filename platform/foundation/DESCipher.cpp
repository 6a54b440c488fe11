/*
 * Encrypts and decrypts with single DES in ECB mode through nettle, adding PKCS#7 padding bytes
 * and checking them again on the way back. The hex forms wrap the byte forms with hexString and
 * dataFromHexString. The key schedule is rebuilt from the stored 8 key bytes on each call, so
 * calls share no mutable state.
 */
#include "foundation/DESCipher.h"

#include "foundation/Digest.h"

#include <algorithm>

#include <nettle/des.h>

namespace ns {

namespace {

des_ctx scheduleFor(const std::array<std::uint8_t, DESCipher::kBlockSize>& key)
{
    // The low bit of each key byte is a parity bit that takes no part in the cipher; set it right so the
    // library takes the key as given, and ignore its weak-key verdict: a weak key still encrypts.
    std::array<std::uint8_t, DESCipher::kBlockSize> fixed {};
    des_fix_parity(fixed.size(), fixed.data(), key.data());
    des_ctx context {};
    (void)des_set_key(&context, fixed.data());
    return context;
}

} // namespace

DESCipher::DESCipher(std::span<const std::uint8_t> keyMaterial)
{
    // Takes at most the first 8 bytes; shorter material leaves the rest of m_key at its zero
    // initialiser, so 5 bytes give 5 key bytes and 3 zeros.
    std::copy_n(keyMaterial.begin(), std::min(keyMaterial.size(), m_key.size()), m_key.begin());
}

DESCipher::DESCipher(std::string_view keyText)
    : DESCipher(bytesOf(keyText))
{
}

Data DESCipher::encrypt(std::span<const std::uint8_t> plain) const
{
    // Always 1 to 8: 13 bytes get 3 bytes of value 3 to reach 16, while 16 bytes get a whole block
    // of eight 8s.
    const std::size_t padding = kBlockSize - plain.size() % kBlockSize;
    Data block(plain.begin(), plain.end());
    block.insert(block.end(), padding, static_cast<std::uint8_t>(padding));
    des_ctx context = scheduleFor(m_key);
    des_encrypt(&context, block.size(), block.data(), block.data());
    return block;
}

Data DESCipher::encrypt(std::string_view plainText) const
{
    return encrypt(bytesOf(plainText));
}

std::optional<Data> DESCipher::decrypt(std::span<const std::uint8_t> encrypted) const
{
    // ECB decryption works only on whole blocks, and encrypt never produces an empty result.
    if (encrypted.empty() || encrypted.size() % kBlockSize != 0)
        return std::nullopt;
    Data plain(encrypted.size());
    des_ctx context = scheduleFor(m_key);
    des_decrypt(&context, plain.size(), plain.data(), encrypted.data());
    // The last byte names the padding length; encrypt never writes 0 or more than 8, so such a
    // value means the wrong key or damaged data.
    const std::uint8_t padding = plain.back();
    if (padding == 0 || padding > kBlockSize)
        return std::nullopt;
    const bool intact = std::all_of(plain.end() - padding, plain.end(), [padding](std::uint8_t b) { return b == padding; });
    if (!intact)
        return std::nullopt;
    plain.resize(plain.size() - padding);
    return plain;
}

std::string DESCipher::encryptToHex(std::span<const std::uint8_t> plain) const
{
    return hexString(encrypt(plain));
}

std::string DESCipher::encryptToHex(std::string_view plainText) const
{
    return hexString(encrypt(plainText));
}

std::optional<Data> DESCipher::decryptHex(std::string_view hexText) const
{
    const auto encrypted = dataFromHexString(hexText);
    if (!encrypted)
        return std::nullopt;
    return decrypt(*encrypted);
}

} // namespace ns
