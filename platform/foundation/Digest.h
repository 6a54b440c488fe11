#pragma once
// MD5 and SHA-1 digests, one-shot over bytes or text and streamed over a file, and lowercase hexadecimal
// text of bytes. Texts are digested as their UTF-8 bytes, every byte of them (a caller that wants to stop
// at a zero byte cuts the text first). No state is kept: any thread may call these.

#include "foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ns {

enum class DigestAlgorithm { MD5, SHA1 };

// The read size a streamed file digest uses when it is given 0.
inline constexpr std::size_t kDefaultDigestChunkSize = 1024;

// The raw digest: 16 bytes for MD5, 20 for SHA-1.
Data digest(DigestAlgorithm algorithm, std::span<const std::uint8_t> bytes);

// The digest as lowercase hexadecimal text: 32 characters for MD5, 40 for SHA-1.
std::string md5Hex(std::span<const std::uint8_t> bytes);
std::string md5Hex(std::string_view text);
std::string sha1Hex(std::span<const std::uint8_t> bytes);
std::string sha1Hex(std::string_view text);

// The digest of a file's contents as lowercase hexadecimal text, read chunk by chunk (never whole) with
// reads of chunkSize bytes (0 means kDefaultDigestChunkSize; a single read asks for at most 16 MiB).
// Nothing when the file is missing or cannot be read (a folder, no permission, a read failing midway);
// that writes one log line.
std::optional<std::string> fileDigestHex(DigestAlgorithm algorithm, const std::string& path,
    std::size_t chunkSize = kDefaultDigestChunkSize);
std::optional<std::string> fileMD5Hex(const std::string& path, std::size_t chunkSize = kDefaultDigestChunkSize);
std::optional<std::string> fileSHA1Hex(const std::string& path, std::size_t chunkSize = kDefaultDigestChunkSize);

// Two lowercase hexadecimal digits per byte, no separators; no bytes give an empty text.
std::string hexString(std::span<const std::uint8_t> bytes);
// The UTF-8 bytes of a text, as the digests and the cipher take them (a view: the text must outlive it).
std::span<const std::uint8_t> bytesOf(std::string_view text);
// The bytes of a hexadecimal text (either letter case, an even number of digits, nothing else); nothing
// when the text is not of that form.
std::optional<Data> dataFromHexString(std::string_view text);

} // namespace ns
