/*
 * Wraps the items in a map under "_items", the store's list framing.
 */
#include "localservices/StoreList.h"

namespace localservices {

ns::Value storeList(ns::Array items)
{
    ns::Value list;
    list.set("_items", ns::Value(std::move(items)));
    return list;
}

} // namespace localservices
