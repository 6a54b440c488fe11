/*
 * Fetches the store's category list and publishes it under one of two keys, depending on
 * isGameCategory. categoryList parses the property-list body on its own, so it can be used without
 * a request. The endings publish only while the waiting object is unchanged.
 */
#include "store/CategoryRequestHandler.h"

#include "foundation/PropertyList.h"
#include "models/CategoryObject.h"
#include "store/StoreReplyCache.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// A number or a decimal text as a signed 32-bit value (clamped to its range); 0 for anything else.
std::int32_t int32Value(const ns::Value& value)
{
    // Clamped rather than cast, so 3000000000 becomes INT32_MAX instead of wrapping to a negative
    // value.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value.integerValue(), INT32_MIN, INT32_MAX));
}

} // namespace

std::shared_ptr<CategoryRequestHandler> CategoryRequestHandler::initWithURL(const std::string& url)
{
    if (!ContentServiceRequest::initWithURL(url))
        return nullptr;
    setValue(ns::Value(), kResultKey);
    setValue(ns::Value(), kGameResultKey);
    return self<CategoryRequestHandler>();
}

void CategoryRequestHandler::startContentRequest()
{
    // Unlike the catalogue frame, this kind always uses the reply cache.
    useStoreReplyCache(*this);
    ContentServiceRequest::startContentRequest();
}

void CategoryRequestHandler::requestDone(const std::shared_ptr<http::Request>& request)
{
    // Parsing and clearing the cache both happen only when the waiter is unchanged;
    // CatalogueRequestHandler, by contrast, clears on an unreadable reply whoever waits.
    if (isOriginalDelegateUnchanged()) {
        std::optional<ns::Array> categories = categoryList(responseData());
        if (!categories)
            clearStoreReplyCache(*this);
        // A reply that cannot be read publishes the same empty array as a failed load.
        publish(std::move(categories).value_or(ns::Array {}));
    }
    ContentServiceRequest::requestDone(request);
}

void CategoryRequestHandler::requestWentWrong(const std::shared_ptr<http::Request>& request)
{
    if (isOriginalDelegateUnchanged())
        publish(ns::Array {});
    ContentServiceRequest::requestWentWrong(request);
}

std::optional<ns::Array> CategoryRequestHandler::categoryList(const ns::Data& body)
{
    const ns::Value reply = ns::PropertyList::dictionaryWithContentsOfData(body);
    // A body that is not a property list, or whose root is an array, fails here and gives no list.
    if (!reply.isDictionary())
        return std::nullopt;
    ns::Array categories;
    for (const ns::Value& entry : reply["category"].asArray()) {
        if (!entry.isDictionary())
            continue;
        auto category = ns::alloc<CategoryObject>()->init();
        // For example, an "id" of "7" or 7 gives cid 7, and a missing "id" gives 0.
        category->cid = int32Value(entry["id"]);
        category->name = entry["name"].asText();
        category->icon = entry["icon"].asText();
        category->count = int32Value(entry["appcount"]);
        categories.emplace_back(std::move(category));
    }
    return categories;
}

void CategoryRequestHandler::publish(ns::Array categories)
{
    // isGameCategory is read only here, at publication, which is why it must not change after the
    // start.
    setValue(ns::Value(std::move(categories)), m_isGameCategory ? kGameResultKey : kResultKey);
}
