/*
 * Computes MD5 and SHA-1 digests through nettle, and converts between bytes and lowercase
 * hexadecimal text. A private Hasher wraps one running context of the chosen algorithm. The
 * one-shot forms feed it all bytes in a single update, while fileDigestHex feeds it chunk by chunk
 * from POSIX reads until end of file. hexString produces the text form the hex digests return, and
 * dataFromHexString reverses it.
 */
#include "foundation/Digest.h"

#include "foundation/Log.h"
#include "foundation/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include <nettle/md5.h>
#include <nettle/sha1.h>

namespace ns {

namespace {

// Caps the read buffer at 16 MiB, however large a chunkSize is asked for.
constexpr std::size_t kLargestRead = 16u << 20;

// One running digest of either kind, so the one-shot and the streamed forms share their code.
class Hasher {
public:
    // Only the chosen algorithm's context is initialised and updated; the other stays zeroed and
    // unused.
    explicit Hasher(DigestAlgorithm algorithm)
        : m_algorithm(algorithm)
    {
        if (m_algorithm == DigestAlgorithm::MD5)
            md5_init(&m_md5);
        else
            sha1_init(&m_sha1);
    }

    void update(const std::uint8_t* bytes, std::size_t length)
    {
        if (m_algorithm == DigestAlgorithm::MD5)
            md5_update(&m_md5, length, bytes);
        else
            sha1_update(&m_sha1, length, bytes);
    }

    // The digest sizes are 16 bytes for MD5 and 20 for SHA-1; each Hasher is finished once.
    Data finish()
    {
        if (m_algorithm == DigestAlgorithm::MD5) {
            Data out(MD5_DIGEST_SIZE);
            md5_digest(&m_md5, out.size(), out.data());
            return out;
        }
        Data out(SHA1_DIGEST_SIZE);
        sha1_digest(&m_sha1, out.size(), out.data());
        return out;
    }

private:
    DigestAlgorithm m_algorithm;
    md5_ctx m_md5 {};
    sha1_ctx m_sha1 {};
};

} // namespace

std::span<const std::uint8_t> bytesOf(std::string_view text)
{
    // A view over the text's own bytes with no copy, valid only as long as the text lives.
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

Data digest(DigestAlgorithm algorithm, std::span<const std::uint8_t> bytes)
{
    Hasher hasher(algorithm);
    hasher.update(bytes.data(), bytes.size());
    return hasher.finish();
}

std::string md5Hex(std::span<const std::uint8_t> bytes)
{
    return hexString(digest(DigestAlgorithm::MD5, bytes));
}

std::string md5Hex(std::string_view text)
{
    return md5Hex(bytesOf(text));
}

std::string sha1Hex(std::span<const std::uint8_t> bytes)
{
    return hexString(digest(DigestAlgorithm::SHA1, bytes));
}

std::string sha1Hex(std::string_view text)
{
    return sha1Hex(bytesOf(text));
}

std::optional<std::string> fileDigestHex(DigestAlgorithm algorithm, const std::string& path, std::size_t chunkSize)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log("digest: cannot open " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    // A chunkSize of 0 means 1024, and anything above 16 MiB is cut to 16 MiB.
    std::vector<std::uint8_t> buffer(std::min(chunkSize == 0 ? kDefaultDigestChunkSize : chunkSize, kLargestRead));
    Hasher hasher(algorithm);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        // A read interrupted by a signal is retried rather than counted as a failure.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // The descriptor is closed on this path just as on the normal one, so a failed digest
            // leaves no file open.
            log("digest: cannot read " + path + ": " + std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        // A read of 0 bytes marks end of file; an empty file gives the digest of no bytes.
        if (got == 0)
            break;
        hasher.update(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    return hexString(hasher.finish());
}

std::optional<std::string> fileMD5Hex(const std::string& path, std::size_t chunkSize)
{
    return fileDigestHex(DigestAlgorithm::MD5, path, chunkSize);
}

std::optional<std::string> fileSHA1Hex(const std::string& path, std::size_t chunkSize)
{
    return fileDigestHex(DigestAlgorithm::SHA1, path, chunkSize);
}

std::string hexString(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        // High nibble first: 0xA5 becomes "a5".
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0xF]);
    }
    return text;
}

std::optional<Data> dataFromHexString(std::string_view text)
{
    // Odd lengths are rejected first, so text[i + 1] always exists in the loop.
    if (text.size() % 2 != 0)
        return std::nullopt;
    Data bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hexDigitValue(text[i]);
        const int low = hexDigitValue(text[i + 1]);
        // A negative value from either character rejects the whole text, and no partial bytes are
        // returned.
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
}

} // namespace ns
