#pragma once
// Sample files of any length for transfer tests and benchmarks: GET "/files/sample/<N>.bin" answers N bytes
// (N decimal, at most kMaxLength) whose byte i is (i * 131 + 7) mod 256, so a reader can check any piece
// on its own. The body is produced piece by piece and never held whole; "Range: bytes=A-" is answered with
// 206 and Content-Range by the server. Any other name under "/files/sample/" answers 404.
// Stateless; any server thread.

#include "localservices/Router.h"

#include <cstdint>
#include <string>

namespace localservices {

class SampleFileService {
public:
    static constexpr std::uint64_t kMaxLength = 4ull << 30;
    static constexpr const char* kPrefix = "/files/sample/";

    static void addRoutes(Router& router);

    static std::uint8_t byteAt(std::uint64_t index) { return static_cast<std::uint8_t>((index * 131 + 7) & 0xff); }
    // The bytes [offset, offset + length) of any sample file.
    static std::string bytes(std::uint64_t offset, std::size_t length);
};

} // namespace localservices
