#pragma once
// A 128-bit universally unique identifier. New ones are random (version 4); the text form is the
// platform's: 36 characters, upper-case hexadecimal in groups of 8-4-4-4-12 joined by hyphens.
// A plain value: any thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ns {

class UUID {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // A new random identifier, from the system's random source.
    static UUID random();
    // The identifier a 36-character text names (hexadecimal digits of either case); nothing for any
    // other text.
    static std::optional<UUID> fromString(std::string_view text);

    // "XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX" for a random one.
    std::string UUIDString() const;
    const Bytes& bytes() const { return m_bytes; }

    bool operator==(const UUID&) const = default;

private:
    explicit UUID(const Bytes& bytes) : m_bytes(bytes) {}
    Bytes m_bytes {};
};

} // namespace ns
