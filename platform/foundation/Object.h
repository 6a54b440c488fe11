#pragma once
// The root of every object the system and the platform share: reference counted, with weak references
// for what is not retained, and two-phase creation (alloc, then an init... member that answers self).

#include "foundation/forward.h"

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace ns {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // The text "%@" shows for this object.
    virtual std::string description() const;
    // The demangled name of the object's dynamic class.
    std::string className() const;
    // The object's dynamic class.
    std::type_index dynamicType() const { return typeid(*this); }

    // This object as a shared reference of the given class; null when it is not one (or not shared yet).
    template <class T = Object>
    Ref<T> self()
    {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }
    template <class T = Object>
    Ref<const T> self() const
    {
        return std::dynamic_pointer_cast<const T>(weak_from_this().lock());
    }
};

// Makes the shared object; its init... member sets it up afterwards.
template <class T, class... Args>
Ref<T> alloc(Args&&... args)
{
    return std::make_shared<T>(std::forward<Args>(args)...);
}

// The demangled name of a type, as className() answers it.
std::string demangle(const char* mangledName);

} // namespace ns
