#include "store/StoreReply.h"

#include "foundation/Log.h"
#include "foundation/MessagePack.h"

#include <msgpack.h>

#include <algorithm>
#include <string>

namespace {

// The library allocates each container's elements from the zone; a chunk about the size of the object
// holds a typical reply's elements in one or two.
constexpr std::size_t kMinimumChunk = MSGPACK_ZONE_CHUNK_SIZE;

} // namespace

StoreReply::StoreReply(std::span<const std::uint8_t> body)
{
    const std::size_t size = ns::MessagePack::measure(body);
    if (size == 0)
        return;
    m_zone = msgpack_zone_new(std::max(size, kMinimumChunk));
    if (!m_zone) {
        ns::log("StoreReply: out of memory");
        return;
    }
    auto* object = static_cast<msgpack_object*>(msgpack_zone_malloc(m_zone, sizeof(msgpack_object)));
    std::size_t offset = 0;
    const msgpack_unpack_return status
        = object ? msgpack_unpack(reinterpret_cast<const char*>(body.data()), size, &offset, m_zone, object)
                 : MSGPACK_UNPACK_NOMEM_ERROR;
    if (status == MSGPACK_UNPACK_SUCCESS)
        m_object = StoreReplyView(object);
    else
        ns::log("StoreReply: cannot unpack (" + std::to_string(static_cast<int>(status)) + ")");
}

StoreReply::~StoreReply()
{
    if (m_zone)
        msgpack_zone_free(m_zone);
}
