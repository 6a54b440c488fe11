// The store's request cipher against answers computed apart from this code: standard DES under the first
// 8 bytes of the MD5 digest of the key text, ECB, PKCS#7 padding.

#include "foundation/DESCipher.h"
#include "foundation/Digest.h"
#include "store/DESCryptor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace des_cryptor_test {

ns::Data bytesOf(const std::string& text) { return ns::Data(text.begin(), text.end()); }

ns::Data fromHex(const std::string& hex) { return ns::dataFromHexString(hex).value_or(ns::Data {}); }

TEST(DESCryptor, TheCipherBeneathIsStandardDES)
{
    // The published vector: key 133457799BBCDFF1, plain 0123456789ABCDEF; the padding block follows.
    const ns::DESCipher cipher(fromHex("133457799bbcdff1"));
    EXPECT_EQ(ns::hexString(cipher.encrypt(fromHex("0123456789abcdef"))), "85e813540f0ab405fdf2e174492922f8");
}

TEST(DESCryptor, KeyTextsAreDigestedWithMD5)
{
    // RFC 1321's vectors, and a text beyond ASCII: the key is the first half of these.
    const struct {
        const char* text;
        const char* md5;
    } cases[] = {
        { "", "d41d8cd98f00b204e9800998ecf8427e" },
        { "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
        { "星澜", "18002712ba3304be54174a69649216c6" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ns::md5Hex(std::string_view(c.text)), c.md5) << c.text;
}

TEST(DESCryptor, EncryptsUnderTheDigestOfTheKeyText)
{
    const struct {
        std::string key;
        std::string plain;
        const char* encrypted;
    } cases[] = {
        { "abc", "", "91450c5636a5fd3e" },
        { "", "581001", "5adb90f2e3c5d2b9" },
        { "message digest", "Hello, DES!", "00b3b34c4852988c8820296a47cd779b" },
        { "TestKey0Form1", "12345678", "53e237cbf6a2fb10f6aa61123a456692" },
        { "星澜", "abcdefgh12345678", "a290d179dd94ad6bf0e2d49d2a6aa6115c6acdff386bd4df" },
        // The key text ends at its first zero byte.
        { std::string("TestKey0Form1\0tail", 18), "12345678", "53e237cbf6a2fb10f6aa61123a456692" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("key \"" + c.key + "\", input \"" + c.plain + "\"");
        const std::optional<ns::Data> encrypted = DESCryptor::Encryptor(bytesOf(c.plain), c.key);
        ASSERT_TRUE(encrypted);
        EXPECT_EQ(ns::hexString(*encrypted), c.encrypted);
        EXPECT_EQ(encrypted->size(), (c.plain.size() / 8 + 1) * 8);
        EXPECT_EQ(DESCryptor::Decryptor(*encrypted, c.key), bytesOf(c.plain));
        EXPECT_EQ(DESCryptor::Cryptor(DESCryptor::Operation::Encrypt, bytesOf(c.plain), c.key), encrypted);
    }
}

TEST(DESCryptor, MissingInputKeyOrPaddingGivesNothingOrTheInput)
{
    const ns::Data encrypted = fromHex("53e237cbf6a2fb10f6aa61123a456692");
    EXPECT_EQ(DESCryptor::Encryptor(std::nullopt, "abc"), std::nullopt);
    EXPECT_EQ(DESCryptor::Decryptor(std::nullopt, "abc"), std::nullopt);
    EXPECT_EQ(DESCryptor::Encryptor(bytesOf("plain"), std::nullopt), bytesOf("plain"));
    EXPECT_EQ(DESCryptor::Decryptor(encrypted, std::nullopt), encrypted);
    // Under another key the padding does not come out right; a cut block cannot be decrypted at all.
    EXPECT_EQ(DESCryptor::Decryptor(encrypted, "abc"), std::nullopt);
    EXPECT_EQ(DESCryptor::Decryptor(ns::Data(encrypted.begin(), encrypted.begin() + 12), "TestKey0Form1"),
        std::nullopt);
    EXPECT_EQ(DESCryptor::Decryptor(ns::Data {}, "TestKey0Form1"), std::nullopt);
}

} // namespace des_cryptor_test
