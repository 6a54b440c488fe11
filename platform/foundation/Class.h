#pragma once
// Classes as values: what the platform does with a class object (make an instance of it, find it by name,
// call one of its named initialisers with a text) for the places that pick a class at run time: the URL
// map's routes, the application delegate named at start, controllers made from a class name.
//
// Class::of<T>() answers the one description of T, made on first use under the demangled name of T.
// registerName() adds another name under which named() finds it. Initialisers are members of the form
// `Ref<R> T::initWithX(const std::string&)` recorded under their selector text ("initWithAppPage:").
// Descriptions live for the process. Any thread.

#include "foundation/Object.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>

namespace ns {

class Class {
public:
    using Factory = std::function<Ref<Object>()>;
    // Calls one initialiser on a freshly made instance; answers what the initialiser answers.
    using TextInitialiser = std::function<Ref<Object>(const Ref<Object>& instance, const std::string& argument)>;

    template <class T>
    static Class& of()
    {
        return describe(typeid(T), [] { return std::static_pointer_cast<Object>(ns::alloc<T>()); });
    }
    // The class registered under the name (its demangled name or a name given to registerName); null
    // when there is none.
    static Class* named(std::string_view name);

    // Makes findable under another name, such as a name without the namespace.
    Class& registerName(const std::string& name);
    // Records an initialiser that takes one text under its selector.
    template <class T, class R>
    Class& addInitialiser(const std::string& selector, Ref<R> (T::*init)(const std::string&))
    {
        return addTextInitialiser(selector, [init](const Ref<Object>& instance, const std::string& argument) -> Ref<Object> {
            auto* receiver = dynamic_cast<T*>(instance.get());
            return receiver ? std::static_pointer_cast<Object>((receiver->*init)(argument)) : nullptr;
        });
    }

    const std::string& name() const { return m_name; }
    std::type_index type() const { return m_type; }
    // A new, uninitialised instance (what alloc gives).
    Ref<Object> alloc() const { return m_factory(); }
    // Whether instances of this class are Base or derive from it.
    template <class Base>
    bool isSubclassOf() const
    {
        return dynamic_cast<Base*>(alloc().get()) != nullptr;
    }
    // The initialiser recorded under the selector; null when there is none.
    const TextInitialiser* initialiser(std::string_view selector) const;

    Class(std::type_index type, std::string name, Factory factory);

private:
    static Class& describe(std::type_index type, Factory factory);
    Class& addTextInitialiser(const std::string& selector, TextInitialiser init);

    const std::type_index m_type;
    const std::string m_name;
    const Factory m_factory;
    mutable std::mutex m_lock; // guards m_initialisers
    std::map<std::string, TextInitialiser, std::less<>> m_initialisers;
};

} // namespace ns
