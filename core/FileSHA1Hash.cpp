/*
 * Both SHA-1 entry points defer to the foundation digest helper. A chunk size of zero is replaced
 * by the default before the call.
 */
#include "core/FileSHA1Hash.h"

#include "foundation/Digest.h"

std::optional<std::string> FileSHA1HashCreateWithPath(const std::string& path)
{
    return FileSHA1HashCreateWithPathAndChunkSize(path, ns::kDefaultDigestChunkSize);
}

std::optional<std::string> FileSHA1HashCreateWithPathAndChunkSize(const std::string& path, std::size_t chunkSize)
{
    return ns::fileSHA1Hex(path, chunkSize == 0 ? ns::kDefaultDigestChunkSize : chunkSize);
}
