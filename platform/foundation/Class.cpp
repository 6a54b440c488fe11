/*
 * Keeps every class description in one process-wide registry. byType owns each description and
 * byName points at it; both maps change only under the registry's lock, while each description
 * guards its own initialisers. describe() makes a description only on a type's first use; later
 * calls get that one, and their factory is dropped.
 */
#include "foundation/Class.h"

#include <memory>

namespace ns {

namespace {

struct ClassRegistry {
    std::mutex lock; // guards both maps
    std::map<std::type_index, std::unique_ptr<Class>> byType;
    std::map<std::string, Class*, std::less<>> byName;
};

ClassRegistry& classRegistry()
{
    static auto* const shared = new ClassRegistry; // never destroyed: descriptions live for the process
    return *shared;
}

} // namespace

Class::Class(std::type_index type, std::string name, Factory factory)
    : m_type(type)
    , m_name(std::move(name))
    , m_factory(std::move(factory))
{
}

Class& Class::describe(std::type_index type, Factory factory)
{
    ClassRegistry& shared = classRegistry();
    std::lock_guard guard(shared.lock);
    auto found = shared.byType.find(type);
    if (found != shared.byType.end())
        return *found->second;
    auto made = std::make_unique<Class>(type, demangle(type.name()), std::move(factory));
    Class& described = *made;
    // emplace leaves an existing name alone, so a name already taken by registerName() or by
    // another type keeps pointing where it did.
    shared.byName.emplace(described.m_name, &described);
    shared.byType.emplace(type, std::move(made));
    return described;
}

Class* Class::named(std::string_view name)
{
    ClassRegistry& shared = classRegistry();
    std::lock_guard guard(shared.lock);
    auto found = shared.byName.find(name);
    return found == shared.byName.end() ? nullptr : found->second;
}

Class& Class::registerName(const std::string& name)
{
    ClassRegistry& shared = classRegistry();
    std::lock_guard guard(shared.lock);
    // Unlike describe(), this takes the name over from any class that held it.
    shared.byName.insert_or_assign(name, this);
    return *this;
}

Class& Class::addTextInitialiser(const std::string& selector, TextInitialiser init)
{
    std::lock_guard guard(m_lock);
    m_initialisers.insert_or_assign(selector, std::move(init));
    return *this;
}

const Class::TextInitialiser* Class::initialiser(std::string_view selector) const
{
    std::lock_guard guard(m_lock);
    auto found = m_initialisers.find(selector);
    return found == m_initialisers.end() ? nullptr : &found->second;
}

} // namespace ns
