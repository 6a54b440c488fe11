/*
 * Gives a category entry its debugging text: class name, id, key and name.
 */
#include "models/CategoryObject.h"

#include "foundation/Format.h"

std::string CategoryObject::description() const
{
    // The cast hands %lld a long long whatever type int64_t is.
    return ns::format("%@ {cid = %lld, key = %@, name = %@}", className(), static_cast<long long>(cid), key, name);
}
