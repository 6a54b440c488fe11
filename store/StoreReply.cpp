#include "store/StoreReply.h"

#include "foundation/MessagePack.h"

#include <algorithm>

ns::Value StoreReply::decode(const ns::Data& body) { return ns::MessagePack::decode(body); }

const ns::Array* StoreReply::items(const ns::Value& wrapped)
{
    const ns::Value* items = wrapped.isDictionary() ? wrapped.find("_items") : nullptr;
    return items && items->isArray() ? &items->asArray() : nullptr;
}

std::int32_t StoreReply::int32Value(const ns::Value& value)
{
    if (!value.isNumber() && !value.isText())
        return 0;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value.integerValue(), INT32_MIN, INT32_MAX));
}
