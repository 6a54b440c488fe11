#include "foundation/DESCipher.h"
#include "foundation/Digest.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::bytesOf;

ns::Data bytesFromHex(std::string_view hex)
{
    return ns::dataFromHexString(hex).value_or(ns::Data {});
}

TEST(DESCipher, KnownAnswersInECBMode)
{
    // Each 8-byte block is enciphered alone; one more block of padding follows.
    const ns::DESCipher cipher(bytesFromHex("0123456789ABCDEF"));
    const std::string encrypted = cipher.encryptToHex("Now is the time for all ");
    ASSERT_EQ(encrypted.size(), 64u);
    EXPECT_EQ(encrypted.substr(0, 48), "3fa40e8a984d48156a271787ab8883f9893d51ec4b563b53");
    EXPECT_EQ(cipher.encryptToHex("Now is t").substr(0, 16), "3fa40e8a984d4815");

    // A key shorter than 8 bytes is filled up with zero bytes; the all-zero key is weak and still used.
    EXPECT_EQ(ns::DESCipher(ns::Data {}).encryptToHex(ns::Data(8, 0)).substr(0, 16), "8ca64de9c1b123a7");
}

TEST(DESCipher, KeyIsTheFirstEightBytesAndParityBitsDoNotCount)
{
    const ns::Data plain = bytesOf("some text to hide");
    const auto encryptedUnder = [&plain](const ns::DESCipher& cipher) { return cipher.encrypt(plain); };
    EXPECT_EQ(encryptedUnder(ns::DESCipher("abc")), encryptedUnder(ns::DESCipher(ns::Data { 'a', 'b', 'c', 0, 0, 0, 0, 0 })));
    EXPECT_EQ(encryptedUnder(ns::DESCipher("12345678")), encryptedUnder(ns::DESCipher("12345678 and the rest")));
    // '8' and '9' differ only in the parity bit; '8' and ':' in a key bit.
    EXPECT_EQ(encryptedUnder(ns::DESCipher("12345678")), encryptedUnder(ns::DESCipher("12345679")));
    EXPECT_NE(encryptedUnder(ns::DESCipher("12345678")), encryptedUnder(ns::DESCipher("1234567:")));
    // The key a 16-byte digest gives is its first half.
    const ns::Data digest = ns::digest(ns::DigestAlgorithm::MD5, bytesOf("key text"));
    EXPECT_EQ(encryptedUnder(ns::DESCipher(digest)), encryptedUnder(ns::DESCipher(ns::Data(digest.begin(), digest.begin() + 8))));
}

TEST(DESCipher, RoundTripPadsToTheNextWholeBlock)
{
    const ns::DESCipher cipher("k3y-m4t3r14l");
    for (const std::size_t length : { 0u, 1u, 7u, 8u, 9u, 16u }) {
        ns::Data plain(length);
        for (std::size_t i = 0; i < length; ++i)
            plain[i] = static_cast<std::uint8_t>(i * 37 + 1);
        const ns::Data encrypted = cipher.encrypt(plain);
        EXPECT_EQ(encrypted.size(), (length / 8 + 1) * 8) << length;
        EXPECT_EQ(cipher.decrypt(encrypted), plain) << length;
        EXPECT_EQ(cipher.decryptHex(cipher.encryptToHex(plain)), plain) << length;
    }
}

TEST(DESCipher, DecryptRefusesWhatDoesNotEndInValidPadding)
{
    // The first block of an encryption, taken alone, decrypts to the plain block as it stands: a way to
    // hand the decryptor exactly the last block we want it to see.
    const ns::DESCipher cipher("k3y-m4t3r14l");
    const auto firstBlockOf = [&cipher](const ns::Data& block) {
        const ns::Data encrypted = cipher.encrypt(block);
        return ns::Data(encrypted.begin(), encrypted.begin() + 8);
    };
    EXPECT_EQ(cipher.decrypt(firstBlockOf(ns::Data { 'a', 'b', 'c', 5, 5, 5, 5, 5 })), (ns::Data { 'a', 'b', 'c' }));
    EXPECT_EQ(cipher.decrypt(firstBlockOf(ns::Data(8, 8))), ns::Data {});
    const ns::Data badBlocks[] = {
        { 'a', 'b', 'c', 'd', 5, 5, 5, 5 }, // padding byte says 5, only 4 match
        { 'a', 'b', 'c', 'd', 'e', 'f', 'g', 0 }, // zero is no padding
        { 'a', 'b', 'c', 'd', 'e', 'f', 'g', 9 }, // longer than a block
    };
    for (const auto& block : badBlocks)
        EXPECT_FALSE(cipher.decrypt(firstBlockOf(block))) << ns::hexString(block);

    const ns::Data encrypted = cipher.encrypt(bytesOf("a message"));
    EXPECT_FALSE(cipher.decrypt(ns::Data(encrypted.begin(), encrypted.end() - 1)));
    EXPECT_FALSE(cipher.decrypt(ns::Data {}));
    EXPECT_FALSE(cipher.decryptHex("not hexadecimal!"));
    const auto underAnotherKey = ns::DESCipher("another key").decrypt(encrypted);
    EXPECT_TRUE(!underAnotherKey || *underAnotherKey != bytesOf("a message"));
}

} // namespace
