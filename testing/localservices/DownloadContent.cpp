#include "localservices/DownloadContent.h"

#include "foundation/Digest.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace localservices {

namespace {

constexpr std::size_t kWordBytes = 8;

// FNV-1a: the name's seed.
std::uint64_t seedOfName(std::string_view name)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Word `index` of the stream the seed names: splitmix64's output for the index-th step from the seed, so
// any word is made without the ones before it.
std::uint64_t wordAt(std::uint64_t seed, std::uint64_t index)
{
    std::uint64_t z = seed + (index + 1) * 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// The word's bytes, least significant first, whatever the machine's byte order (the compiler makes one
// store of it).
void storeWord(std::uint64_t word, char* out)
{
    for (std::size_t i = 0; i < kWordBytes; ++i)
        out[i] = static_cast<char>((word >> (8 * i)) & 0xff);
}

} // namespace

void DownloadContent::fill(std::string_view name, std::uint64_t offset, std::span<char> out)
{
    const std::uint64_t seed = seedOfName(name);
    std::uint64_t index = offset / kWordBytes;
    std::size_t skip = static_cast<std::size_t>(offset % kWordBytes);
    std::size_t done = 0;
    while (done < out.size()) {
        const std::size_t count = std::min(kWordBytes - skip, out.size() - done);
        if (count == kWordBytes) {
            storeWord(wordAt(seed, index++), out.data() + done);
        } else {
            // A word cut by the start or the end of the piece.
            std::array<char, kWordBytes> word {};
            storeWord(wordAt(seed, index++), word.data());
            std::memcpy(out.data() + done, word.data() + skip, count);
        }
        done += count;
        skip = 0;
    }
}

std::string DownloadContent::bytes(std::string_view name, std::uint64_t offset, std::size_t length)
{
    std::string out(length, '\0');
    fill(name, offset, out);
    return out;
}

std::string DownloadContent::sha1Hex(std::string_view name, std::uint64_t size)
{
    return ns::sha1Hex(std::string_view(bytes(name, 0, static_cast<std::size_t>(size))));
}

} // namespace localservices
