#include "store/StoreReply.h"

#include "foundation/MessagePack.h"

ns::Value StoreReply::decode(const ns::Data& body) { return ns::MessagePack::decode(body); }

const ns::Array* StoreReply::items(const ns::Value& wrapped)
{
    const ns::Value* items = wrapped.isDictionary() ? wrapped.find("_items") : nullptr;
    return items && items->isArray() ? &items->asArray() : nullptr;
}
