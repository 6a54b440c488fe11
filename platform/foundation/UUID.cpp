#include "foundation/UUID.h"

#include <uuid/uuid.h>

namespace ns {

UUID UUID::random()
{
    Bytes bytes {};
    uuid_generate_random(bytes.data());
    return UUID(bytes);
}

std::optional<UUID> UUID::fromString(std::string_view text)
{
    // The parser wants a terminated text of exactly 36 characters; copying also keeps a longer text
    // from being read past its end.
    if (text.size() != 36)
        return std::nullopt;
    const std::string terminated(text);
    Bytes bytes {};
    if (uuid_parse(terminated.c_str(), bytes.data()) != 0)
        return std::nullopt;
    return UUID(bytes);
}

std::string UUID::UUIDString() const
{
    char text[37] = {};
    uuid_unparse_upper(m_bytes.data(), text);
    return text;
}

} // namespace ns
