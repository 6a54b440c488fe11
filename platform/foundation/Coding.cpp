/*
 * Keeps one process-wide registry, guarded by a mutex, with two maps: registered name to factory,
 * and a class's type_index to its name. Archiving looks up a name from an object's dynamic type,
 * and unarchiving builds a fresh object from a name.
 */
#include "foundation/Coding.h"

#include <map>
#include <mutex>

namespace ns {

namespace {

struct CodingRegistry {
    std::mutex lock;
    // guarded by lock:
    std::map<std::string, CodingFactory, std::less<>> factories;
    std::map<std::type_index, std::string> names;
};

CodingRegistry& codingRegistry()
{
    // The registry is allocated and never destroyed, so calls made while static objects are being
    // torn down still find a live registry.
    static CodingRegistry* instance = new CodingRegistry; // process lifetime
    return *instance;
}

} // namespace

void registerCodingClass(std::string name, std::type_index type, CodingFactory make)
{
    CodingRegistry& r = codingRegistry();
    std::lock_guard guard(r.lock);
    // The name is copied into names before it is moved into factories; swapping these two lines
    // would store a moved-from string.
    r.names.insert_or_assign(type, name);
    r.factories.insert_or_assign(std::move(name), std::move(make));
}

std::optional<std::string> codingClassName(const Object& object)
{
    CodingRegistry& r = codingRegistry();
    std::lock_guard guard(r.lock);
    const auto found = r.names.find(std::type_index(typeid(object)));
    if (found == r.names.end())
        return std::nullopt;
    return found->second;
}

Ref<Object> makeCodingObject(std::string_view name)
{
    CodingFactory make;
    {
        CodingRegistry& r = codingRegistry();
        std::lock_guard guard(r.lock);
        const auto found = r.factories.find(name);
        if (found == r.factories.end())
            return nullptr;
        make = found->second;
    }
    // The factory runs after the lock is released, so a constructor that registers or looks up
    // classes does not deadlock on the mutex.
    return make();
}

} // namespace ns
