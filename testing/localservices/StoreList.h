#pragma once
// A list as the store's replies frame it: a map whose "_items" holds the items.

#include "foundation/Value.h"

namespace localservices {

ns::Value storeList(ns::Array items);

} // namespace localservices
