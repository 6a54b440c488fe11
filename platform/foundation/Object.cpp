/*
 * Names an object's dynamic class through the C++ ABI demangler, and builds its default
 * description from that name and the object's address.
 */
#include "foundation/Object.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace ns {

std::string demangle(const char* mangledName)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
    // A failed demangle (nonzero status or no buffer) falls back to the raw mangled name.
    std::string name = (status == 0 && readable) ? readable : mangledName;
    std::free(readable);
    return name;
}

std::string Object::className() const
{
    return demangle(typeid(*this).name());
}

std::string Object::description() const
{
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return "<" + className() + ": " + address + ">";
}

} // namespace ns
