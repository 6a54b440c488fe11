#pragma once
// DES in ECB mode with PKCS#7 padding, for the store's request cipher. The key is 8 bytes taken from the
// key material the caller passes: its first 8 bytes, filled up with zero bytes when it is shorter. Parity
// bits are ignored and weak keys are accepted, so any 8 bytes make a key. The key never appears in a log.
// A cipher holds only its key: const members may be called from any thread.

#include "foundation/Value.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ns {

class DESCipher {
public:
    static constexpr std::size_t kBlockSize = 8;

    explicit DESCipher(std::span<const std::uint8_t> keyMaterial);
    explicit DESCipher(std::string_view keyText);

    // The input padded to the next multiple of 8 bytes (a whole block of padding when it already is one),
    // then encrypted: (n / 8 + 1) × 8 bytes for n bytes of input. Never fails.
    Data encrypt(std::span<const std::uint8_t> plain) const;
    Data encrypt(std::string_view plainText) const;
    // The plain bytes; nothing when the input is empty, not a multiple of 8 bytes long, or does not end
    // in valid padding under this key.
    std::optional<Data> decrypt(std::span<const std::uint8_t> encrypted) const;

    // The same with the encrypted bytes as lowercase hexadecimal text; decryptHex answers nothing for
    // text that is not hexadecimal, too.
    std::string encryptToHex(std::span<const std::uint8_t> plain) const;
    std::string encryptToHex(std::string_view plainText) const;
    std::optional<Data> decryptHex(std::string_view hexText) const;

private:
    std::array<std::uint8_t, kBlockSize> m_key {};
};

} // namespace ns
