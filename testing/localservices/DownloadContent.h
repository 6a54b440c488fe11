#pragma once
// The bytes of a download file, a pure function of its name: byte i of file "name" is the same in every
// reply, every range and every size, so a reader can check any piece on its own and a file of any size
// costs neither disk nor memory. The bytes come from a counter-based generator over (a hash of the name,
// the 8-byte word index), well over a gigabyte a second. Stateless; any thread.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace localservices {

class DownloadContent {
public:
    // Writes the bytes [offset, offset + out.size()) of file `name` into out.
    static void fill(std::string_view name, std::uint64_t offset, std::span<char> out);
    // The bytes [offset, offset + length) of file `name`.
    static std::string bytes(std::string_view name, std::uint64_t offset, std::size_t length);
    // The SHA-1 digest, lowercase hexadecimal, of the first `size` bytes of file `name`: what a downloaded
    // copy's digest must be. The bytes are made whole in memory while they are digested.
    static std::string sha1Hex(std::string_view name, std::uint64_t size);
};

} // namespace localservices
